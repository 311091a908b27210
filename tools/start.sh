#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds and starts the window; with --web, builds the
# page and serves it on 127.0.0.1 (SHODOVAC_WEB_PORT, 8028 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# Messages and file names in UTF-8, whatever the caller's environment holds.
export LANG=${LANG:-C.UTF-8}

# --web: the page, built and served on this machine only; its address is printed.
if [ "${1:-}" = --web ]; then
  tools/deps.sh web
  tools/build-web.sh >/dev/null
  site=$(tools/build-web-page.sh)
  port=${SHODOVAC_WEB_PORT:-8028}
  echo "The page: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
tools/deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSHODOVAC_BUILD_TESTS=OFF -DSHODOVAC_BUILD_BENCH=OFF >/dev/null
# SHODOVAC_JOBS: the parallel jobs of the build, as tools/build-windows.sh reads it.
cmake --build build-release -j"${SHODOVAC_JOBS:-$(nproc)}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
No display: the window needs a desktop session (X11 or Wayland).
  - On a desktop, run this command from a terminal inside it.
  - Over SSH, use `ssh -X` so that DISPLAY is set.
  - Without any display, the command-line tool works the same checks:
      build-release/cli/shodovac-cli check FILE
  - To see the window anyway, serve it to a VNC viewer on port 5900
    (Ctrl+C ends it):
      QT_QPA_PLATFORM=vnc:size=800x600 build-release/app/shodovac
MSG
  exit 1
fi
exec build-release/app/shodovac "$@"
