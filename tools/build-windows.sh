#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what Windows users get, for 64-bit (x64) and 32-bit (x86) Windows:
# the programs in Release (no tests), checked to import only Windows' own DLLs
# and to carry their icon, version and manifest; then per architecture the
# installer and the portable zip, all into one folder.
# Usage: tools/build-windows.sh [OUT]    (default build-windows; files in OUT/dist)
# ccache when present; SHODOVAC_JOBS sets the parallel jobs (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
jobs=${SHODOVAC_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
dist="$out/dist"
rm -rf "$dist"
mkdir -p "$dist"

version=
for arch in x64 x86; do
  case $arch in
    x64) toolchain=cmake/mingw-w64.cmake ;;
    x86) toolchain=cmake/mingw-w64-i686.cmake ;;
  esac
  build="$out/$arch"
  echo "== Windows $arch: $build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DSHODOVAC_WERROR=ON -DSHODOVAC_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
  # The programs and what ships them: nothing else of the build.
  cmake --build "$build" -j"$jobs" --target windows_zip windows_installer
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  stage=$(find "$build/package" -mindepth 1 -maxdepth 1 -type d)
  tools/check-imports.sh "$stage"
  tools/check-resources.sh "$version" $(find "$stage" -name '*.exe' | sort)
  cp "$build/dist/"* "$dist/"
  echo "Programs ($arch):"
  find "$stage" -name '*.exe' -printf '  %10s bytes  %P\n' | sort -k3
done

echo "== Shodovač $version for Windows, in $dist:"
for f in "$dist"/*; do
  printf '  %10s bytes  %s\n' "$(stat -c %s "$f")" "$f"
done
