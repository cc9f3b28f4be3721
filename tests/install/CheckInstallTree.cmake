# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstallTree.cmake
# Installs the build into a fresh prefix and checks that it holds every file and nothing else,
# that the icons have their sizes, that the desktop entry names an installed program and icon,
# and that the installed curiodex-cli runs.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT found)
if(NOT found STREQUAL CURIODEX_INSTALLED_FILES)
  string(REPLACE ";" "\n  " want "${CURIODEX_INSTALLED_FILES}")
  string(REPLACE ";" "\n  " got "${found}")
  message(FATAL_ERROR "The installed files differ.\nExpected:\n  ${want}\nInstalled:\n  ${got}")
endif()
foreach(file ${found})
  file(SIZE ${PREFIX}/${file} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${file} is empty")
  endif()
endforeach()

# A PNG keeps its width and height in bytes 16 to 23.
foreach(size ${CURIODEX_ICON_SIZES})
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/curiodex.png)
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is not a ${size} by ${size} PNG (${width} by ${height})")
  endif()
endforeach()

file(STRINGS ${PREFIX}/share/applications/curiodex.desktop entry)
foreach(line "Exec=curiodex" "Icon=curiodex" "GenericName=Collection Inventory")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "The desktop entry lacks ${line}")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/curiodex-cli --version RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "^curiodex-cli [0-9.]+\n$")
  message(FATAL_ERROR "The installed curiodex-cli does not run (${result}): ${output}")
endif()
