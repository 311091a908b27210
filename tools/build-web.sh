#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the engine in WebAssembly with Debian's emscripten (3.1.6 on Debian 12):
# web/CMakeLists.txt, a project of its own that the native build never enters,
# gives compare/, run/, form/'s report walk and regional/'s time-stamp rule,
# the page's engine (OUT/web/engine: engine.js, engine.wasm, worker.js,
# regional.js, node-check.js) and the tests as Node programs (OUT/engine/tests).
# Usage: tools/build-web.sh [OUT]    (default build-web)
# Needs: emscripten, nodejs, libfast-float-dev, nlohmann-json3-dev, googletest.
# SHODOVAC_JOBS sets the parallel jobs (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=${SHODOVAC_JOBS:-$(nproc)}

missing=()
for tool in emcc em++ emcmake node; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-web.sh: missing ${missing[*]}: sudo apt-get install emscripten nodejs" >&2
  exit 1
fi
# emcc runs its JavaScript optimiser under Node with Debian's acorn, which Node
# finds only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S web -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHODOVAC_WERROR=ON >/dev/null
cmake --build "$out" -j"$jobs"
echo "== The page's engine, in $out/web/engine:"
for f in "$out"/web/engine/*; do
  printf '  %10s bytes  %s\n' "$(stat -c %s "$f")" "$f"
done
