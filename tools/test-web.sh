#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the WebAssembly build's tests in Node (tools/build-web.sh builds them):
# the core's tests (the model-based ones of tests/model/ and the 80-bit oracles
# among them, over the integer backend), the run's, the time-stamp rule's and
# the page engine's, worker.js and its stream reader; the file-layer tests that
# do not apply in emscripten skip and say why. Then the integer backend in WebAssembly against x87: the digests
# of one random stream of operations, conversions and tolerance comparisons,
# computed natively over long double and in Node over the integer backend, must
# be equal line for line; SHODOVAC_SOFT80_COUNT sets how many (default 3000000).
# Usage: tools/test-web.sh [OUT]    (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
count=${SHODOVAC_SOFT80_COUNT:-3000000}
# emscripten 3.1.6's output loads in Node 20 only without Node's own fetch. A
# program that hangs fails after 15 minutes rather than holding CI.
node=(timeout 900 node --no-experimental-fetch)

status=0
for test in core_tests run_tests regional_tests web_engine_tests; do
  echo "== $test (Node)"
  if ! "${node[@]}" "$out/engine/tests/$test.js" --gtest_brief=1; then
    echo "FAILED: $test" >&2
    status=1
  fi
done

echo "== worker.js as a page posts to it (Node, a worker's globals stood in for)"
if ! TZ=UTC "${node[@]}" web/engine/tests/worker-test.js "$out/web/engine" >"$out/worker-test.tap" 2>&1; then
  cat "$out/worker-test.tap" >&2
  echo "FAILED: worker-test.js" >&2
  status=1
fi
grep -E '^# (pass|fail)' "$out/worker-test.tap"

echo "== piece-reader.js, the worker's stream reader, on streams of every shape (Node)"
if ! node web/engine/tests/piece-reader-test.js "$out/web/engine" >"$out/piece-reader-test.tap" 2>&1; then
  cat "$out/piece-reader-test.tap" >&2
  echo "FAILED: piece-reader-test.js" >&2
  status=1
fi
grep -E '^# (pass|fail)' "$out/piece-reader-test.tap"

echo "== the integer backend in WebAssembly against x87: $count results"
native="$out/soft80-digest-x87"
c++ -std=c++20 -O2 -I. -DSHODOVAC_HAVE_LONG_DOUBLE_BACKEND=1 \
  web/engine/tests/Soft80DigestX87.cpp compare/extended/ExtendedLongDouble.cpp -o "$native"
"$native" "$count" >"$out/soft80-x87.txt"
"${node[@]}" "$out/engine/tests/soft80_digest.js" "$count" >"$out/soft80-wasm.txt"
if diff "$out/soft80-x87.txt" "$out/soft80-wasm.txt" >/dev/null; then
  echo "same bits: $(tail -1 "$out/soft80-wasm.txt")"
else
  echo "FAILED: the integer backend differs from x87 (first differing block):" >&2
  diff "$out/soft80-x87.txt" "$out/soft80-wasm.txt" | head -3 >&2
  echo "  find the result: PROGRAM COUNT 28 trace, on both sides" >&2
  status=1
fi
exit $status
