#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keeps the layers of docs/architecture.md true: which folders (and which rooms
# of compare/) may include which, and where Qt may be included. A file's own
# folder is always allowed; tests, fuzzers, benchmarks and tools may include
# anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders its project includes may come from
declare -A may=(
  [compare/bytes]="compare/bytes"
  [compare/files]="compare/files"
  [compare/text]="compare/text"
  [compare/extended]="compare/extended"
  [compare/pieces]="compare/pieces compare/bytes"
  [compare/words]="compare/words compare/bytes compare/files compare/pieces"
  [compare/check]="compare/check compare/words compare/bytes compare/files compare/extended compare/pieces compare/text"
  [compare/judging]="compare/judging compare/words compare/bytes compare/files compare/pieces compare/check"
  [run]="run compare"
  [judge]="judge run compare"
  [regional]="regional compare"
  [form]="form run compare"
  [window-qt]="window-qt form run compare regional"
  [window-win32]="window-win32 form run compare regional"
  [app]="app window-qt form"
  [cli]="cli run judge compare regional"
)
# Folders that must build without Qt (the Windows cross build and the static judge).
noqt="compare run form judge"
# Folders that must know no platform's window API either: both windows build on them.
nowindows="form"

status=0
# forbid ROOTS PATTERN WHAT: $file, when under one of ROOTS, includes nothing PATTERN matches.
forbid() {
  local root
  for root in $1; do
    case "$file" in
      "$root"/*)
        if grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*($2)" "$file"; then
          echo "$file includes $3, which $root/ must build without"
          status=1
        fi ;;
    esac
  done
}

while IFS= read -r file; do
  dir=${file%/*}
  case "$dir" in
    compare/*) folder=$(echo "$dir" | cut -d/ -f1-2) ;;
    *) folder=${dir%%/*} ;;
  esac
  [ -n "${may[$folder]+set}" ] || continue
  while IFS= read -r inc; do
    ok=no
    for allowed in ${may[$folder]}; do
      case "$inc" in "$allowed"/*) ok=yes ;; esac
    done
    if [ $ok = no ]; then
      echo "$file includes \"$inc\", which $folder/ may not include"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  forbid "$noqt" '<Q' "Qt"
  forbid "$nowindows" '<[Ww]indows\.h>|"compare/files/WindowsApi\.h"' "windows.h"
done < <(git ls-files '*.cpp' '*.h' '*.inc')
[ $status = 0 ] && echo "layers: every include goes the allowed way"
exit $status
