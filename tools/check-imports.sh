#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the Windows programs to Windows' own DLLs: each .exe given (or found
# under the folders given) is read with mingw-w64's objdump, its imported DLLs
# are listed, and any DLL outside the allowlist below fails the check. A DLL of
# the compiler's runtime (libstdc++-6, libgcc_s_*, libwinpthread-1) would mean
# the static link broke and the program would not start on a clean Windows.
# Usage: tools/check-imports.sh FILE.exe|FOLDER...
set -euo pipefail

# Windows' own DLLs, upper case: present on every Windows from 7 on.
allowed='^(KERNEL32|USER32|GDI32|COMDLG32|COMCTL32|SHELL32|SHLWAPI|ADVAPI32|OLE32|OLEAUT32|UXTHEME|DWMAPI|SHCORE|VERSION|WS2_32|BCRYPT|MSVCRT|UCRTBASE|API-MS-WIN-CRT-[A-Z0-9-]+|API-MS-WIN-CORE-[A-Z0-9-]+)\.DLL$'

[ $# -gt 0 ] || { echo "usage: $0 FILE.exe|FOLDER..." >&2; exit 2; }
mapfile -t files < <(find "$@" -type f -iname '*.exe' | sort)
[ ${#files[@]} -gt 0 ] || { echo "check-imports: no .exe in $*" >&2; exit 1; }

bad=0
for exe in "${files[@]}"; do
  format=$(x86_64-w64-mingw32-objdump -f "$exe" | sed -n 's/.*file format \(.*\)/\1/p')
  case "$format" in
    pei-x86-64) objdump=x86_64-w64-mingw32-objdump ;;
    pei-i386) objdump=i686-w64-mingw32-objdump ;;
    *) echo "$exe: not a Windows program ($format)" >&2; bad=1; continue ;;
  esac
  mapfile -t dlls < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "$exe ($format): ${dlls[*]}"
  for dll in "${dlls[@]}"; do
    if ! grep -Eq "$allowed" <<<"${dll^^}"; then
      echo "  $dll is not one of Windows' own DLLs" >&2
      bad=1
    fi
  done
done
exit $bad
