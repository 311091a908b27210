#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs shodovac-cli.exe under Wine on the command line's cases that Wine can
run, and compares each case's stdout, stderr and exit status with the Linux
program's on the same case: the Windows program must say the same.

    tools/wine-cli-cases.py LINUX_SHODOVAC_CLI WINDOWS_SHODOVAC_CLI_EXE

The cases are a choice from tools/output-corpus.py (every command, the help
pages, JSON, usage errors, missing files and folders, standard input as -,
assignment files and each kind of broken one) and a few of the Windows side's
own: a non-ASCII file name, standard input
with CR LF and Ctrl+Z bytes (read as they are), a judge command. Two things
differ by design and are masked on both sides: the load line's time stamp
(the time of the run, in each platform's regional format) and the system's
reason why a file cannot be read (strerror on Linux, Windows' message text).
The corpus's file named nul is left out: Windows reads that name as the null
device in any folder, so it is no regular file there.

One wineserver stays up across the cases (Wine would start and stop one per
case) and is ended at the end; SHODOVAC_WINEPREFIX names the prefix, as for
tools/wine-run.sh."""

import os
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
import types
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
# The corpus's cases and files, from tools/output-corpus.py (its name has a dash).
corpus = types.SimpleNamespace(**runpy.run_path(str(TOOLS / "output-corpus.py")))
# The cases' files in a folder of their own, removed at the end: never the
# caller's folder, where a file named as a header would shadow it in a build.
WORK = Path(tempfile.mkdtemp(prefix="shodovac-wine-cases-"))

# The system's reasons, as each platform words them, by what they mean.
REASONS = [
    (rb"No such file or directory|File not found\.|Path not found\.", b"<reason: missing>"),
    (rb"Is a directory|Access denied\.", b"<reason: folder>"),
]
STAMP = re.compile(rb"^\[[0-9/.: apmAPM]+\] ", re.M)

NON_ASCII = "Řešení žluťoučký.txt"


def cases() -> list:
    """The corpus's cases that tell the platforms apart, then the Windows side's own."""
    chosen = []
    for name, args, stdin in corpus.cli_cases(WORK):
        kind = name.rsplit("-", 1)[0]
        # A file named nul is the null device in every folder of Windows.
        if str(WORK / "nul") in args:
            continue
        if (name.startswith(("check-json-", "check-many", "check-missing", "check-folder",
                             "check-stdin", "words-stdin", "compare-stdin", "compare-missing",
                             "usage-", "help-", "assignment-"))
                or name in ("check-explain-wrong", "check-explain-long", "check-explain-utf8",
                            "words-cp1250", "words-utf8", "words-control", "words-many",
                            "words-eof26", "check-match1-0", "check-wrong-0")
                or kind in ("compare-wrong", "check-ref-json-near")):
            chosen.append((name, args, stdin))
    f = lambda n: str(WORK / n)  # noqa: E731
    chosen += [
        ("non-ascii-check", ["check", "--quiet", "--json", NON_ASCII], None),
        ("non-ascii-words", ["words", NON_ASCII], None),
        ("non-ascii-reference", ["check", "--quiet", "--explain", "--reference", NON_ASCII,
                                 f("wrong")], None),
        ("non-ascii-missing", ["check", "--quiet", "chybí-" + NON_ASCII], None),
        ("stdin-bytes", ["words", "-"], b"12\r\n-8\x1a\r\nmore\x00 words\n"),
        ("stdin-words-spooled", ["words", "--control", "ordinary", "-"], b"a\x1ab\r\nc\n"),
        ("judge-cms", ["cms", f("empty"), f("match1"), f("match2")], None),
        ("judge-testlib", ["testlib", f("empty"), f("wrong"), f("match1")], None),
    ]
    return chosen


def run(command: list, args: list, stdin: bytes | None) -> bytes:
    p = subprocess.run([*command, *args], input=stdin if stdin is not None else b"",
                       capture_output=True, cwd=WORK, env=os.environ | {"LC_ALL": "C.UTF-8"})
    out, err = STAMP.sub(b"[TIME] ", p.stdout), p.stderr
    for pattern, mask in REASONS:
        out, err = re.sub(pattern, mask, out), re.sub(pattern, mask, err)
    return (b"== status " + str(p.returncode).encode() + b"\n== stdout\n" + out +
            b"\n== stderr\n" + err + b"\n")


def main() -> int:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    linux, exe = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    (WORK / "folder").mkdir(parents=True, exist_ok=True)
    for name, data in corpus.files().items():
        (WORK / name).write_bytes(data)
    corpus.write_assignments(WORK)
    (WORK / NON_ASCII).write_bytes(b"12 -8\n")
    prefix = os.environ.setdefault(
        "SHODOVAC_WINEPREFIX", str(Path.home() / ".cache" / "shodovac-wine"))
    wineserver = next(p for p in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver",
                                  "wineserver") if p == "wineserver" or Path(p).exists())
    server_env = os.environ | {"WINEPREFIX": prefix}
    # The prefix made (wine-run.sh does it on first use) and saved, which its
    # server does when it ends; then a server that outlives each case, and a
    # first program that starts Wine's services: they must not hold the
    # cases' pipes open.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL}
    if not (Path(prefix) / "system.reg").exists():
        subprocess.run([str(TOOLS / "wine-run.sh"), str(exe), "--help"], check=True, **quiet)
    # A server that an earlier program left running ends first: -p starts none
    # beside it.
    subprocess.run([wineserver, "-w"], env=server_env, check=True, **quiet)
    subprocess.run([wineserver, "-p"], env=server_env, check=True, **quiet)
    subprocess.run([str(TOOLS / "wine-run.sh"), str(exe), "--help"], check=True, **quiet)
    try:
        todo = cases()

        def both(case):
            name, args, stdin = case
            return name, args, run([str(linux)], args, stdin), run(
                [str(TOOLS / "wine-run.sh"), str(exe)], args, stdin)

        with ThreadPoolExecutor(max_workers=2) as pool:
            results = list(pool.map(both, todo))
    finally:
        subprocess.run([wineserver, "-k"], env=server_env)
    failed = 0
    for name, args, want, got in results:
        if want != got:
            failed += 1
            sys.stdout.buffer.write(b"-- " + name.encode() + b" " + repr(args).encode() +
                                    b"\n-- Linux:\n" + want + b"-- Windows:\n" + got)
    print(f"shodovac-cli.exe under Wine: {len(results) - failed} of {len(results)} cases "
          "as on Linux")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
