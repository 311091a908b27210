#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Saves three screenshots of the Windows window shodovac.exe under Wine, on
# Wine's virtual desktop (which draws Windows' own frames) on an Xvfb of its
# own, into docs/: the window at start (screenshot-windows-start.png), with the
# settings area shown by the settings gesture (screenshot-windows-settings.png),
# and, the settings hidden again, with the Information box of a run on a file
# holding "12 -8" (screenshot-windows-verdict.png). Each picture is the window's rectangle.
# They come out the same to the byte at every run: a fixed desktop size, a fixed
# file path, a caret that does not blink, the pointer off the pictures, and the
# program's clock held at one moment by faketime (the log's time stamp). The
# user is Czech.
#
# Usage: tools/screenshots-windows.sh [BUILD_DIR]   (default build-mingw, the
# cross build, holding window-win32/shodovac.exe)
# Needs Xvfb, xdotool, x11-utils, faketime, Wine (tools/deps.sh screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-mingw}
exe=$build/window-win32/shodovac.exe
[ -f "$exe" ] || { echo "no program at $exe: cross-build it first" >&2; exit 1; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
export SHODOVAC_WINEPREFIX=$(cd "$build" && pwd)/wineprefix-window
export WINEPREFIX=$SHODOVAC_WINEPREFIX
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
# A Czech user, as the window's users are: Windows' Central European fonts
# (MS Sans Serif's own among them), the Czech date and the dialogs' titles.
export SHODOVAC_WINE_LANG=cs_CZ.UTF-8
readonly open_title=Otevřít
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
readonly desk_w=800 desk_h=600 client_w=629 client_h=294
readonly moment='2026-12-16 05:07:03'

# The tested file lies in a folder of fixed name, as its path shows in the
# pictures. Only a folder of ours that a run before left behind is replaced.
data=/tmp/shodovac-screenshots-windows
if [ -d "$data" ] && [ ! -L "$data" ] && [ -O "$data" ]; then
  rm -f "$data/vystup.txt"
  rmdir "$data" 2>/dev/null || true
fi
mkdir -m 700 "$data" || { echo "$data is in the way: remove it" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$data"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
printf '12 -8\r\n' >"$data/vystup.txt"

# poll, shown, geometry.
. tools/wine-x11.sh
wine() { tools/wine-run.sh "$@"; }

# -fbdir keeps the screen in a file that tools/xwd2png.py reads.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 100 test -s "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" SHODOVAC_WINE_DISPLAY=":$(cat "$work/display")"
"$wineserver" -k 2>/dev/null || true
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shodovac /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shodovac /d ${desk_w}x${desk_h} /f >/dev/null
# A caret that blinks would be caught on or off.
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f >/dev/null

# The program's clock stands still at one moment; Wine's timers run on the
# monotonic clock, which goes on, and files keep their true times.
FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 faketime -f "$moment" tools/wine-run.sh "$exe" \
  >"$work/app.log" 2>&1 &
app_pid=$!
poll 300 eval 'main=$(shown Shodovač | head -n 1); [ -n "$main" ]' ||
  { echo "no window named Shodovač appeared" >&2; exit 1; }
geometry "$main"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
left=$(((win_w - client_w) / 2))
top=$((win_h - client_h - left))
# The pointer to client point X Y; off the desktop when parked.
at() { xdotool mousemove $((win_x + left + $1)) $((win_y + top + $2)); }
park() { xdotool mousemove 1020 760; }

# Saves the window's rectangle as OUT once two dumps 0.3 s apart agree and,
# when UNLIKE names a picture, differ from it.
settled() {
  local out=$1 unlike=$2
  geometry "$main"
  python3 tools/xwd2png.py "$work/Xvfb_screen0" "$work/a.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  sleep 0.3
  python3 tools/xwd2png.py "$work/Xvfb_screen0" "$work/b.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  cmp -s "$work/a.png" "$work/b.png" || return 1
  [ -z "$unlike" ] || ! cmp -s "$work/b.png" "$unlike" || return 1
  mv "$work/b.png" "$out"
}
grab() { # out, window height, [unlike]
  local out=$1 height=$2 unlike=${3:-}
  poll 50 eval 'geometry "$main"; [ "$HEIGHT" -eq "$height" ] && settled "$out" "$unlike"' ||
    { echo "the window did not settle at height $height for $out" >&2; exit 1; }
  echo "saved $out ($WIDTH × $HEIGHT)"
}

mkdir -p docs
park
grab docs/screenshot-windows-start.png "$win_h"

# The settings gesture on "Informace" (8, 56) shows the settings, and once
# more hides them (two pixels higher than at start).
gesture() {
  at 20 62
  xdotool keydown ctrl+shift mousedown 1 mousedown 3 mouseup 3 mouseup 1 keyup ctrl+shift
  park
}
gesture
grab docs/screenshot-windows-settings.png $((win_h + 420 - client_h))
gesture
poll 50 eval 'geometry "$main"; [ "$HEIGHT" -eq $((win_h + 296 - client_h)) ]' ||
  { echo "the settings were not hidden again" >&2; exit 1; }

# The file chosen in the Open dialog by its path, then "Porovnej".
at 580 34
xdotool click 1
poll 100 eval '[ -n "$(shown "$open_title")" ]' || { echo "no Open dialog appeared" >&2; exit 1; }
xdotool key Home shift+End
xdotool type --delay 5 "Z:${data//\//\\}\\vystup.txt"
xdotool key Return
poll 100 eval '[ -z "$(shown "$open_title")" ]' || { echo "the Open dialog stayed open" >&2; exit 1; }
at 56 276
xdotool click 1
poll 100 eval '[ -n "$(shown Information)" ]' || { echo "no Information box appeared" >&2; exit 1; }
park
grab docs/screenshot-windows-verdict.png $((win_h + 296 - client_h)) docs/screenshot-windows-start.png
