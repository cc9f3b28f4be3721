# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `make package` (CPack): /usr/bin/curiodex and curiodex-cli with the
# desktop files. Its dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps), plus the Qt plugins they load at run time, which no link line shows.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curiodex)
set(CPACK_PACKAGE_VENDOR "Vendrolith Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inventory program for collectors")
set(CPACK_PACKAGE_DESCRIPTION
    "Curiodex keeps named collections of items, each item with 46 fields that every collection
relabels, places and hides in its own way, six pictures and notes. It has item forms, a browse
grid and a find dialog, printed value reports and item sheets, HTML publishing, a custom report
designer, CSV import and export and a start-up password. curiodex-cli works on the same data
from the command line.")
set(CPACK_PACKAGE_CONTACT "Vendrolith Software <curiodex@vendrolith.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vendrolith.example/curiodex/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins: the SQLite driver, the SVG icon engine and the platform plugins (X11,
# Wayland). The reports are laid out for Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, qt6-qpa-plugins, fonts-liberation")

include(CPack)
