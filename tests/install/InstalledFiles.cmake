# SPDX-License-Identifier: GPL-3.0-or-later
# Every file an installation holds, relative to its prefix.
set(CURIODEX_INSTALLED_FILES
    bin/curiodex
    bin/curiodex-cli
    share/applications/curiodex.desktop
    share/metainfo/example.vendrolith.curiodex.metainfo.xml
    share/icons/hicolor/scalable/apps/curiodex.svg
    share/man/man1/curiodex-cli.1.gz)
set(CURIODEX_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${CURIODEX_ICON_SIZES})
  list(APPEND CURIODEX_INSTALLED_FILES share/icons/hicolor/${size}x${size}/apps/curiodex.png)
endforeach()
list(SORT CURIODEX_INSTALLED_FILES)
