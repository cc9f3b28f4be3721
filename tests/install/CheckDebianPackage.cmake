# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DOUT=... -DDPKG_DEB=... -DVERSION=... -P CheckDebianPackage.cmake
# Builds the Debian package as `make package` does, into OUT, and reads it back: its name,
# version, maintainer and dependencies, the files it installs under /usr and no maintainer
# scripts, so that removing it touches nothing but its own files.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB packages ${OUT}/curiodex_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Expected one curiodex_${VERSION}_<architecture>.deb in ${OUT}, found: ${packages}")
endif()

execute_process(COMMAND ${DPKG_DEB} --info ${packages} RESULT_VARIABLE result OUTPUT_VARIABLE info
                ERROR_VARIABLE info)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --info failed (${result}):\n${info}")
endif()
message(STATUS "${info}")
foreach(pattern "\n Package: curiodex\n" "\n Version: ${VERSION}\n" "\n Maintainer: [^\n]+<[^\n]+@[^\n]+>\n")
  if(NOT info MATCHES "${pattern}")
    message(FATAL_ERROR "The package information lacks ${pattern}")
  endif()
endforeach()
string(REGEX MATCH "\n Depends: ([^\n]*)" depends "${info}")
set(depends "${CMAKE_MATCH_1}")
# From the libraries the programs link, and the plugins they load.
foreach(package libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6
                libsqlite3-0 libjpeg62-turbo libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins)
  if(NOT depends MATCHES "(^|, )${package}( \\([^)]*\\))?(,|$)")
    message(FATAL_ERROR "The package does not depend on ${package}: ${depends}")
  endif()
endforeach()
foreach(script preinst postinst prerm postrm)
  if(info MATCHES "[0-9] bytes, +[0-9]+ lines +\\*? *${script}")
    message(FATAL_ERROR "The package carries a ${script} script")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${packages} RESULT_VARIABLE result OUTPUT_VARIABLE contents
                ERROR_VARIABLE contents)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed (${result}):\n${contents}")
endif()
string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" lines "${contents}")
set(files)
foreach(line ${lines})
  string(STRIP "${line}" line)
  string(REGEX REPLACE "^\\./" "" line "${line}")
  list(APPEND files "${line}")
endforeach()
list(SORT files)
list(TRANSFORM CURIODEX_INSTALLED_FILES PREPEND usr/ OUTPUT_VARIABLE expected)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " want "${expected}")
  string(REPLACE ";" "\n  " got "${files}")
  message(FATAL_ERROR "The package's files differ.\nExpected:\n  ${want}\nPackaged:\n  ${got}")
endif()
