# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive Windows' windows under Wine on an X server
# (tests/windows/window.sh, tools/screenshots-windows.sh): waiting with a bound,
# finding a window by its name, measuring it.

# Runs COMMAND every 0.1 s until it succeeds, TRIES times at most.
poll() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The visible X windows named exactly NAME, one id a line. The name is the
# UTF-8 one: Wine gives WM_NAME, which xdotool matches, in the X locale, and
# the Windows user's locale need not be one of the machine's.
shown() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" != "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] ||
      echo "$w"
  done
}

# The place on the screen and the size of X window WID: sets X Y WIDTH HEIGHT.
# (xdotool's getwindowgeometry counts a child window's place twice.)
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
