#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in Debian's Chromium (web/tests/page.test.js, and
# assignment.test.js for assignments and the teacher's page), on the
# engine in WebAssembly (built by tools/build-web.sh) or, with --stand-in, on
# the tests' stand-in engine. Needs chromium and npm (playwright-core from the vendored
# lock), and for the engine emscripten.
# Usage: tools/test-web-page.sh [--stand-in] [--screenshot]
#   --screenshot  also writes docs/screenshot-web.png
set -euo pipefail
cd "$(dirname "$0")/.."
engine=()
shot=()
for arg in "$@"; do
  case "$arg" in
    --stand-in) engine=(--engine web/tests/stand-in) ;;
    --screenshot) shot=("$PWD/docs/screenshot-web.png") ;;
    *) echo "usage: $0 [--stand-in] [--screenshot]" >&2; exit 2 ;;
  esac
done
[ ${#engine[@]} -gt 0 ] || tools/build-web.sh >/dev/null
site=$(tools/build-web-page.sh "${engine[@]}")
# playwright-core comes from its registry tarball kept in web/tests/vendor/
# (the lock holds its digest), so that no registry need be reachable.
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
cd web/tests
status=0
node page.test.js "../../$site" "${shot[@]}" || status=1
# Assignments, by URL, dropped and made on the teacher's page (skipped on the stand-in).
node assignment.test.js "../../$site" || status=1
# A 1 GiB file read flat: the engine's own reading, which the stand-in has not.
[ ${#engine[@]} -gt 0 ] || node memory.test.js "../../$site" || status=1
exit $status
