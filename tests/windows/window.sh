#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows window shodovac.exe under Wine on an X server of its own (Xvfb),
# driven with xdotool as a person would: the title, the client size and the
# centring; the settings gesture and presses that are not it; Enter while
# "Porovnej" is disabled; files chosen in the Open dialog by typing their path;
# the verdict boxes and the failure box, found by their titles, their texts
# read from Wine's trace of window texts (Wine's message boxes copy nothing);
# the log and the file box read back with Ctrl+C (Wine hands its clipboard to
# X); Esc, then "Konec" and the exit status; started with an example
# assignment (its title, a match by its results and settings) and with one that
# cannot be read (the error box, status 2); --help and --version answered in
# a box. Every wait polls with a bound.
# The load line's date and time follow the Windows user's regional settings:
# English by default, Czech with SHODOVAC_WINE_LANG=cs_CZ.UTF-8.
#
# Usage: [SHODOVAC_WINE_LANG=cs_CZ.UTF-8] tests/windows/window.sh BUILD/window-win32/shodovac.exe
# The Wine prefix is BUILD/wineprefix-window (or SHODOVAC_WINEPREFIX): the test
# turns on Wine's virtual desktop there, which the display-less steps must not get.
# KEEP=1 keeps the work folder (the program's output and trace in app.log).
# Needs Xvfb, xdotool, xclip, xwininfo and xprop (x11-utils) and Wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 PATH/TO/shodovac.exe" >&2; exit 2; }
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(dirname "$(dirname "$exe")")
export SHODOVAC_WINEPREFIX=${SHODOVAC_WINEPREFIX:-$build/wineprefix-window}
export WINEPREFIX=$SHODOVAC_WINEPREFIX
# xdotool's patterns and xclip's text hold Czech letters.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
czech=0 open_title=Open
# Wine's own dialogs speak the user's language.
[[ ${SHODOVAC_WINE_LANG:-} == cs_CZ* ]] && czech=1 open_title=Otevřít

# The version that --version tells, the build's own.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
readonly desk_w=800 desk_h=600

