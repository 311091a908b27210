#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds and runs every test:
#   0. the sources follow .clang-format;
#   1. clang with AddressSanitizer and UndefinedBehaviorSanitizer: the core,
#      verification-run and command-line tests, and each fuzzer for a short
#      bounded time (the window is built too, for clang's warnings); then
#      clang-tidy over that build's sources, with no finding (.clang-tidy);
#   2. mingw-w64 for Windows: tools/build-windows.sh builds the three programs
#      for 64- and 32-bit Windows in Release, checks their imports and
#      resources, makes the installers and zips;
#   3. Windows x64, then x86, under Wine: the core's, form's and time stamp's tests (the
#      time stamp in an English and a Czech locale) are added to that build and
#      run, the judge (a match, a wrong answer, a tolerance) and the command
#      line's cases (as the Linux program answers them) too (a prefix of their
#      own in the build folder, no display); then the window driven with xdotool
#      on an Xvfb of its own (another prefix), for an English and a Czech user;
#      then the installer installed and uninstalled silently; x86 in a 32-bit
#      prefix, where the kernel runs 32-bit programs (tools/runs-i386.sh), else
#      it says so and goes on;
#   4. the page: the engine in WebAssembly (emscripten), the core's and the
#      run's tests and the 80-bit backend's bits against x87 in Node, then the
#      page in Debian's Chromium through playwright-core;
#   5. g++: the whole project, window tests included (offscreen, no display,
#      then once more on X11: Qt's xcb platform on an Xvfb of their own),
#      shodovac-judge against the peers' verdicts for 60 s (shodovac-difffuzz,
#      when ../shared/peers exists), then the core's tests again under valgrind.
# Every build treats warnings as errors. Each stage's time is printed after it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests make non-ASCII file names (Wine among them): a UTF-8 locale of our
# own, whatever the caller's environment holds. C.UTF-8 is built into glibc.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tools/deps.sh test
jobs=$(nproc)

stage_name=
stage() {
  [ -z "$stage_name" ] || echo "   ($stage_name: $((SECONDS - stage_start)) s)"
  stage_name=$1
  stage_start=$SECONDS
  [ -z "$1" ] || echo "== $1"
}

stage "format"
tools/check-format.sh

stage "layers"
tools/check-layers.sh

stage "clang, AddressSanitizer + UndefinedBehaviorSanitizer, fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-ci-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHODOVAC_WERROR=ON -DSHODOVAC_SANITIZE=ON -DSHODOVAC_FUZZ=ON -DSHODOVAC_BUILD_BENCH=OFF >/dev/null
tools/check-packages.sh build-ci-asan test
cmake --build build-ci-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-ci-asan --output-on-failure -j"$jobs" -L 'core|cli|run|judge|fuzz'

# After that build, whose compile database and generated sources clang-tidy reads.
stage "clang-tidy"
tools/check-tidy.sh build-ci-asan "$jobs"

stage "Windows: both architectures in Release, checked, packaged"
SHODOVAC_JOBS=$jobs tools/build-windows.sh build-ci-windows

