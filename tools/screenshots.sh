#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the real program under Xvfb and saves four screenshots into docs/:
# the window at start; with the settings area shown by the settings gesture
# (Ctrl+Shift, left press on "Informace", then a right press); started as
# `shodovac vystup.txt` (the file's full path in the box, "Porovnej" enabled);
# and after a file was dragged from a drag source and dropped on the window.
#
# Usage: tools/screenshots.sh [path/to/shodovac]   (default build-release/app/shodovac,
# which tools/start.sh builds)
# Needs Xvfb (Debian xvfb), xdotool and python3, and g++ with Qt's headers for
# the drag source (tools/dragsource.cpp); installs xdotool and a font with Czech
# letters through apt-get when they are missing and it runs as root.
set -eu

cd "$(dirname "$0")/.."
BIN=${1:-build-release/app/shodovac}
[ -x "$BIN" ] || { echo "no program at $BIN: build it first" >&2; exit 1; }
BIN=$(cd "$(dirname "$BIN")" && pwd)/$(basename "$BIN")

apt_install() {
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        apt-get install -y --no-install-recommends "$@" >/dev/null
    else
        echo "please install: $*" >&2
        exit 1
    fi
}
command -v Xvfb >/dev/null || apt_install xvfb
command -v xdotool >/dev/null || apt_install xdotool
{ command -v c++ >/dev/null && pkg-config --exists Qt6Widgets; } ||
    apt_install g++ pkg-config qt6-base-dev
# A sans-serif font that has the Czech letters.
fc-list ':lang=cs:spacing=proportional' family | grep -q . || apt_install fonts-dejavu-core

# The file that the window shows by its full path lies in a folder of fixed name,
# so that the pictures come out the same at every run. Only a folder of ours
# that a run before left behind, with nothing else in it, is replaced.
DATA=/tmp/shodovac-screenshots
if [ -d "$DATA" ] && [ ! -L "$DATA" ] && [ -O "$DATA" ]; then
    rm -f "$DATA/vystup.txt"
    rmdir "$DATA" 2>/dev/null || true
fi
mkdir -m 700 "$DATA" || { echo "$DATA is in the way: remove it" >&2; exit 1; }
WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
SRC_PID=
cleanup() {
    [ -n "$SRC_PID" ] && kill "$SRC_PID" 2>/dev/null || true
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK" "$DATA"
}
trap cleanup EXIT INT TERM

# The drag source: a small Qt program that offers a file as a file manager does.
c++ -std=c++17 -fPIC -O1 -o "$WORK/dragsource" tools/dragsource.cpp \
    $(pkg-config --cflags --libs Qt6Widgets)
printf '12 -8\r\n' >"$DATA/vystup.txt"

# -displayfd picks a free display and tells its number; -noreset keeps the
# server as it is when one program ends before the next starts.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$WORK" -nolisten tcp -noreset \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
tries=0
until [ -s "$WORK/display" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { cat "$WORK/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$WORK/display")"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# Starts the program with ARGS in the current folder and waits for its window;
# the pointer goes out of the picture.
start_app() {
    "$BIN" "$@" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    WID=$(xdotool search --sync --onlyvisible --name '^Shodovač$' | head -n 1)
    xdotool mousemove 0 0
}
# Ends the program and waits until its window is gone.
stop_app() {
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
    while xdotool search --onlyvisible --name '^Shodovač$' >/dev/null; do sleep 0.1; done
}

# Geometry of the window: X Y WIDTH HEIGHT.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# Waits until two dumps in a row of the rectangle X Y WIDTH HEIGHT agree and,
# when UNLIKE names a picture, differ from it; then saves the rectangle as OUT.
settle() {
    out=$1 unlike=$2
    shift 2
    python3 tools/xwd2png.py "$WORK/Xvfb_screen0" "$WORK/a.png" "$@"
    sleep 0.2
    python3 tools/xwd2png.py "$WORK/Xvfb_screen0" "$WORK/b.png" "$@"
    cmp -s "$WORK/a.png" "$WORK/b.png" || return 1
    [ -z "$unlike" ] || ! cmp -s "$WORK/b.png" "$unlike" || return 1
    mv "$WORK/b.png" "$out"
    echo "saved $out ($3 x $4)"
}

# Waits until the window is HEIGHT pixels high and settled (unlike UNLIKE, if
# given), then saves the window's rectangle.
grab() {
    out=$1 want=$2 unlike=${3:-}
    tries=0
    while :; do
        set -- $(geometry)
        [ "$4" -eq "$want" ] && settle "$out" "$unlike" "$@" && break
        tries=$((tries + 1))
        [ $tries -le 50 ] || { echo "the window did not settle at height $want" >&2; exit 1; }
        sleep 0.2
    done
}

start_app

mkdir -p docs
grab docs/screenshot-start.png 294

# The settings gesture on the label "Informace" (at 8, 56 in the window).
set -- $(geometry)
xdotool mousemove "$(($1 + 20))" "$(($2 + 62))"
xdotool keydown ctrl+shift mousedown 1 mousedown 3 mouseup 3 mouseup 1 keyup ctrl+shift
xdotool mousemove 0 0
# The press made the window active, and the caret blinking in the file box would
# make the picture differ from run to run: the focus goes to the root window, and
# the window looks as it did at start.
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
grab docs/screenshot-settings.png 420
stop_app

# Started with a file named relative to the current folder: its full path is
# chosen as if confirmed in the file dialog.
cd "$DATA"
start_app vystup.txt
cd "$OLDPWD"
grab docs/screenshot-file.png 294 docs/screenshot-start.png
stop_app

# A drag and drop: the drag source stands just above the window; a press on it
# starts the drag, the pointer moves onto the log and lets go there.
start_app
"$WORK/dragsource" "$DATA/vystup.txt" >"$WORK/drag.log" 2>&1 &
SRC_PID=$!
SID=$(xdotool search --sync --onlyvisible --name '^dragsource$' | head -n 1)
set -- $(geometry)
xdotool windowsize "$SID" "$3" 54 windowmove "$SID" "$1" "$(($2 - 54))"
set -- $(geometry)
top=$(($2 - 54)) height=$(($4 + 54))
tries=0
until settle "$WORK/before.png" "" "$1" "$top" "$3" "$height" >/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "the drag source and the window did not settle" >&2; exit 1; }
    sleep 0.2
done
xdotool mousemove "$(($1 + 40))" "$((top + 27))" mousedown 1
# Each step is a motion that the drag follows; the last ones are over the log.
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync "$(($1 + 40 + step * 20))" "$((top + 27 + step * 15))"
    sleep 0.05
done
xdotool mouseup 1
tries=0
until grep -q '^copy$' "$WORK/drag.log"; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "the drop was not taken: $(cat "$WORK/drag.log")" >&2; exit 1; }
    sleep 0.1
done
xdotool mousemove 0 0
tries=0
until settle docs/screenshot-drop.png "$WORK/before.png" "$1" "$top" "$3" "$height"; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "the window did not change after the drop" >&2; exit 1; }
    sleep 0.2
done
