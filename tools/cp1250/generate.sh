#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rewrites compare/text/CodePage1250.inc from Windows' own code-page 1250 conversion:
# cross-compiles gen_cp1250.cpp with mingw-w64 and runs it under Wine, in a private
# Wine prefix that is removed afterwards. Installs g++-mingw-w64-x86-64 and wine64
# when run as root. See docs/codepage.md.
set -euo pipefail
cd "$(dirname "$0")/../.."

wanted=(g++-mingw-w64-x86-64 wine64)
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Install these Debian packages first: sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

work=$(mktemp -d /tmp/shodovac-cp1250.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  # Only this prefix's wineserver, then the prefix itself.
  if [ -d "$WINEPREFIX" ]; then
    "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

x86_64-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Wpedantic -Wshadow -Werror -static \
  -o "$work/gen_cp1250.exe" tools/cp1250/gen_cp1250.cpp
echo "Running the generator under $("$wine" --version) (the first start makes the prefix)..."
"$wine" "$work/gen_cp1250.exe" >"$work/CodePage1250.inc"
mv "$work/CodePage1250.inc" compare/text/CodePage1250.inc
git --no-pager diff --stat -- compare/text/CodePage1250.inc 2>/dev/null || true
echo "Wrote compare/text/CodePage1250.inc"
