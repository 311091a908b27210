#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs shodovac-cli and shodovac-judge over a fixed corpus of files, options and
judge cases, and writes each case's stdout, stderr, exit status and result files
into one text file per case. A change that must keep the outputs byte-identical
is checked by running this with the programs of before and after and comparing:

    tools/output-corpus.py OLD_BIN_DIR /tmp/before
    tools/output-corpus.py NEW_BIN_DIR /tmp/after
    diff -r /tmp/before /tmp/after

A BIN_DIR holds shodovac-cli and shodovac-judge (or is a build folder with
cli/ and judge/). The inputs are written into a temporary folder of the run's
own, removed after it, so that two runs at once keep apart; in the outputs its
path reads /tmp/shodovac-corpus, the same at every run, so that paths in
messages compare equal."""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# The run's own folder (main makes it), and what it is called in the outputs.
WORK = Path()
SHOWN = b"/tmp/shodovac-corpus"


def find(bin_dir: Path, name: str) -> Path:
    for p in (bin_dir / name, bin_dir / "cli" / name, bin_dir / "judge" / name):
        if p.is_file():
            return p
    sys.exit(f"{name} not found in {bin_dir}")


def files() -> dict:
    """The tested and reference files: the built-in results' neighbours, every
    kind of error, delimiters, letter case, numbers at the 80-bit edges."""
    return {
        "match1": b"12 -8\n",
        "match2": b"-8 12\r\n",
        "wrong": b"7\n",
        "wrong2": b"12 -9\n",
        "overflow": b"1e4933 -8\n",
        "overflow-ref": b"12 1e4933\n",
        "empty": b"",
        "blanks": b"   \n\n",
        "semicolons": b"12;-8\n",
        "semis-empty": b"12;;-8;\n",
        "tabs": b"12\t-8\n",
        "nul": b"12\x00-8\n",
        "cr": b"12\r-8",
        "eof26": b"12 -8\n\x1aignored words\n",
        "numbers": b"12.0 -8e0\n",
        "numbers2": b"+12 -0008.000\n",
        "near": b"12.000001 -8\n",
        "case": b"Abc DEF ghi\n",
        "case2": b"abc def GHI\n",
        "long": b"x" * 70000 + b" -8\n",
        "many": b" ".join(str(i).encode() for i in range(20000)) + b"\n",
        "bom": b"\xef\xbb\xbf12 -8\n",
        "cp1250": "Řešení žluťoučký kůň\n".encode("cp1250"),
        "utf8": "Řešení žluťoučký kůň\n".encode("utf-8"),
        "control": b"12\x01-8\x02\n",
        "huge-int": b"1" * 400 + b" -8\n",
        "tiny": b"1e-4950 -8\n",
        "nan": b"nan inf\n",
    }


def assignments() -> dict:
    """Assignment files under assign/, by their paths there: the two kinds of
    result, settings, and a broken one of each kind that a teacher meets."""
    r = '[[result]]\nname = "a"\n'
    return {
        "texts.shodovac": 'name = "Úloha 5"\n[[result]]\nname = "Řešení 1"\ntext = "12 -8"\n'
                          '[[result]]\nname = "Řešení 2"\ntext = """\n-8\n12\n"""\n',
        "files.shodovac": '[settings]\nsingle-delims = ","\ncase-insensitive = false\n'
                          'abs-tol = 1e-5\n[[result]]\nname = "Case"\nfile = "sub/case.txt"\n'
                          '[[result]]\nname = "Near"\nfile = "near.txt"\n',
        "sub/case.txt": "Abc,DEF ghi\n",
        "near.txt": "12.000001 -8\n",
        "broken-name.shodovac": '[[result]]\ntext = "1"\n',
        "broken-type.shodovac": r + "text = 12\n",
        "broken-option.shodovac": "[settings]\nnumerik = false\n",
        "broken-up.shodovac": r + 'file = "../match1"\n',
        "broken-absolute.shodovac": r + 'file = "/etc/passwd"\n',
        "broken-missing.shodovac": r + 'file = "chybi.txt"\n',
        "broken-utf8.shodovac": 'name = "\udcc5"\n' + r + 'text = "1"\n',
        "broken-cp1250.shodovac": r + 'text = "x ≠ y"\n',
        "broken-none.shodovac": 'name = "Úloha"\n',
        "broken-both.shodovac": r + 'text = "1"\nfile = "near.txt"\n',
        "broken-control.shodovac": '[settings]\ncontrol = "many"\n' + r + 'text = "1"\n',
    }


def write_assignments(w: Path) -> None:
    for name, text in assignments().items():
        (w / "assign" / name).parent.mkdir(parents=True, exist_ok=True)
        (w / "assign" / name).write_bytes(text.encode("utf-8", "surrogateescape"))


def cli_cases(w: Path) -> list:
    f = {k: str(w / k) for k in files()}
    missing, folder = str(w / "missing"), str(w / "folder")
    cases = []
    option_sets = [
        [], ["--no-numeric"], ["--no-case-insensitive"], ["--no-ignore-empty"],
        ["--control", "ordinary"], ["--control", "single"], ["--single-delims", ","],
        ["--single-delims", ""], ["--multi-delims", " \t"], ["--abs-tol", "1e-5"],
        ["--rel-tol", "1e-3"], ["--abs-tol", "1e-5", "--rel-tol", "0"],
        ["--no-numeric", "--no-case-insensitive", "--no-ignore-empty"],
    ]
    for name in f:
        for i, opts in enumerate(option_sets):
            cases.append((f"check-{name}-{i}", ["check", "--quiet", *opts, f[name]], None))
        cases.append((f"check-json-{name}", ["check", "--quiet", "--json", f[name]], None))
        cases.append((f"check-explain-{name}", ["check", "--quiet", "--explain", f[name]], None))
        cases.append((f"words-{name}", ["words", f[name]], None))
        cases.append((f"words-ordinary-{name}", ["words", "--control", "ordinary", f[name]], None))
    refs = ["match1", "case", "numbers", "overflow-ref", "semis-empty", "empty"]
    for t in ["match1", "wrong", "case2", "numbers2", "near", "semicolons", "empty", "overflow"]:
        for r in refs:
            cases.append((f"compare-{t}-{r}", ["compare", f[t], f[r]], None))
            cases.append((f"compare-num-{t}-{r}", ["compare", "--no-numeric", f[t], f[r]], None))
            cases.append((f"check-ref-{t}-{r}",
                          ["check", "--quiet", "--explain", "--reference", f[r], f[t]], None))
            cases.append((f"check-ref-json-{t}-{r}",
                          ["check", "--quiet", "--json", "--reference", f[r],
                           "--reference", f["match2"], f[t]], None))
    cases += [
        ("check-many-files", ["check", "--quiet", f["match1"], f["wrong"], missing, folder,
                              f["overflow"], f["empty"], f["match2"]], None),
        ("check-many-json", ["check", "--quiet", "--json", f["match1"], f["wrong"], missing,
                             folder, f["overflow"], f["empty"]], None),
        ("check-missing", ["check", "--quiet", missing], None),
        ("check-folder", ["check", "--quiet", "--explain", folder], None),
        ("check-missing-ref", ["check", "--quiet", "--reference", missing, f["match1"]], None),
        ("check-folder-ref", ["check", "--quiet", "--json", "--reference", folder, f["match1"]], None),
        ("check-stdin", ["check", "--quiet", "-"], b"12 -8\n"),
        ("check-stdin-wrong", ["check", "--quiet", "--explain", "-"], b"12 -8 0\n"),
        ("check-stdin-json", ["check", "--quiet", "--json", "-"], b"-8\n12\n"),
        ("words-stdin", ["words", "-"], b"a;b  c\n"),
        ("compare-stdin", ["compare", "-", f["match1"]], b"12 -8"),
        ("compare-missing", ["compare", missing, f["match1"]], None),
        ("compare-missing-ref", ["compare", f["match1"], missing], None),
        ("usage-none", [], None),
        ("usage-unknown", ["frobnicate"], None),
        ("usage-option", ["check", "--frobnicate", f["match1"]], None),
        ("usage-control", ["check", "--control", "sometimes", f["match1"]], None),
        ("usage-tol", ["check", "--abs-tol", "x", f["match1"]], None),
        ("usage-tol-neg", ["check", "--abs-tol", "-1", f["match1"]], None),
        ("usage-tol-nonum", ["check", "--no-numeric", "--abs-tol", "1", f["match1"]], None),
        ("usage-delims", ["check", "--single-delims", "€", f["match1"]], None),
        ("usage-delims2", ["check", "--single-delims", "ď", f["match1"]], None),
        ("usage-no-file", ["check"], None),
        ("usage-compare-one", ["compare", f["match1"]], None),
        ("usage-words-tol", ["words", "--abs-tol", "1", f["match1"]], None),
    ]
    a = {k: str(w / "assign" / k) for k in assignments()}
    for name in ("texts.shodovac", "files.shodovac"):
        tag = name.split(".")[0]
        cases.append((f"assignment-list-{tag}", ["assignment", "--check", a[name]], None))
        for t in ("match1", "match2", "wrong", "case", "near", "semicolons"):
            cases.append((f"assignment-{tag}-{t}",
                          ["check", "--quiet", "--explain", "--assignment", a[name], f[t]], None))
        cases.append((f"assignment-{tag}-json",
                      ["check", "--quiet", "--json", "--assignment", a[name], "--reference",
                       f["match2"], f["case"], f["near"]], None))
    for i, opts in enumerate((["--case-insensitive"], ["--no-numeric"], ["--single-delims", ";"],
                              ["--numeric", "--no-numeric"])):
        cases.append((f"assignment-over-{i}",
                      ["check", "--quiet", "--assignment", a["files.shodovac"], *opts, f["case"],
                       f["near"]], None))
    for name in a:
        if name.startswith("broken-"):
            tag = name.split(".")[0]
            cases.append((f"assignment-{tag}", ["assignment", "--check", a[name]], None))
            cases.append((f"assignment-check-{tag}",
                          ["check", "--quiet", "--assignment", a[name], f["match1"]], None))
    cases.append(("assignment-usage", ["assignment"], None))
    cases.append(("assignment-missing", ["assignment", "--check", missing], None))
    for page in [[], ["check"], ["compare"], ["words"], ["assignment"], ["validate"], ["testlib"],
                 ["cms"]]:
        cases.append((f"help-{'-'.join(page) or 'main'}", [*page, "--help"], None))
    return cases


def unescape(s: str) -> bytes:
    out, i = bytearray(), 0
    simple = {"n": 10, "r": 13, "t": 9, "v": 11, "f": 12, "0": 0, "\\": 92}
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            c = s[i + 1]
            if c == "x":
                out.append(int(s[i + 2:i + 4], 16))
                i += 4
                continue
            out.append(simple[c])
            i += 2
            continue
        out += s[i].encode()
        i += 1
    return bytes(out)


def judge_rows(src: Path) -> list:
    rows = []
    for line in (src / "tests/judge/verdicts.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        cols = line.split("\t")
        rows.append((cols[0], [a if a != '""' else "" for a in cols[1].split(" ") if a],
                     unescape(cols[2]), unescape(cols[3])))
    return rows


def run(prog: Path, args: list, stdin: bytes | None, cwd: Path) -> bytes:
    work = bytes(WORK)
    p = subprocess.run([str(prog), *args], input=stdin if stdin is not None else b"",
                       capture_output=True, cwd=cwd, env={"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"})
    # The load line's time stamp is the time of the run; its format has tests of its own.
    stdout = re.sub(rb"^\[[0-9/.: apmAPM]+\] ", b"[TIME] ", p.stdout, flags=re.M)
    return (b"== args " + repr(args).encode().replace(work, SHOWN) + b"\n== status " +
            str(p.returncode).encode() + b"\n== stdout\n" + stdout.replace(work, SHOWN) +
            b"\n== stderr\n" + p.stderr.replace(work, SHOWN) + b"\n")


def dump_dir(d: Path) -> bytes:
    out = b""
    for p in sorted(d.rglob("*")):
        if p.is_file():
            out += (b"== file " + p.name.encode() + b"\n" + p.read_bytes().replace(bytes(WORK), SHOWN) +
                    b"\n")
    return out


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bin_dir, out = Path(sys.argv[1]).resolve(), Path(sys.argv[2])
    cli, judge = find(bin_dir, "shodovac-cli"), find(bin_dir, "shodovac-judge")
    global WORK
    with tempfile.TemporaryDirectory(prefix="shodovac-corpus-") as work:
        WORK = Path(work)
        write_corpus(cli, judge, out)


def write_corpus(cli: Path, judge: Path, out: Path) -> None:
    src = Path(__file__).resolve().parent.parent
    (WORK / "folder").mkdir(parents=True)
    for name, data in files().items():
        (WORK / name).write_bytes(data)
    write_assignments(WORK)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)

    for name, args, stdin in cli_cases(WORK):
        (out / f"cli-{name}").write_bytes(run(cli, args, stdin, WORK))

    extra = [[], ["--window-reading"], ["--window-reading", "--no-numeric"],
             ["--window-reading", "--abs-tol", "1e-6"]]
    for n, (command, args, answer, output) in enumerate(judge_rows(src)):
        case = WORK / f"judge-{n}"
        case.mkdir()
        (case / "input").write_bytes(b"")
        (case / "answer").write_bytes(answer)
        (case / "output").write_bytes(output)
        for e, more in enumerate(extra):
            for prog, tag in ((judge, "judge"), (cli, "cli")):
                fb = case / f"fb-{tag}-{e}"
                shutil.rmtree(fb, ignore_errors=True)
                fb.mkdir()
                if command == "validate":
                    call = ["validate", "input", "answer", str(fb) + "/", *args, *more]
                    text = run(prog, call, output, case)
                elif command == "testlib":
                    call = ["testlib", *more, "input", "output", "answer", str(fb / "result"), *args]
                    text = run(prog, call, None, case)
                    text += run(prog, ["testlib", *more, "input", "output", "answer", *args], None, case)
                else:
                    call = ["cms", *more, "input", "answer", "output", *args]
                    text = run(prog, call, None, case)
                (out / f"judge-{n:03}-{e}-{tag}").write_bytes(text + dump_dir(fb))
    for n, args in enumerate([["--help"], [], ["validate"], ["testlib", "a"], ["cms", "a", "b"],
                 ["validate", "--help"], ["testlib", "--help"], ["cms", "--help"],
                 ["validate", "i", "a", "/nonexistent/"], ["frob"]]):
        (out / f"judge-usage-{n}").write_bytes(run(judge, args, b"", WORK))
    print(f"{len(list(out.iterdir()))} cases in {out}")


if __name__ == "__main__":
    main()
