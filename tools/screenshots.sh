#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the window's screenshots into docs/, on an Xvfb of its own; each
# picture comes out the same to the byte at every run.
#
# The Linux window (the real program), five pictures: at start; with the
# settings area shown by the settings gesture (Ctrl+Shift, left press on
# "Informace", then a right press); started as `shodovac vystup.txt` (the
# file's full path in the box, "Porovnej" enabled); after a file was
# dragged from a drag source and dropped on the window; and started with the
# example matrix assignment and a file, the gesture showing its settings
# (screenshot-assignment.png).
#
# The Windows window (--windows) under Wine, on Wine's virtual desktop (which
# draws Windows' own frames), three pictures, each the window's rectangle: at
# start (screenshot-windows-start.png), with the settings area shown by the
# settings gesture (screenshot-windows-settings.png), and, the settings hidden
# again, with the Information box of a run on a file holding "12 -8"
# (screenshot-windows-verdict.png); then, started again with the example
# matrix assignment and a file, the title naming it and the gesture showing its
# settings (screenshot-windows-assignment.png): a fixed desktop size, a fixed file path, a
# caret that does not blink, the pointer off the pictures, and the program's
# clock held at one moment by faketime (the log's time stamp). The user is
# Czech. The window's sizes come from form/'s table (shodovac-form-json.exe).
# The assignment is examples/matice/matice.shodovac of the source tree.
#
# Usage: tools/screenshots.sh [path/to/shodovac]   (default build-release/app/shodovac,
#        which tools/start.sh builds)
#        tools/screenshots.sh --windows [BUILD_DIR]   (default build-mingw, the cross
#        build, holding window-win32/shodovac.exe and form/shodovac-form-json.exe)
# The Linux window needs Xvfb (Debian xvfb), xdotool and python3, and g++ with
# Qt's headers for the drag source (tools/dragsource.cpp); it installs xdotool
# and a font with Czech letters through apt-get when they are missing and it
# runs as root. The Windows window needs Xvfb, xdotool, x11-utils, faketime and
# Wine (tools/deps.sh screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."

windows=0
if [ "${1:-}" = --windows ]; then
  windows=1
  shift
fi

work=
data=
xvfb_pid=
app_pid=
src_pid=
cleanup() {
  [ -n "$src_pid" ] && kill "$src_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ "$windows" = 0 ] || "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$work" ] || rm -rf "$work"
  [ -z "$data" ] || rm -rf "$data"
}

# The tested file lies in a folder of fixed name DIR, as its path shows in the
# pictures. Only a folder of ours that a run before left behind, with nothing
# else in it, is replaced.
data_folder() {
  if [ -d "$1" ] && [ ! -L "$1" ] && [ -O "$1" ]; then
    rm -f "$1/vystup.txt"
    rmdir "$1" 2>/dev/null || true
  fi
  mkdir -m 700 "$1" || { echo "$1 is in the way: remove it" >&2; exit 1; }
  data=$1
  printf '12 -8\r\n' >"$data/vystup.txt"
}

# -displayfd picks a free display and tells its number; -noreset keeps the
# server as it is when one program ends before the next starts; -fbdir keeps
# the screen in a file that tools/xwd2png.py reads.
start_xvfb() {
  local tries=0
  Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$(cat "$work/display")"
}

# Waits until two dumps GAP seconds apart of the rectangle X Y WIDTH HEIGHT
# agree and, when UNLIKE names a picture, differ from it; then saves the
# rectangle as OUT.
settle() { # out, unlike, x, y, width, height
  local out=$1 unlike=$2
  shift 2
  python3 tools/xwd2png.py "$work/Xvfb_screen0" "$work/a.png" "$@"
  sleep "$gap"
  python3 tools/xwd2png.py "$work/Xvfb_screen0" "$work/b.png" "$@"
  cmp -s "$work/a.png" "$work/b.png" || return 1
  [ -z "$unlike" ] || ! cmp -s "$work/b.png" "$unlike" || return 1
  mv "$work/b.png" "$out"
}

# ------------------------------------------------------------ the Linux window

