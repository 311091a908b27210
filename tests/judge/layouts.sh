#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layouts of docs/judges.md (judge/layouts/), each called as its tool calls
# it, as read from the tools' own sources:
#   - problemtools: an output_validators/NAME/ folder is a program only with an
#     executable build script; its files are copied (with their modes) into a
#     work folder, ./build runs there and must leave an executable run, which
#     is called as run INPUT ANSWER FEEDBACK_DIR/ [FLAGS...] < OUTPUT;
#   - DOMjudge: the compare-script zip must hold no symlink, is unpacked with
#     unzip -j, needs no build when it holds run, and run is called from the
#     judging folder as run testdata.in testdata.out feedback/ $COMPARE_ARGS,
#     the arguments split on blanks, < program.out;
#   - a testlib-style invoker: check INPUT OUTPUT ANSWER [RESULT_FILE [-appes]],
#     --testset and --group first;
#   - CMS: the checker copied into the sandbox as "checker" and run as
#     ./checker input.txt correct_output.txt OUTPUT; the first line of stdout is
#     the score (a float), the first of stderr the text (no control bytes); a
#     later line of stderr is feedback for the organisers when it begins with
#     ADMIN_MESSAGE:, any other is logged as an unknown command.
# docs/judges.md must show every layout file as it is.
# Usage: layouts.sh SHODOVAC_JUDGE SOURCE_DIR
set -euo pipefail
judge=$(realpath "$1") src=$(realpath "$2")
layouts=$src/judge/layouts

