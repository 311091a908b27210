#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Succeeds when this machine's kernel runs 32-bit x86 programs, which 32-bit
# Wine (wine32:i386) needs to run the 32-bit Windows programs. It runs the
# smallest such program: a static 32-bit ELF of 96 bytes whose only
# instructions are the exit system call with status 7 (mov eax, 1; mov ebx, 7;
# int 0x80). A kernel without 32-bit support refuses to start it.
# Usage: tools/runs-i386.sh    (status 0: it runs; 1: it does not)
set -uo pipefail
program=$(mktemp "${TMPDIR:-/tmp}/runs-i386.XXXXXX") || exit 1
trap 'rm -f "$program"' EXIT
# The ELF header (52 bytes), the one loadable segment's header (32), the code (12).
elf='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
elf+='\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
elf+='\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
elf+='\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
elf+='\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
elf+='\xb8\x01\x00\x00\x00\xbb\x07\x00\x00\x00\xcd\x80'
# shellcheck disable=SC2059 # the format is the bytes
printf "$elf" >"$program" && chmod +x "$program" || exit 1
"$program" 2>/dev/null
[ $? -eq 7 ]
