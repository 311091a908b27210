#!/bin/sh
# SPDX-License-Identifier: MIT
# shodovac --help and --version without any display: each is answered on
# standard output with status 0, and no window (nor Qt's missing-display
# message) comes of it.
# Usage: help-version.sh PATH/TO/shodovac VERSION
fail() { echo "FAIL: $*"; exit 1; }
for args in --help -h "vystup.txt --help" --version; do
  status=0
  # shellcheck disable=SC2086 # the arguments split on purpose
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" $args 2>"${TMPDIR:-/tmp}/help-version.$$") ||
    status=$?
  err=$(cat "${TMPDIR:-/tmp}/help-version.$$")
  rm -f "${TMPDIR:-/tmp}/help-version.$$"
  [ "$status" -eq 0 ] || fail "shodovac $args: exit status $status, not 0: $err"
  [ -z "$err" ] || fail "shodovac $args wrote to standard error: $err"
  case $args in
    --version) expected="shodovac (Shodovač) $2" ;;
    *) expected="Usage: shodovac [OPTIONS] [FILE]" ;;
  esac
  printf '%s\n' "$out" | grep -qxF "$expected" || fail "shodovac $args printed no \"$expected\": $out"
  echo "ok: shodovac $args"
done
echo PASS