linux_pictures() {
  local bin=${1:-build-release/app/shodovac}
  [ -x "$bin" ] || { echo "no program at $bin: build it first" >&2; exit 1; }
  bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
  gap=0.2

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

  data_folder /tmp/shodovac-screenshots
  work=$(mktemp -d)
  trap cleanup EXIT INT TERM

  # The drag source: a small Qt program that offers a file as a file manager does.
  c++ -std=c++17 -fPIC -O1 -o "$work/dragsource" tools/dragsource.cpp \
    $(pkg-config --cflags --libs Qt6Widgets)

  start_xvfb
  export QT_QPA_PLATFORM=xcb
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

  # Starts the program with ARGS in the current folder and waits for its window,
  # titled as $title matches; the pointer goes out of the picture.
  title='^Shodovač$'
  start_app() {
    "$bin" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wid=$(xdotool search --sync --onlyvisible --name "$title" | head -n 1)
    xdotool mousemove 0 0
  }
  # Ends the program and waits until its window is gone.
  stop_app() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    while xdotool search --onlyvisible --name "$title" >/dev/null; do sleep 0.1; done
  }
  # Geometry of the window: X Y WIDTH HEIGHT.
  window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "$X $Y $WIDTH $HEIGHT"
  }
  # Waits until the window is HEIGHT pixels high and settled (unlike UNLIKE, if
  # given), then saves the window's rectangle.
  grab() {
    local out=$1 want=$2 unlike=${3:-} tries=0
    while :; do
      set -- $(window_geometry)
      [ "$4" -eq "$want" ] && settle "$out" "$unlike" "$@" && break
      tries=$((tries + 1))
      [ $tries -le 50 ] || { echo "the window did not settle at height $want" >&2; exit 1; }
      sleep 0.2
    done
    echo "saved $out ($3 x $4)"
  }

  start_app

  mkdir -p docs
  grab docs/screenshot-start.png 294

  # The settings gesture on the label "Informace" (at 8, 56 in the window).
  gesture() {
    set -- $(window_geometry)
    xdotool mousemove "$(($1 + 20))" "$(($2 + 62))"
    xdotool keydown ctrl+shift mousedown 1 mousedown 3 mouseup 3 mouseup 1 keyup ctrl+shift
    xdotool mousemove 0 0
    # The press made the window active, and the caret blinking in the file box would
    # make the picture differ from run to run: the focus goes to the root window, and
    # the window looks as it did at start.
    xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
  }
  gesture
  grab docs/screenshot-settings.png 420
  stop_app

  # Started with a file named relative to the current folder: its full path is
  # chosen as if confirmed in the file dialog.
  cd "$data"
  start_app vystup.txt
  cd "$OLDPWD"
  grab docs/screenshot-file.png 294 docs/screenshot-start.png
  stop_app

  # A drag and drop: the drag source stands just above the window; a press on it
  # starts the drag, the pointer moves onto the log and lets go there.
  start_app
  "$work/dragsource" "$data/vystup.txt" >"$work/drag.log" 2>&1 &
  src_pid=$!
  local sid top height tries step
  sid=$(xdotool search --sync --onlyvisible --name '^dragsource$' | head -n 1)
  set -- $(window_geometry)
  xdotool windowsize "$sid" "$3" 54 windowmove "$sid" "$1" "$(($2 - 54))"
  set -- $(window_geometry)
  top=$(($2 - 54)) height=$(($4 + 54))
  tries=0
  until settle "$work/before.png" "" "$1" "$top" "$3" "$height"; do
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
  until grep -q '^copy$' "$work/drag.log"; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "the drop was not taken: $(cat "$work/drag.log")" >&2; exit 1; }
    sleep 0.1
  done
  xdotool mousemove 0 0
  tries=0
  until settle docs/screenshot-drop.png "$work/before.png" "$1" "$top" "$3" "$height"; do
    tries=$((tries + 1))
    [ $tries -le 50 ] || { echo "the window did not change after the drop" >&2; exit 1; }
    sleep 0.2
  done
  echo "saved docs/screenshot-drop.png ($3 x $height)"
  kill "$src_pid"
  wait "$src_pid" 2>/dev/null || true
  src_pid=
  stop_app

  # Started with the example assignment and a file, its settings shown.
  title='^Shodovač – Úloha 7: matice$'
  cd "$data"
  start_app --assignment "$OLDPWD/examples/matice/matice.shodovac" vystup.txt
  cd "$OLDPWD"
  gesture
  grab docs/screenshot-assignment.png 420 docs/screenshot-settings.png
  stop_app
}

