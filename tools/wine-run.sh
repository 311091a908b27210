#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, as the cross build's tests need: a private
# prefix (made on first use, about ten seconds), no display unless one is named
# in SHODOVAC_WINE_DISPLAY (the window's tests start an X server of their own),
# no debug output unless SHODOVAC_WINEDEBUG names channels (the window's tests
# read the texts set on windows from +win), no installer prompts for Mono or
# Gecko, and no menu entries on the host for the shortcuts an installer makes.
# Usage: [SHODOVAC_WINE_LANG=cs_CZ.UTF-8] [SHODOVAC_WINE_DISPLAY=:N] [SHODOVAC_WINEARCH=win32]
#          tools/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
export WINEDEBUG=${SHODOVAC_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export DISPLAY=${SHODOVAC_WINE_DISPLAY:-}
# Non-ASCII file names need a UTF-8 locale, whatever the caller has. Wine takes
# the Windows user's locale (and so its regional settings) from it: a test of
# another one names it in SHODOVAC_WINE_LANG (cs_CZ.UTF-8 gives Czech).
lang=${SHODOVAC_WINE_LANG:-C.UTF-8}
export LANG=$lang LC_ALL=$lang
# A 32-bit program (SHODOVAC_WINEARCH=win32) runs in a 32-bit prefix of its own
# (WINEARCH is read when the prefix is made), with the 32-bit loader of wine32:i386.
cache=${XDG_CACHE_HOME:-$HOME/.cache}
case ${SHODOVAC_WINEARCH:-win64} in
  win64)
    export WINEPREFIX="${SHODOVAC_WINEPREFIX:-$cache/shodovac-wine}"
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
    ;;
  win32)
    export WINEPREFIX="${SHODOVAC_WINEPREFIX:-$cache/shodovac-wine32}" WINEARCH=win32
    wine=/usr/lib/wine/wine
    [ -x "$wine" ] || wine=$(command -v wine)
    ;;
  *) echo "wine-run.sh: SHODOVAC_WINEARCH is win64 or win32, not $SHODOVAC_WINEARCH" >&2; exit 2 ;;
esac
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # One maker at a time when ctest starts several tests at once.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      # Debian's Wine does not find its own fonts (MS Sans Serif, Courier, the
      # Marlett of the title bar's buttons) until they are in the prefix.
      if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
        cp -L /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
      fi
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
