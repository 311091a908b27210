#!/bin/sh
# SPDX-License-Identifier: MIT
# shodovac with two files after one of Qt's own options: Qt takes its option
# out, the two files are refused before any window opens, with exit status 2.
# Usage: two-files.sh PATH/TO/shodovac
status=0
out=$("$1" -platform offscreen first.txt second.txt 2>&1) || status=$?
printf '%s\n' "$out"
[ "$status" -eq 2 ] || { echo "FAIL: exit status $status, not 2"; exit 1; }
printf '%s\n' "$out" | grep -q '^shodovac: 2 files given' ||
    { echo "FAIL: the message does not count the two files"; exit 1; }
echo PASS
