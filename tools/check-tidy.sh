#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the checks of .clang-tidy over every C++ source that the
# build folder compiles (its compile_commands.json; the build must have run, for
# the sources it generates), and fails on any finding. One clang-tidy version
# gives one verdict on every supported system: clang-tidy-19, which Debian 12
# and 13 both ship (tools/deps.sh installs it).
# Usage: tools/check-tidy.sh BUILD_FOLDER [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=clang-tidy-19
command -v "$tidy" >/dev/null || { echo "$tidy is missing: run tools/deps.sh test" >&2; exit 1; }
build=${1:?usage: tools/check-tidy.sh BUILD_FOLDER [JOBS]}
jobs=${2:-$(nproc)}
db=$build/compile_commands.json
[ -f "$db" ] || { echo "no $db: configure $build with CMake first" >&2; exit 1; }

# The project's own sources that this build compiles (not those it generates).
files=()
while IFS= read -r f; do
  grep -qF "\"file\": \"$PWD/$f\"" "$db" && files+=("$f")
done < <(git ls-files '*.cpp')
[ ${#files[@]} -gt 0 ] || { echo "no sources of $db are in the repository" >&2; exit 1; }

# The build's -Werror is the compiler's concern: clang-tidy's newer front end
# would make a deprecation inside an older libstdc++ an error of ours. Any
# warning left is a finding all the same.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n1 -P"$jobs" "$tidy" -p "$build" --quiet --extra-arg=-Wno-error >"$log" 2>&1 || status=1
if [ $status -ne 0 ] || grep -q 'warning:\|error:' "$log"; then
  grep -v ' warnings\? generated\.$\|^Error while processing\|warnings\? treated as errors' "$log" >&2
  echo "clang-tidy found the faults above (.clang-tidy lists its checks)" >&2
  exit 1
fi
echo "Tidy: ${#files[@]} files have no clang-tidy findings ($tidy)"
