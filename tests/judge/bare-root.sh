#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs shodovac-judge where judging systems run checkers: in a root that holds
# nothing but the program (and, for a dynamically linked build, the C and C++
# runtime libraries that it names) and the test's files. No Qt, no ICU, no
# MPFR can be found there. The root is entered with chroot when run as root
# (CI), else with unshare --map-root-user --root. If neither works, the test
# fails and says why: it never passes without having run.
# Usage: bare-root.sh SHODOVAC_JUDGE static|dynamic
set -euo pipefail
judge=$1 linking=$2

fail() { echo "FAIL: $*"; exit 1; }
command -v readelf >/dev/null || fail "readelf is missing (Debian package binutils)"

needed=$(readelf -d "$judge" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -Eiq 'qt|icu|mpfr|gmp' <<<"$needed"; then
  fail "shodovac-judge needs $(tr '\n' ' ' <<<"$needed")"
fi
if [ "$linking" = static ]; then
  [ -z "$needed" ] || fail "a static shodovac-judge names shared libraries: $(tr '\n' ' ' <<<"$needed")"
  ! readelf -l "$judge" | grep -q 'Requesting program interpreter' ||
    fail "a static shodovac-judge names a program interpreter"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp "$judge" "$root/shodovac-judge"
if [ "$linking" = dynamic ]; then
  # The runtime libraries at the paths where the program looks for them.
  ldd "$judge" | grep -o '/[^ ]*' | while read -r lib; do
    mkdir -p "$root$(dirname "$lib")"
    cp -L "$lib" "$root$lib"
  done
fi
printf '' >"$root/in"
printf '12 -8\n3.5\n' >"$root/ans"
printf '12\n-8 3.5\n' >"$root/right"
printf '12 -8\n3.6\n' >"$root/wrong"
printf '12 -8\n3.5000001\n' >"$root/near"
mkdir "$root/fb"
chmod -R a+rwX "$root"

if [ "$(id -u)" -eq 0 ]; then
  enter=(chroot "$root")
else
  enter=(unshare --map-root-user --root="$root")
fi
probe=0
"${enter[@]}" /shodovac-judge --help >/dev/null 2>"$root/.err" || probe=$?
[ "$probe" -eq 0 ] ||
  fail "cannot run shodovac-judge in a bare root with ${enter[0]} (status $probe): $(cat "$root/.err")"

# Files the root holds besides the test's own: the program and, when dynamic, libraries.
others=$(cd "$root" && find . -type f ! -path './fb/*' | grep -Ev '^\./(in|ans|right|wrong|near|\.err|shodovac-judge)$' || true)
if grep -Eiq 'qt|icu|mpfr|gmp' <<<"$others"; then fail "the root holds $others"; fi

run() { # expected-status stdin command args...
  local want=$1 input=$2 status=0
  shift 2
  "${enter[@]}" /shodovac-judge "$@" <"$root/$input" >"$root/.out" 2>"$root/.err" || status=$?
  [ "$status" -eq "$want" ] ||
    fail "shodovac-judge $* < $input: status $status, not $want; stderr: $(cat "$root/.err")"
}
run 42 right validate /in /ans /fb
run 43 wrong validate /in /ans /fb
grep -q 'line 2 of the output has "3.6"' "$root/fb/judgemessage.txt" ||
  fail "judgemessage.txt: $(cat "$root/fb/judgemessage.txt")"
run 42 near validate /in /ans /fb float_tolerance 1e-6
run 0 in testlib /in /right /ans
run 1 in testlib /in /wrong /ans /result
[ "$(cat "$root/result")" = 'token 1 on line 2 of the output has "3.6" where token 1 on line 2 of the answer has "3.5"' ] ||
  fail "testlib's result file: $(cat "$root/result")"
run 0 in testlib /in /near /ans --abs-tol 1e-6
run 0 in cms /in /ans /right
[ "$(cat "$root/.out")" = 1.0 ] || fail "cms scored $(cat "$root/.out")"
run 0 in cms /in /ans /wrong
[ "$(cat "$root/.out")" = 0.0 ] || fail "cms scored $(cat "$root/.out")"
echo "PASS: shodovac-judge ($linking) judged in a bare root entered with ${enter[0]}"
