# SPDX-License-Identifier: MIT
# The Debian packages: `cpack -G DEB` in a build folder writes, from the one build,
# one package for each user, each with its program, its man page and the copyright
# file written here (the project's libraries are static and linked in):
#   shodovac_VERSION_ARCH.deb        the window, its desktop entry, metainfo and icons;
#   shodovac-cli_VERSION_ARCH.deb    the command line (Qt Core for the regional settings);
#   shodovac-judge_VERSION_ARCH.deb  the judge alone, statically linked: no dependencies.
set(SHODOVAC_PACKAGE_MAINTAINER "Shodovač developers <shodovac@shodovac.example>" CACHE STRING
    "The Debian package's Maintainer field: Name <e-mail>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shodovac)
set(CPACK_PACKAGE_VENDOR "Shodovač developers")
set(CPACK_PACKAGE_CONTACT "${SHODOVAC_PACKAGE_MAINTAINER}")
# Each package's own synopsis (the first line), then what they share. CPack puts
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before every one, so that is left unset.
set(shodovac_what [[
Shodovač checks whether a text file, typically what a program under test has
written, matches one of the correct results that it holds: it splits the file
into words with user-set delimiters, compares the words with each result
(passing over empty words, ignoring letter case or comparing as numbers, as
chosen), logs what matched and tells the verdict.
]])
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "checks whether a text file matches one of the correct results (window)
${shodovac_what}
This package holds the window, with a Czech user interface.")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "checks whether a text file matches one of the correct results (command line)
${shodovac_what}
This package holds shodovac-cli, which makes the window's check from the
command line and lists words, compares word lists, writes JSON and judges as
shodovac-judge does.")
set(CPACK_DEBIAN_JUDGE_DESCRIPTION
    "judges contest outputs as judging systems' default checkers do
${shodovac_what}
This package holds shodovac-judge, which judges contest outputs for DOMjudge,
Kattis problemtools, CMS and testlib-style invokers. It is statically linked
and needs no other package, for the chroots and sandboxes of judging systems.")

# Each program as its own component and package, and what each package holds as
# its own: the program, its man page, its copyright file.
set(shodovac_packages)
foreach(entry IN ITEMS
    "window|shodovac|shodovac|check a text file against its correct results in a window"
    "cli|shodovac-cli|shodovac-cli|check text files against their correct results"
    "judge|shodovac-judge|shodovac-judge|judge contest outputs for judging systems")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 program)
  list(GET entry 2 package)
  list(GET entry 3 summary)
  if(TARGET ${program})
    list(APPEND shodovac_packages "${component}|${program}|${package}|${summary}")
  endif()
endforeach()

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

# The man pages, written by help2man from each program's --help and --version
# (the window answers both without a display), compressed as Debian keeps them.
if(SHODOVAC_MAN_PAGES)
  find_program(SHODOVAC_HELP2MAN help2man)
  if(NOT SHODOVAC_HELP2MAN)
    message(FATAL_ERROR "help2man not found: install it (tools/deps.sh), "
                        "or configure with -DSHODOVAC_MAN_PAGES=OFF")
  endif()
endif()

set(CPACK_COMPONENTS_ALL)
foreach(entry IN LISTS shodovac_packages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 program)
  list(GET entry 2 package)
  list(GET entry 3 summary)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  if(SHODOVAC_MAN_PAGES)
    set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LC_ALL=C.UTF-8
              ${SHODOVAC_HELP2MAN} --no-info --section=1 --locale=C.UTF-8 "--name=${summary}"
              "--output=${page}" $<TARGET_FILE:${program}>
      COMMAND gzip -9nf "${page}"
      DEPENDS ${program}
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    add_custom_target(${program}_man ALL DEPENDS "${page}.gz")
    install(FILES "${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  endif()
endforeach()
set(CPACK_DEB_COMPONENT_INSTALL ON)

# Binaries without their debug sections: the package is for running, not debugging.
set(CPACK_STRIP_FILES ON)

# One file per package: PACKAGE_VERSION_ARCH.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
