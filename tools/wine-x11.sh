# SPDX-License-Identifier: MIT
# Sourced by the scripts that drive Windows' windows under Wine on an X server
# (tests/windows/window.sh, tools/screenshots.sh --windows): waiting with a
# bound, finding a window by its name, measuring it, the window's sizes.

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

# The window's sizes from the form's table, as the build's shodovac-form-json.exe
# (next to the window, under BUILD/form/) prints it: sets client_w client_h
# (at start), shown_h and hidden_h (the settings shown, hidden again).
form_sizes() {
  local json
  json=$("$(dirname "${BASH_SOURCE[0]}")/wine-run.sh" "$1/form/shodovac-form-json.exe") ||
    return 1
  read -r client_w client_h shown_h hidden_h < <(python3 -c '
import json, sys
s = json.load(sys.stdin)["sizes"]
print(s["client_width"], s["start_client_height"], s["settings_shown_height"],
      s["settings_hidden_height"])' <<<"$json")
  [ -n "$hidden_h" ]
}