work=$(mktemp -d /tmp/shodovac-wintest.XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ok() { printf 'ok: %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
# poll, shown, geometry, form_sizes.
. "$root/tools/wine-x11.sh"
# Succeeds while COMMAND keeps failing for a short look (events arrive in well under it).
never() {
  ! poll 5 "$@"
}
wine() { "$root/tools/wine-run.sh" "$@"; }

# A visible window named NAME other than the main window: its id in $found.
other_shown() {
  found=$(shown "$1" | grep -vx "${main:-none}" | head -n 1)
  [ -n "$found" ]
}
height_is() {
  geometry "$main"
  [ "$HEIGHT" -eq "$1" ]
}

# The clipboard as Wine hands it to X (CRLF as LF).
clipboard() { timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true; }
# Waits until the clipboard holds TEXT.
clipboard_is() {
  local want=$1
  poll 50 eval '[ "$(clipboard)" = "$want" ]' ||
    fail "the clipboard holds \"$(clipboard)\", not \"$want\""
}

# ------------------------------------------------------------ the X server, Wine

# The window's own figures, from form/'s table (without a display: no desktop).
form_sizes "$build" || fail "no sizes from $build/form/shodovac-form-json.exe"
readonly client_w client_h shown_h hidden_h

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 100 test -s "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(cat "$work/display")" SHODOVAC_WINE_DISPLAY=":$(cat "$work/display")"
# No wineserver of an earlier run holds the prefix to another display.
"$wineserver" -k 2>/dev/null || true
wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true

# Starts the window with ARGUMENTS; waits for it (titled TITLE, by default
# Shodovač), its id in $main. Wine's trace of window texts (+win) goes to
# app.log: a message box's text cannot be copied under Wine.
start_app() { # [TITLE [ARGUMENTS...]]
  local title=${1:-Shodovač}
  [ $# -eq 0 ] || shift
  main=
  SHODOVAC_WINEDEBUG=-all,+win wine "$exe" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  poll 300 eval 'main=$(shown "$title" | head -n 1); [ -n "$main" ]' || {
    xwininfo -root -tree | grep '"' >&2
    grep -v ':trace:' "$work/app.log" | tail -n 20 >&2
    fail "no window named $title appeared"
  }
}
# Waits until the program has ended; checks its exit status (0 by default).
expect_exit_0() { # [STATUS]
  local want=${1:-0}
  poll 100 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "the program did not end"
  local status=0
  wait "$app_pid" || status=$?
  # X hands an ended program's window ids to the next one: none is the main window now.
  app_pid= main=
  [ "$status" -eq "$want" ] || fail "the program ended with status $status, not $want"
}

# ------------------------------------------------------------ without a desktop

# Without a window manager and without Wine's desktop, Wine's X window of a
# framed window is its client area.
start_app
geometry "$main"
[ "$WIDTH" -eq $client_w ] && [ "$HEIGHT" -eq $client_h ] ||
  fail "the client area is $WIDTH × $HEIGHT, not $client_w × $client_h"
ok "a window titled \"Shodovač\" with a client area of $WIDTH × $HEIGHT"
# "Konec" at (528, 264), 97 × 25.
xdotool mousemove $((X + 576)) $((Y + 276)) click 1
expect_exit_0
ok "\"Konec\" clicked: the program ended with status 0"

# ------------------------------------------------------------ on Wine's desktop

# Wine's virtual desktop draws the frames; its X window of a window is the whole window.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shodovac /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shodovac /d ${desk_w}x${desk_h} /f >/dev/null
start_app
geometry "$main"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
# The frame is as wide on each side and at the bottom; the caption adds to the top.
# Wine 10's 32-bit prefix draws its flat theme's frame, a caption with no border
# beside the client area, so a border may be 0 wide.
left=$(((win_w - client_w) / 2))
top=$((win_h - client_h - left))
[ $((win_w - client_w)) -eq $((2 * left)) ] && [ "$left" -ge 0 ] && [ "$top" -gt "$left" ] ||
  fail "a window of $win_w × $win_h has no frame around $client_w × $client_h"
[ "$win_x" -eq $(((desk_w - win_w) / 2)) ] && [ "$win_y" -eq $(((desk_h - win_h) / 2)) ] ||
  fail "the window of $win_w × $win_h is at $win_x, $win_y on a desktop of $desk_w × $desk_h"
ok "the window of $win_w × $win_h (frame $left, caption and frame $top) centred at $win_x, $win_y on $desk_w × $desk_h"

# The pointer onto client point X Y.
at() { xdotool mousemove $((win_x + left + $1)) $((win_y + top + $2)); }
# A click on client point X Y.
click() { at "$1" "$2" && xdotool click 1; }
# Selects the focused control's whole text and copies it (Wine's edit
# controls take no Ctrl+A).
copy_all() { xdotool key ctrl+Home ctrl+shift+End ctrl+c; }
boxes_open() { other_shown Information || other_shown Error || other_shown Shodovač; }

# Enter in the file box while "Porovnej" is disabled: the text typed shows
# the keys reach the box, and no box opens.
click 100 34
xdotool type --delay 10 'typed'
xdotool key Return
never boxes_open || fail "Enter with \"Porovnej\" disabled opened a box"
copy_all
clipboard_is typed
ok "Enter in the file box with \"Porovnej\" disabled opened no box (the box took \"typed\")"

# The settings gesture on "Informace" (8, 56, 47 × 13): Ctrl+Shift held, a left
# press, then a right press; and the same with the middle button held too.
gesture() {
  at 20 62
  xdotool keydown ctrl+shift mousedown 1 mousedown 3 mouseup 3 mouseup 1 keyup ctrl+shift
}
gesture_middle_held() {
  at 20 62
  xdotool keydown ctrl+shift mousedown 2 mousedown 1 mousedown 3 mouseup 3 mouseup 1 mouseup 2 \
    keyup ctrl+shift
}
expect_height() { # client height, what was done
  poll 50 height_is $(($1 - client_h + win_h)) ||
    fail "after $2 the client height is $((HEIGHT - win_h + client_h)), not $1"
  ok "$2: client height $1"
}
gesture
expect_height $shown_h "the gesture"
gesture_middle_held
expect_height $hidden_h "the gesture with the middle button held"
gesture
expect_height $shown_h "the gesture again"

# Presses that are not the gesture leave the settings shown.
not_gesture() { # what, xdotool commands
  local what=$1
  shift
  at 20 62
  xdotool "$@"
  never eval '! height_is $((shown_h - client_h + win_h))' ||
    fail "$what changed the client height to $((HEIGHT - win_h + client_h))"
  ok "$what: client height stays $shown_h"
}
not_gesture "a right press alone" click 3
not_gesture "Ctrl+Shift and a right press, the left button up" keydown ctrl+shift click 3 keyup ctrl+shift
not_gesture "left and right presses without Ctrl" keydown shift mousedown 1 click 3 mouseup 1 keyup shift
not_gesture "left and right presses without Shift" keydown ctrl mousedown 1 click 3 mouseup 1 keyup ctrl
not_gesture "Ctrl+Shift, a right press, then a left press" \
  keydown ctrl+shift mousedown 3 mousedown 1 mouseup 1 mouseup 3 keyup ctrl+shift
not_gesture "Ctrl+Shift, the left button held, a middle press" \
  keydown ctrl+shift mousedown 1 click 2 mouseup 1 keyup ctrl+shift

# ------------------------------------------------------------ runs

good=$work/good.txt seven=$work/seven.txt huge=$work/huge.txt
printf '12 -8\r\n' >"$good"
printf '7\r\n' >"$seven"
printf '1e4933 -8\r\n' >"$huge"
# Wine's drive Z: is the root of the file system.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# "Najít soubor ..." (536, 24, 89 × 21), the path typed into the Open dialog.
choose() {
  click 580 34
  poll 100 other_shown "$open_title" || fail "no Open dialog (\"$open_title\") appeared"
  local dialog=$found
  xdotool key Home shift+End
  xdotool type --delay 5 "$(winpath "$1")"
  xdotool key Return
  poll 100 eval '! shown "$open_title" | grep -qx "$dialog"' ||
    fail "the Open dialog stayed open for $1"
  click 100 34
  copy_all
  clipboard_is "$(winpath "$1")"
  ok "$(basename "$1") chosen in the Open dialog by its typed path: the file box shows $(winpath "$1")"
}
# TEXT as Wine's trace writes a wide string: \XXXX for a character past ASCII.
wine_escaped() {
  local s=$1 out= c i
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    if [ "$(printf '%d' "'$c")" -lt 128 ]; then out+=$c; else out+=$(printf '\\%04x' "'$c"); fi
  done
  printf '%s' "$out"
}
# The texts set on windows since the trace had LINES lines, as Wine writes them.
texts_set_since() { tail -n +$(($1 + 1)) "$work/app.log" | sed -n 's/^.*:trace:win:set_window_text L"\(.*\)"$/\1/p'; }
# "Porovnej" (8, 264, 97 × 25); the box titled TITLE must open, say TEXT, and close on Enter.
compare_expect_box() { # title, text
  local text=$2 before
  before=$(wc -l <"$work/app.log")
  click 56 276
  poll 100 other_shown "$1" || fail "no box titled \"$1\" appeared"
  local box=$found
  texts_set_since "$before" | grep -qxF "$(wine_escaped "$text")" ||
    fail "the box \"$1\" does not say \"$text\"; texts set: $(texts_set_since "$before" | tr '\n' '|')"
  xdotool key Return
  poll 100 eval '! xdotool search --onlyvisible --name . | grep -qx "$box"' ||
    fail "the box \"$1\" did not close"
  ok "Porovnej: the box \"$1\" showed \"$2\" and closed on Enter"
}

choose "$good"
compare_expect_box Information "Testovaný soubor odpovídá 1 správnému výsledku"
choose "$seven"
compare_expect_box Error "Testovaný soubor neodpovídá žádnému správnému výsledku!"
choose "$huge"
compare_expect_box Shodovač "Floating point overflow."
ok "the window answered after each box (the next choice, the next run)"

# The log (8, 72, 617 × 177) read back through the clipboard.
click 300 150
copy_all
poll 50 eval '[ "$(clipboard | wc -l)" -ge 3 ]' || fail "the log copied as: $(clipboard)"
mapfile -t lines < <(clipboard)
expected=(
  "Načten soubor $(winpath "$good") (2 prvků)"
  "Testovaný soubor se shoduje s výsledkem \"Řešení 1\""
  "Načten soubor $(winpath "$seven") (1 prvků)"
  "Načten soubor $(winpath "$huge") (2 prvků)"
)
[ "${#lines[@]}" -eq "${#expected[@]}" ] ||
  fail "the log has ${#lines[@]} lines, not ${#expected[@]}: $(printf '\n  %s' "${lines[@]}")"
if [ "$czech" = 1 ]; then
  stamp_shape='^[0-9]{1,2}\. [0-9]{1,2}\. [0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}$'
else
  stamp_shape='^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)$'
fi
for i in "${!expected[@]}"; do
  line=${lines[$i]}
  if [[ ${expected[$i]} == Načten* ]]; then
    [[ $line == \[*\]\ * ]] || fail "log line $((i + 1)) has no time stamp: $line"
    stamp=${line%%]*} stamp=${stamp#\[} line=${line#*] }
    [[ $stamp =~ $stamp_shape ]] || fail "the time stamp \"$stamp\" is not of the user's format"
  fi
  [ "$line" = "${expected[$i]}" ] || fail "log line $((i + 1)) is \"$line\", not \"${expected[$i]}\""
done
ok "the log's ${#lines[@]} lines, the load lines stamped as \"$stamp\": $(printf '\n  %s' "${lines[@]}")"

# Esc in the log and in the file box does nothing; "Konec" (528, 264) ends the program.
xdotool key Escape
click 100 34
xdotool key Escape
never eval '! kill -0 "$app_pid" 2>/dev/null || boxes_open || [ -z "$(shown Shodovač)" ]' ||
  fail "Esc closed the window or opened a box"
ok "Esc in the log and in the file box: the window stays, no box"
click 576 276
expect_exit_0
ok "\"Konec\": the program ended with status 0"

# ------------------------------------------------------------ an assignment

# The example matrix assignment (a comma between numbers, two result files, a
# tolerance that no control shows) and a file named after it: the title names
# it, the file matches its second result only with its settings.
matrix=$(winpath "$root/examples/matice/matice.shodovac")
printf '1.5000001,4\r\n2,5\r\n3,6\r\n' >"$work/columns.txt"
start_app "Shodovač – Úloha 7: matice" --assignment "$matrix" "$(winpath "$work/columns.txt")"
ok "started with --assignment $matrix: the title is \"Shodovač – Úloha 7: matice\""
# The file box fills once the window is shown.
poll 100 eval 'click 100 34; copy_all; [ "$(clipboard)" = "$(winpath "$work/columns.txt")" ]' ||
  fail "the command line's file was not chosen: $(clipboard)"
compare_expect_box Information "Testovaný soubor odpovídá 1 správnému výsledku"
click 300 150
copy_all
poll 50 eval 'clipboard | grep -qxF "Testovaný soubor se shoduje s výsledkem \"Po sloupcích\""' ||
  fail "the log names no match with \"Po sloupcích\": $(clipboard)"
ok "the log names the assignment's result \"Po sloupcích\""
choose "$seven"
compare_expect_box Error "Testovaný soubor neodpovídá žádnému správnému výsledku!"
click 576 276
expect_exit_0
ok "\"Konec\": the program ended with status 0"

# An assignment that cannot be read, named by its ending as a double-click
# names it: the error box with the Czech reason, no window, status 2.
printf '[settings]\nnumerik = true\n' >"$work/broken.shodovac"
(cd "$work" && SHODOVAC_WINEDEBUG=-all,+win exec "$root/tools/wine-run.sh" "$exe" broken.shodovac) \
  >"$work/app.log" 2>&1 &
app_pid=$!
poll 300 other_shown Error || fail "broken.shodovac: no box titled Error"
reason="broken.shodovac, řádek 2, sloupec 1: „numerik“ není žádné nastavení"
grep -aqF "set_window_text L\"$(wine_escaped "$reason")" "$work/app.log" ||
  fail "the box does not say \"$reason\"; texts set: $(texts_set_since 0 | tr '\n' '|')"
[ -z "$(shown Shodovač)" ] || fail "a broken assignment opened the window"
xdotool key Return
expect_exit_0 2
ok "broken.shodovac: the box said \"$reason\", no window opened, and the status was 2"

# ------------------------------------------------------------ --help and --version

# Answered in the information box (the window has no console) and on standard
# output; no window opens, and Enter ends the program with status 0. Wine's
# trace shows the start of a long text only: the box's first words are checked,
# standard output's line whole.
for answer in "--help|Opens the window of Shodovač,|Usage: shodovac [OPTIONS] [FILE]" \
  "--version|shodovac (Shodovač) |shodovac (Shodovač) $version"; do
  IFS='|' read -r argument text line <<<"$answer"
  SHODOVAC_WINEDEBUG=-all,+win wine "$exe" "$argument" >"$work/app.log" 2>&1 &
  app_pid=$!
  poll 300 other_shown Information || {
    xwininfo -root -tree | grep '"' >&2
    fail "shodovac.exe $argument: no box titled Information"
  }
  # A long text's trace ends in "..." after its start.
  grep -aqF "set_window_text L\"$(wine_escaped "$text")" "$work/app.log" ||
    fail "shodovac.exe $argument: the box does not say \"$text\"; texts set: $(texts_set_since 0 | tr '\n' '|')"
  # Standard output in text mode: CR LF.
  grep -aqxF "$line"$'\r' "$work/app.log" || fail "shodovac.exe $argument: \"$line\" not on standard output"
  [ -z "$(shown Shodovač)" ] || fail "shodovac.exe $argument opened the window"
  xdotool key Return
  expect_exit_0
  ok "shodovac.exe $argument: the box said \"$text\", standard output \"$line\", and no window opened"
done
echo PASS
