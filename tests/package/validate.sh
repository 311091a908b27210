#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a distribution's validator on the desktop entry or on the metainfo. Menus and
# software centres drop or misplace entries that only draw warnings, so a warning (or,
# for the desktop entry, a hint) fails too.
# Usage: validate.sh desktop FILE
#        validate.sh metainfo FILE VERSION
set -euo pipefail

need() {
  command -v "$1" >/dev/null ||
    { echo "FAIL: $1 is missing (Debian package $2; tools/deps.sh test installs it)"; exit 1; }
}

case "$1" in
  desktop)
    need desktop-file-validate desktop-file-utils
    # Its exit status is 0 after warnings and hints: any output is a finding.
    out=$(desktop-file-validate "$2" 2>&1) && [ -z "$out" ] || { echo "$out"; exit 1; }
    ;;
  metainfo)
    need appstreamcli appstream
    # Exit status 0 means no error and no warning; pedantic notes are printed only.
    appstreamcli validate --no-net --pedantic --explain "$2"
    # The releases list is written by hand: a new project version needs its entry.
    grep -q "<release version=\"$3\"" "$2" ||
      { echo "FAIL: $2 lists no release $3"; exit 1; }
    ;;
  *) echo "usage: $0 desktop FILE | metainfo FILE VERSION" >&2; exit 2 ;;
esac
