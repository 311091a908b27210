# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder writes shodovac_VERSION_ARCH.deb
# with whatever `cmake --install` installs (the programs, the desktop entry, the
# metainfo and the icons; the project's libraries are static and linked in) and the
# copyright file written here.
set(SHODOVAC_PACKAGE_MAINTAINER "Shodovač developers <shodovac@shodovac.example>" CACHE STRING
    "The Debian package's Maintainer field: Name <e-mail>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shodovac)
set(CPACK_PACKAGE_VENDOR "Shodovač developers")
set(CPACK_PACKAGE_CONTACT "${SHODOVAC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "checks whether a text file matches one of the correct results")
set(CPACK_PACKAGE_DESCRIPTION [[
Shodovač checks whether a text file, typically what a program under test has
written, matches one of the correct results that it holds: it splits the file
into words with user-set delimiters, compares the words with each result
(passing over empty words, ignoring letter case or comparing as numbers, as
chosen), logs what matched and tells the verdict.

The package holds the window (Czech user interface), shodovac-cli, which
makes the same check from the command line, and shodovac-judge, which judges
contest outputs for DOMjudge, Kattis problemtools, CMS and testlib-style
invokers without any library beyond the C++ runtime.]])

# /usr/share/doc/shodovac/copyright in Debian's machine-readable format: the MIT
# licence and its copyright line taken from LICENSE, and CLI11's notice from the
# headers that shodovac-cli was compiled with (its years change with its version).
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line")
endif()
set(SHODOVAC_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
# A licence text is indented by one space; an empty line is written as " .".
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " SHODOVAC_MIT_TEXT " ${licence}")

find_package(CLI11 REQUIRED)
get_target_property(cli11_include CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
find_file(SHODOVAC_CLI11_HEADER CLI/CLI.hpp PATHS ${cli11_include} NO_DEFAULT_PATH)
if(NOT SHODOVAC_CLI11_HEADER)
  message(FATAL_ERROR "CLI/CLI.hpp is not in CLI11's include folder ${cli11_include}")
endif()
file(READ "${SHODOVAC_CLI11_HEADER}" cli11_head LIMIT 400)
if(NOT cli11_head MATCHES "^// Copyright \\(c\\) ([^\n]+)\n// ([^\n]+)\n// All rights reserved")
  message(FATAL_ERROR "no copyright notice at the top of ${SHODOVAC_CLI11_HEADER}")
endif()
set(SHODOVAC_CLI11_COPYRIGHT "${CMAKE_MATCH_1}\n ${CMAKE_MATCH_2}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian-copyright.in"
               "${PROJECT_BINARY_DIR}/copyright" @ONLY)
include(GNUInstallDirs)
install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/shodovac)

# Binaries without their debug sections: the package is for running, not debugging.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
