#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads back what cmake/WindowsResources.cmake built into each Windows program,
# with icoutils' wrestool: the icon group 1 with every size of the .ico, the
# version resource's strings as UTF-16 (the product name with its č), and the
# manifest: DPI awareness and visual styles for the window, no UTF-8 code page
# anywhere. Usage: tools/check-resources.sh VERSION FILE.exe...
set -euo pipefail
version=${1:?usage: tools/check-resources.sh VERSION FILE.exe...}
shift
bad=0
fail() { echo "  $*" >&2; bad=1; }
for exe in "$@"; do
  name=$(basename "$exe" .exe)
  echo "$exe:"
  list=$(wrestool -l "$exe")
  grep -q -- '--type=14 --name=1 ' <<<"$list" || fail "no icon group 1"
  icons=$(grep -c -- '--type=3 ' <<<"$list" || true)
  [ "$icons" = 7 ] || fail "$icons icon images, not 7 (16 to 256 px)"
  # The strings of the version resource, parsed as Windows lays them out.
  strings=$(wrestool -x --raw -t16 -n1 "$exe" | python3 -c '
import struct, sys

def walk(data, at, end, path):
    while at + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        if length == 0:
            break
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        if kind == 1 and path[-2:-1] == ["StringFileInfo"]:
            value = data[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
            print(f"{key}={value}")
        children = value_at + (value_length * (2 if kind == 1 else 1))
        walk(data, (children + 3) & ~3, at + length, path + [key])
        at = (at + length + 3) & ~3

data = sys.stdin.buffer.read()
walk(data, 0, len(data), [])
')
  sed 's/^/  /' <<<"$strings"
  for want in "ProductName=Shodovač" "FileVersion=$version" "ProductVersion=$version" \
              "OriginalFilename=$name.exe" "InternalName=$name"; do
    grep -qxF "$want" <<<"$strings" || fail "version resource lacks $want"
  done
  grep -q '^FileDescription=Shodovač – .' <<<"$strings" || fail "no file description"
  manifest=$(wrestool -x --raw -t24 -n1 "$exe")
  grep -q 'level="asInvoker"' <<<"$manifest" || fail "manifest does not run asInvoker"
  grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifest" ||
    fail "manifest does not name Windows 10/11"
  if grep -q "<activeCodePage" <<<"$manifest"; then fail "manifest sets activeCodePage"; fi
  if [ "$name" = shodovac ]; then
    grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor<' <<<"$manifest" ||
      fail "window manifest lacks dpiAwareness PerMonitorV2, PerMonitor"
    grep -q '<dpiAware[^>]*>true/pm<' <<<"$manifest" || fail "window manifest lacks dpiAware true/pm"
    grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
      fail "window manifest lacks Common Controls 6"
  fi
done
exit $bad