# ------------------------------------------------------------ the Windows window

windows_pictures() {
  local build=${1:-build-mingw}
  local exe=$build/window-win32/shodovac.exe
  [ -f "$exe" ] || { echo "no program at $exe: cross-build it first" >&2; exit 1; }
  exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
  gap=0.3
  export SHODOVAC_WINEPREFIX=$(cd "$build" && pwd)/wineprefix-window
  export WINEPREFIX=$SHODOVAC_WINEPREFIX
  export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
  # A Czech user, as the window's users are: Windows' Central European fonts
  # (MS Sans Serif's own among them), the Czech date and the dialogs' titles.
  export SHODOVAC_WINE_LANG=cs_CZ.UTF-8
  local -r open_title=Otevřít desk_w=800 desk_h=600 moment='2026-12-16 05:07:03'

  # poll, shown, geometry, form_sizes.
  . tools/wine-x11.sh
  wine() { tools/wine-run.sh "$@"; }
  # The window's sizes, from form/'s table; before any display is named.
  form_sizes "$build" || { echo "no sizes from $build/form/shodovac-form-json.exe" >&2; exit 1; }

  data_folder /tmp/shodovac-screenshots-windows
  work=$(mktemp -d)
  trap cleanup EXIT
  trap 'exit 130' INT TERM

  start_xvfb
  export SHODOVAC_WINE_DISPLAY=$DISPLAY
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
  local win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  local left=$(((win_w - client_w) / 2))
  local top=$((win_h - client_h - left))
  # The pointer to client point X Y; off the desktop when parked.
  at() { xdotool mousemove $((win_x + left + $1)) $((win_y + top + $2)); }
  park() { xdotool mousemove 1020 760; }

  # Saves the window's rectangle as OUT once it is HEIGHT high and settled
  # (unlike UNLIKE, if given).
  grab() { # out, window height, [unlike]
    local out=$1 height=$2 unlike=${3:-}
    poll 50 eval 'geometry "$main"; [ "$HEIGHT" -eq "$height" ] &&
      settle "$out" "$unlike" "$X" "$Y" "$WIDTH" "$HEIGHT"' ||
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
  grab docs/screenshot-windows-settings.png $((win_h + shown_h - client_h))
  gesture
  poll 50 eval 'geometry "$main"; [ "$HEIGHT" -eq $((win_h + hidden_h - client_h)) ]' ||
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
  grab docs/screenshot-windows-verdict.png $((win_h + hidden_h - client_h)) \
    docs/screenshot-windows-start.png

  # The box closed, "Konec"; then started with the example assignment and the
  # file, its settings shown by the gesture.
  xdotool key Return
  poll 100 eval '[ -z "$(shown Information)" ]' || { echo "the Information box stayed" >&2; exit 1; }
  at 576 276
  xdotool click 1
  poll 100 eval '! kill -0 "$app_pid" 2>/dev/null' || { echo "the program did not end" >&2; exit 1; }
  wait "$app_pid" || true
  local assignment
  assignment="Z:$(pwd | sed 's|/|\\|g')\\examples\\matice\\matice.shodovac"
  FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 faketime -f "$moment" tools/wine-run.sh "$exe" \
    --assignment "$assignment" "Z:${data//\//\\}\\vystup.txt" >"$work/app.log" 2>&1 &
  app_pid=$!
  poll 300 eval 'main=$(shown "Shodovač – Úloha 7: matice" | head -n 1); [ -n "$main" ]' ||
    { echo "no window named after the assignment appeared" >&2; exit 1; }
  gesture
  grab docs/screenshot-windows-assignment.png $((win_h + shown_h - client_h)) \
    docs/screenshot-windows-settings.png
}

wineserver=/usr/lib/wine/wineserver
if [ "$windows" = 1 ]; then
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  windows_pictures "$@"
else
  linux_pictures "$@"
fi
