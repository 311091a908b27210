#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every hand-written C++ source follows .clang-format; the
# generated tables (PowersOfTen.inc, PowersOfTenBits.inc, CodePage1250.inc) are left as written.
# One clang-format version gives one verdict on every supported system:
# clang-format-19, which Debian 12 and 13 both ship (tools/deps.sh installs it).
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-19
command -v "$format" >/dev/null || { echo "$format is missing: run tools/deps.sh test" >&2; exit 1; }

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc' |
  grep -v -e '^compare/extended/PowersOfTen\.inc$' -e '^compare/extended/PowersOfTenBits\.inc$' -e '^compare/text/CodePage1250\.inc$')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  "$format" "$f" | cmp -s - "$f" || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "These files differ from .clang-format (tools/check-format.sh --fix mends them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "Format: ${#files[@]} files follow .clang-format ($format)"
