# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder writes shodovac_VERSION_ARCH.deb
# with whatever `cmake --install` installs (the programs, the desktop entry, the
# metainfo and the icon; the libraries are static and linked in).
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
# Binaries without their debug sections: the package is for running, not debugging.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