# The Windows tests of one architecture (x64 or x86) under Wine, in a prefix of
# that architecture: the tests join the Release build of the programs above, so
# that what is tested is what is shipped; only the tests are compiled anew.
windows_tests() {
  local arch=$1 win=build-ci-windows/$1
  case $arch in
    x64) export SHODOVAC_WINEARCH=win64 ;;
    x86) export SHODOVAC_WINEARCH=win32 ;;
  esac
  cmake -S . -B "$win" -DSHODOVAC_BUILD_TESTS=ON -DSHODOVAC_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
  cmake --build "$win" -j"$jobs"
  # One run of the whole program: a Wine start per test would take a minute.
  SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix" tools/wine-run.sh \
    "$win"/tests/core_tests.exe
  SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix" tools/wine-run.sh \
    "$win"/tests/form_tests.exe
  # The time stamp's rule, and the stamp in Windows' own regional settings of an
  # English and then of a Czech user.
  SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix" tools/wine-run.sh \
    "$win"/tests/regional_tests.exe
  SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix" SHODOVAC_WINE_LANG=cs_CZ.UTF-8 \
    SHODOVAC_EXPECT_LOCALE=cs-CZ tools/wine-run.sh "$win"/tests/regional_tests.exe \
    --gtest_filter='TimeStampWindows.*'
  # The judge as a testlib invoker or a validator would run it on Windows.
  (
    export SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix"
    judge=$PWD/$win/judge/shodovac-judge.exe
    wine=$PWD/tools/wine-run.sh
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
    mkdir feedback
    printf '' >input
    printf '1.5 2\n' >answer
    printf '1.5\r\n2\r\n' >match
    printf '1.5 3\n' >wrong
    printf '1.5000001 2\n' >near
    expect() { # status command...
      local want=$1 got=0
      shift
      "$@" >/dev/null 2>&1 || got=$?
      [ "$got" = "$want" ] || { echo "shodovac-judge.exe ($arch) ${*:3}: status $got, not $want" >&2; exit 1; }
    }
    expect 42 "$wine" "$judge" validate input answer feedback <match
    expect 43 "$wine" "$judge" validate input answer feedback <wrong
    grep -q 'line 1 of the output has "3"' feedback/judgemessage.txt
    expect 0 "$wine" "$judge" testlib input near answer result --abs-tol 1e-6
    expect 1 "$wine" "$judge" testlib input wrong answer result
    echo "shodovac-judge.exe ($arch): a match, a wrong answer and a tolerance judged under Wine"
  )
  # shodovac-cli.exe on the command line's cases, each as the Linux program
  # (of the sanitizers' build above) answers it.
  SHODOVAC_WINEPREFIX="$PWD/$win/wineprefix" tools/wine-cli-cases.py \
    build-ci-asan/cli/shodovac-cli "$win"/cli/shodovac-cli.exe
  # The window as a person uses it, on Wine's virtual desktop: an English user,
  # then a Czech one (the load line's date and time in the Czech format).
  tests/windows/window.sh "$win"/window-win32/shodovac.exe
  SHODOVAC_WINE_LANG=cs_CZ.UTF-8 tests/windows/window.sh "$win"/window-win32/shodovac.exe
  # The installer, silently: per user, with PATH, per machine; then gone.
  tools/test-installer.sh build-ci-windows "$arch"
  unset SHODOVAC_WINEARCH
}

stage "Windows x64 under Wine: the shipped programs, the core's, form's and time stamp's tests, the window, the installer"
windows_tests x64
# 32-bit Windows programs need a kernel that runs 32-bit programs, for 32-bit Wine.
if tools/runs-i386.sh; then
  stage "Windows x86 under Wine (a 32-bit prefix): the same tests"
  windows_tests x86
else
  stage "Windows x86: not run, this machine's kernel does not run 32-bit programs"
fi

stage "the page: the engine in WebAssembly in Node, the page in Chromium"
SHODOVAC_JOBS=$jobs tools/build-web.sh build-web
tools/check-packages.sh build-web test
tools/test-web.sh build-web
tools/test-web-page.sh

stage "g++, every test"
CC=gcc CXX=g++ cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHODOVAC_WERROR=ON >/dev/null
tools/check-packages.sh build-ci test
cmake --build build-ci -j"$jobs"
ctest --test-dir build-ci --output-on-failure -j"$jobs" -LE difffuzz
stage "the Qt window's tests on X11 (an Xvfb of their own)"
tests/gui/x11.sh build-ci/tests/gui_tests

stage "shodovac-judge side by side with the default validator, wcmp and rcmp* (60 s)"
if [ -x build-ci/difffuzz/shodovac-difffuzz ]; then
  ctest --test-dir build-ci --output-on-failure -L difffuzz
else
  echo "no ../shared/peers: the differential fuzzer is not built, so it is skipped"
fi

stage "valgrind: the core's tests"
# The sanitizers do not see reads made by vector loads; valgrind does. It
# computes long double in 64 bits, so the tests that need 80 are left out, and
# so are the huge tokens, which show bounded memory, not bounded reads, and
# would take most of the time.
timeout 2400 valgrind -q --error-exitcode=99 build-ci/tests/core_tests --gtest_brief=1 \
  --gtest_filter='-StrToExtended.*:ExtendedBackends.*:ExtendedWithin.*:TNumberStream.*:*Overflow*:*Huge*'
stage ""
echo "== every test passed in $SECONDS s"