fail() { echo "FAIL: $*"; exit 1; }
for tool in zip:zip unzip:unzip; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing (Debian package ${tool#*:}; tools/deps.sh test installs it)"
done

# Each layout file, but its licence line, stands in the documentation line for line.
for f in problemtools/build problemtools/run domjudge/run testlib/check testlib/check.cmd cms/checker; do
  while IFS= read -r line; do
    case "$line" in *SPDX-License-Identifier*) continue ;; esac
    grep -qxF -- "$line" "$src/docs/judges.md" ||
      fail "docs/judges.md does not show judge/layouts/$f as it is: it lacks the line '$line'"
  done <"$layouts/$f"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '2\n' >"$tmp/input"
printf '3\n1.5 2.25\n' >"$tmp/answer"
printf '3 1.5000001\n2.25\n' >"$tmp/near"
printf '3\n1.6 2.25\n' >"$tmp/wrong"
wrongMessage='token 1 on line 2 of the output has "1.6" where token 1 on line 2 of the answer has "1.5", farther than the tolerance'
wrongPosition='2 2'  # diffposition.txt: the byte offsets of "1.5" in the answer and "1.6" in the output

status() { local s=0; "$@" || s=$?; echo "$s"; }

# ------------------------------------------------------------ problemtools
pkg=$tmp/problem/output_validators/shodovac
mkdir -p "$pkg"
cp -p "$layouts/problemtools/build" "$layouts/problemtools/run" "$pkg/"
cp -p "$judge" "$pkg/shodovac-judge"
[ -f "$pkg/build" ] && [ -x "$pkg/build" ] ||
  fail "problemtools: custom validator but no validator programs found (no executable build)"
work=$tmp/problemtools-work/shodovac
mkdir -p "$work"
cp -p "$pkg"/* "$work/"
(cd "$work" && ./build >/dev/null 2>&1) || fail "problemtools: the build script failed"
[ -f "$work/run" ] && [ -x "$work/run" ] ||
  fail 'problemtools: build script did not produce an executable called "run"'
for case in "near 42" "wrong 43"; do
  set -- $case
  feedback=$(mktemp -d "$tmp/feedback.XXXX")
  got=$(cd "$tmp" && status "$work/run" "$tmp/input" "$tmp/answer" "$feedback/" float_tolerance 1e-6 <"$tmp/$1")
  [ "$got" = "$2" ] || fail "problemtools: run on the $1 output exited $got, not $2"
done
[ "$(cat "$feedback/judgemessage.txt")" = "$wrongMessage" ] ||
  fail "problemtools: judgemessage.txt holds $(cat "$feedback/judgemessage.txt")"
[ "$(cat "$feedback/diffposition.txt")" = "$wrongPosition" ] ||
  fail "problemtools: diffposition.txt holds $(cat "$feedback/diffposition.txt")"

# ------------------------------------------------------------ DOMjudge
zipDir=$tmp/zip
mkdir "$zipDir"
cp -p "$layouts/domjudge/run" "$judge" "$zipDir/"
(cd "$zipDir" && zip -q -X shodovac.zip run "$(basename "$judge")")
! unzip -Z "$zipDir/shodovac.zip" | grep -q ^l || fail "DOMjudge: the zip holds a symlink"
build=$tmp/executable/build/shodovac
mkdir -p "$build"
unzip -j -q -d "$build" "$zipDir/shodovac.zip"
[ ! -e "$build/build" ] && [ -f "$build/run" ] || fail "DOMjudge: the zip needs a build script"
[ -x "$build/run" ] && [ -x "$build/shodovac-judge" ] ||
  fail "DOMjudge: Invalid build file, must produce an executable file 'run'"
judging=$tmp/judging
mkdir "$judging"
cp "$tmp/input" "$judging/testdata.in"
cp "$tmp/answer" "$judging/testdata.out"
COMPARE_ARGS="float_tolerance  1e-6"  # a doubled space, as typed in the jury interface
for case in "near 42" "wrong 43"; do
  set -- $case
  rm -rf "$judging/feedback"
  mkdir "$judging/feedback"
  cp "$tmp/$1" "$judging/program.out"
  # shellcheck disable=SC2086
  got=$(cd "$judging" && status "$build/run" testdata.in testdata.out feedback/ $COMPARE_ARGS <program.out)
  [ "$got" = "$2" ] || fail "DOMjudge: run on the $1 output exited $got, not $2"
done
[ "$(cat "$judging/feedback/judgemessage.txt")" = "$wrongMessage" ] ||
  fail "DOMjudge: judgemessage.txt holds $(cat "$judging/feedback/judgemessage.txt")"
[ "$(cat "$judging/feedback/diffposition.txt")" = "$wrongPosition" ] ||
  fail "DOMjudge: diffposition.txt holds $(cat "$judging/feedback/diffposition.txt")"

# ------------------------------------------------------------ testlib-style invoker
checker=$tmp/testlib
mkdir "$checker"
cp -p "$layouts/testlib/check" "$judge" "$checker/"
got=$(status "$checker/check" "$tmp/input" "$tmp/near" "$tmp/answer" "$tmp/result" --abs-tol 1e-6 2>/dev/null)
[ "$got" = 0 ] || fail "testlib: check on the near output exited $got"
got=$(status "$checker/check" --testset tests --group 1 "$tmp/input" "$tmp/wrong" "$tmp/answer" \
  "$tmp/result" -appes --rel-tol 1e-6 2>/dev/null)
[ "$got" = 1 ] || fail "testlib: check on the wrong output exited $got"
grep -q '^<?xml version="1.0" encoding="windows-1251"?><result outcome = "wrong-answer">' \
  "$tmp/result" || fail "testlib: the -appes result file holds $(cat "$tmp/result")"

# ------------------------------------------------------------ CMS
box=$tmp/box
mkdir "$box"
cp "$layouts/cms/checker" "$box/checker"
chmod +x "$box/checker"
cp "$tmp/input" "$box/input.txt"
cp "$tmp/answer" "$box/correct_output.txt"
for case in "answer 1.0 translate:success" "wrong 0.0 translate:wrong"; do
  set -- $case
  cp "$tmp/$1" "$box/output.txt"
  got=0
  (cd "$box" && PATH="$(dirname "$judge"):$PATH" ./checker input.txt correct_output.txt output.txt \
    >"$box/stdout" 2>"$box/stderr") || got=$?
  [ "$got" = 0 ] || fail "CMS: the checker exited $got: $(cat "$box/stderr")"
  [ "$(head -n 1 "$box/stdout")" = "$2" ] || fail "CMS: score $(head -n 1 "$box/stdout"), not $2"
  line=$(head -n 1 "$box/stderr")
  [ "$line" = "$3" ] || fail "CMS: text '$line', not $3"
  ! LC_ALL=C grep -q '[[:cntrl:]]' <<<"$line" || fail "CMS: control bytes in the text"
  tail -n +2 "$box/stderr" | while IFS= read -r later; do
    case "$later" in ADMIN_MESSAGE:*) ;; *) fail "CMS: Unknown special manager command '$later'" ;; esac
  done
done
[ "$(tail -n +2 "$box/stderr")" = "ADMIN_MESSAGE: ${wrongMessage%, farther than the tolerance}" ] ||
  fail "CMS: the organisers' line is $(tail -n +2 "$box/stderr")"
echo "PASS: problemtools, DOMjudge, testlib and CMS layouts"
