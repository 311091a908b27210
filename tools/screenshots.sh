#!/bin/sh
# Starts the real program under Xvfb and saves two screenshots into docs/:
# the window at start, and with the settings area shown by the settings
# gesture (Ctrl+Shift, left press on "Informace", then a right press).
#
# Usage: tools/screenshots.sh [path/to/shodovac]   (default build-release/app/shodovac,
# which tools/start.sh builds)
# Needs Xvfb (Debian xvfb), xdotool and python3; installs xdotool and a font
# with Czech letters through apt-get when they are missing and it runs as root.
set -eu

cd "$(dirname "$0")/.."
BIN=${1:-build-release/app/shodovac}
[ -x "$BIN" ] || { echo "no program at $BIN: build it first" >&2; exit 1; }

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
# A sans-serif font that has the Czech letters.
fc-list ':lang=cs:spacing=proportional' family | grep -q . || apt_install fonts-dejavu-core

WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# -displayfd picks a free display and tells its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$WORK" -nolisten tcp 3>"$WORK/display" \
    2>"$WORK/xvfb.log" &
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

"$BIN" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WID=$(xdotool search --sync --onlyvisible --name '^Shodovač$' | head -n 1)

# Geometry of the window: X Y WIDTH HEIGHT.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# Waits until the window is HEIGHT pixels high and two dumps in a row agree,
# then saves the window's rectangle.
grab() {
    out=$1 want=$2
    tries=0
    while :; do
        set -- $(geometry)
        if [ "$4" -eq "$want" ]; then
            python3 tools/xwd2png.py "$WORK/Xvfb_screen0" "$WORK/a.png" "$@"
            sleep 0.2
            python3 tools/xwd2png.py "$WORK/Xvfb_screen0" "$WORK/b.png" "$@"
            cmp -s "$WORK/a.png" "$WORK/b.png" && break
        fi
        tries=$((tries + 1))
        [ $tries -le 50 ] || { echo "the window did not settle at height $want" >&2; exit 1; }
        sleep 0.2
    done
    mv "$WORK/b.png" "$out"
    echo "saved $out ($3 x $4)"
}

mkdir -p docs
# The pointer starts in the middle of the screen: out of the picture with it.
xdotool mousemove 0 0
grab docs/screenshot-start.png 294

# The settings gesture on the label "Informace" (at 8, 56 in the window).
set -- $(geometry)
xdotool mousemove "$(($1 + 20))" "$(($2 + 62))"
xdotool keydown ctrl+shift mousedown 1 mousedown 3 mouseup 3 mouseup 1 keyup ctrl+shift
xdotool mousemove 0 0
grab docs/screenshot-settings.png 420
