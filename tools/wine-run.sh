#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, as the cross build's tests need: a private
# prefix (made on first use, about ten seconds), no display, no debug output,
# no installer prompts for Mono or Gecko, and no menu entries on the host for
# the shortcuts an installer makes.
# Usage: [SHODOVAC_WINE_LANG=cs_CZ.UTF-8] tools/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
export WINEPREFIX="${SHODOVAC_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/shodovac-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=
# Non-ASCII file names need a UTF-8 locale, whatever the caller has. Wine takes
# the Windows user's locale (and so its regional settings) from it: a test of
# another one names it in SHODOVAC_WINE_LANG (cs_CZ.UTF-8 gives Czech).
lang=${SHODOVAC_WINE_LANG:-C.UTF-8}
export LANG=$lang LC_ALL=$lang
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # One maker at a time when ctest starts several tests at once.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1 || true
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
