#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds a configured build to the package list of tools/deps.sh: every package
# that CMake found outside the compiler must belong to a Debian package that the
# list names, or that one of those pulls in. A package installed by hand on this
# machine but missing from the list would make a fresh machine fail; this names
# it here instead.
#
# What counts as found: each package config file that find_package took (the
# *_DIR entries of the cache), each header under /usr/include that find_file
# took (its *:FILEPATH entry), and each file under /usr that the build links or
# includes (absolute paths in build.ninja), the compiler's own files aside. Files
# that a package's scripts looked for but nothing uses (an optional GLU) do not count.
# Usage: tools/check-packages.sh BUILD_DIR [run|test]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/check-packages.sh BUILD_DIR [run|test]}
set_name=${2:-test}
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "$cache: not a configured build" >&2; exit 2; }

mapfile -t listed < <(tools/deps.sh --list "$set_name")
# The listed packages and everything they depend on, as installed here.
allowed=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
  --no-conflicts --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null |
  sed -n 's/^\([a-z0-9][a-z0-9.+-]*\)\(:[a-z0-9]*\)\?$/\1/p' | sort -u)

# The files to account for, one a line.
found=$(
  # Package config files, from the folders that find_package recorded.
  sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' "$cache" | while read -r dir; do
    [ -d "$dir" ] || continue
    find "$dir" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) | head -n 1
  done
  # Header-only packages' headers, found as files (find_file).
  sed -n 's/^[A-Za-z0-9_]*:FILEPATH=\(\/usr\/include\/.*\)$/\1/p' "$cache"
  # Libraries and headers that the build names by absolute path.
  if [ -f "$build/build.ninja" ]; then
    grep -o '/usr/[A-Za-z0-9_./+-]*' "$build/build.ninja" | sort -u | while read -r f; do
      [ -f "$f" ] || continue
      case "$f" in
        # The compiler's own files, and the CMake scripts that configuring read
        # (a package's scripts are accounted for by its config file above).
        /usr/bin/* | /usr/lib/gcc/* | /usr/lib/llvm-* | /usr/lib/gcc-cross/* | *.cmake) continue ;;
      esac
      echo "$f"
    done
  fi
)

# One dpkg call for every file: its lines read "pkg[:arch][, pkg…]: path".
mapfile -t files < <(printf '%s\n' "$found" | sed '/^$/d' | while read -r f; do realpath "$f"; done | sort -u)
owned=$(dpkg -S "${files[@]}" 2>/dev/null || true)
missing=()
for file in "${files[@]}"; do
  owners=$(printf '%s\n' "$owned" | awk -v f="$file" 'index($0, ": " f) && substr($0, length($0) - length(f) + 1) == f' |
    sed 's/: \/.*$//' | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u)
  if [ -z "$owners" ]; then
    echo "check-packages: $file belongs to no Debian package" >&2
    missing+=("(the owner of $file)")
    continue
  fi
  ok=0
  for o in $owners; do
    grep -qx "$o" <<<"$allowed" && ok=1
  done
  if [ "$ok" = 0 ]; then
    for o in $owners; do
      echo "check-packages: $file comes from $o, which tools/deps.sh does not list" >&2
      missing+=("$o")
    done
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "check-packages: add to tools/deps.sh: $(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')" >&2
  exit 1
fi
echo "Packages: every package that $build found is in tools/deps.sh $set_name"
