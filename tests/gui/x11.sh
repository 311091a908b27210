#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Qt window's tests once more on X11, as a desktop shows the window: Qt's
# xcb platform on an Xvfb of its own, rather than the offscreen one of ctest.
# Usage: tests/gui/x11.sh BUILD/tests/gui_tests
set -euo pipefail
tests=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# -displayfd picks a free display and tells its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb "$tests"
