#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keeps the layers of docs/architecture.md true, reading them from its two
# tables: each row names a folder (or a room of compare/) and, in its last
# column, the folders it may include (`run/`, a room `words/`, or a part such
# as `compare/files/`); only a row that names Qt may include Qt, and a row that
# says "no `windows.h`" may not include it. A file's own folder is always
# allowed; folders without a row (tests, fuzzers, benchmarks, tools) may
# include anything.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/architecture.md

declare -A may=() qt=() nowindows=()
table=
while IFS= read -r line; do
  case "$line" in
    '| folder | target | what | may include |') table=layers; continue ;;
    '| room | what | may include |') table=rooms; continue ;;
    '|---'*) continue ;;
    '|'*) ;;
    *) table=; continue ;;
  esac
  [ -n "$table" ] || continue
  first=$(echo "$line" | cut -d'|' -f2)
  last=$(echo "$line" | awk -F'|' '{print $(NF-1)}')
  re='`([^`]*/)`'
  [[ $first =~ $re ]] || continue
  folder=${BASH_REMATCH[1]}
  folder=${folder%/}
  [ "$table" = rooms ] && folder=compare/$folder
  allowed="$folder"
  for inc in $(grep -o '`[^`]*/`' <<<"$last" | tr -d '`'); do
    inc=${inc%/}
    [ "$table" = rooms ] && inc=compare/$inc
    allowed="$allowed $inc"
  done
  may[$folder]=$allowed
  if [[ $last == *"no Qt"* || $last != *Qt* ]]; then qt[$folder]=no; fi
  if [[ $last == *'no `windows.h`'* ]]; then nowindows[$folder]=yes; fi
done <"$doc"
[ ${#may[@]} -gt 0 ] || { echo "no layer tables in $doc"; exit 1; }

status=0
while IFS= read -r file; do
  dir=${file%/*}
  [ "$dir" = "$file" ] && continue
  # The deepest folder with a row: a room of compare/, else the top folder.
  folder=$(echo "$dir" | cut -d/ -f1-2)
  [ -n "${may[$folder]+set}" ] || folder=${dir%%/*}
  [ -n "${may[$folder]+set}" ] || continue
  while IFS= read -r inc; do
    ok=no
    for allowed in ${may[$folder]}; do
      case "$inc" in "$allowed"/*) ok=yes ;; esac
    done
    if [ $ok = no ]; then
      echo "$file includes \"$inc\", which $folder/ may not include ($doc)"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if [ "${qt[$folder]:-}" = no ] &&
    grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "$file includes Qt, which $folder/ must build without ($doc)"
    status=1
  fi
  if [ "${nowindows[$folder]:-}" = yes ] &&
    grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*(<[Ww]indows\.h>|"compare/files/WindowsApi\.h")' "$file"; then
    echo "$file includes windows.h, which $folder/ must build without ($doc)"
    status=1
  fi
done < <(git ls-files '*.cpp' '*.h' '*.inc')
[ $status = 0 ] && echo "layers: every include goes the way $doc allows (${#may[@]} rows)"
exit $status
