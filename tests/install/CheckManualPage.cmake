# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DGROFF=... -DVERSION=... -DPAGE=... -P CheckManualPage.cmake
# The manual page formats without a single warning and names the program's version.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GROFF} -man -ww -z -Tutf8 ${PAGE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "groff finds fault with ${PAGE} (${result}):\n${output}")
endif()
file(STRINGS ${PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Curiodex ${VERSION}\"")
  message(FATAL_ERROR "The manual page's title line does not name version ${VERSION}: ${title}")
endif()
