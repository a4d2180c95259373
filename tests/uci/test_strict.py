#!/usr/bin/env python3
"""--strict-uci on the reference sessions: each rule of the strict form on a line where the
default output breaks it, then every session whole, and the properties of the strict lines.

usage: test_strict.py ENGINE"""
import pathlib
import re
import sys

from session import mask_nps, mask_time, run_session, strict_form

HERE = pathlib.Path(__file__).resolve().parent
SESSIONS = sorted((HERE / "transcripts").glob("*.uci")) + sorted((HERE / "sessions").glob("*.uci"))

# Mates of more than one move, won and lost: the reference sessions have only mates in 0 and 1.
MATES = [b"uci", b"position fen k7/8/2K5/8/8/8/8/7R w - - 0 1", b"go depth 3",
         b"ucinewgame", b"position fen k7/8/1K6/8/8/8/8/7R b - - 0 1", b"go depth 2",
         b"ucinewgame", b"position fen 1k6/8/2K5/8/8/8/8/7R b - - 0 1", b"go depth 4"]

TRANSFORMATIONS = [  # (rule, default line, strict line)
    ("no trailing blank", b"uciok \n", b"uciok\n"),
    ("no empty line", b"\n", b""),
    ("one blank after info, a time field, one blank after each move",
     b"info  depth 1 seldepth 1 score cp -50 nodes 1 pv e1e2  \n",
     b"info depth 1 seldepth 1 score cp -50 nodes 1 time X pv e1e2\n"),
    ("the iteration line", b"info  nps X depth 2 seldepth 2 score cp 0 nodes 60 pv b1c3 b8c6 \n",
     b"info nps X depth 2 seldepth 2 score cp 0 nodes 60 time X pv b1c3 b8c6\n"),
    ("an empty line of moves", b"info  nps X depth 1 seldepth 0 score cp 0 nodes 0 pv \n",
     b"info nps X depth 1 seldepth 0 score cp 0 nodes 0 time X pv\n"),
    ("mated now", b"info  nps X depth 1 seldepth 0 score mate 0 nodes 0 pv \n",
     b"info nps X depth 1 seldepth 0 score mate 0 nodes 0 time X pv\n"),
    ("mate in 1", b"info  depth 1 seldepth 1 score mate 1 nodes 9 pv d1d8  \n",
     b"info depth 1 seldepth 1 score mate 1 nodes 9 time X pv d1d8\n"),
    ("mate in 2: three plies", b"info  nps X depth 3 seldepth 3 score mate 3 nodes 249 pv c6b6 a8b8 h1h8 \n",
     b"info nps X depth 3 seldepth 3 score mate 2 nodes 249 time X pv c6b6 a8b8 h1h8\n"),
    ("mated in 1: two plies", b"info  nps X depth 2 seldepth 2 score mate -2 nodes 20 pv a8b8 h1h8 \n",
     b"info nps X depth 2 seldepth 2 score mate -1 nodes 20 time X pv a8b8 h1h8\n"),
    ("mated in 2: four plies", b"info  nps X depth 4 seldepth 4 score mate -4 nodes 638 pv b8a7 h1h8 a7a6 h8a8 \n",
     b"info nps X depth 4 seldepth 4 score mate -2 nodes 638 time X pv b8a7 h1h8 a7a6 h8a8\n"),
    ("no score, no time", b"info currmove e1e2 currmovenumber 1 depth 1\n",
     b"info currmove e1e2 currmovenumber 1 depth 1\n"),
    ("bestmove as it is", b"bestmove c6b6\n", b"bestmove c6b6\n"),
    ("no leading blank", b" value = 5\n", b"value = 5\n"),
]

results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""), flush=True)


def session_lines(path):
    lines = path.read_bytes().split(b"\n")
    return lines[:-1] if lines and lines[-1] == b"" else lines


def properties(name, strict):
    # What a GUI relies on, read off the strict output itself.
    lines = strict.split(b"\n")
    bad = [line for line in lines[:-1] if not line or line != line.strip(b" ") or b"  " in line]
    check(f"{name}: no empty line, no blank at either end or doubled", not bad and lines[-1] == b"", f"{bad[:3]}")
    last, backwards, missing = -1, [], []
    for line in lines:
        if line.startswith(b"bestmove"):
            last = -1
        elif line.startswith(b"info") and b" score " in line:
            m = re.search(rb" nodes -?\d+ time (\d+) ", line + b" ")
            if not m:
                missing.append(line)
                continue
            if int(m.group(1)) < last:
                backwards.append(line)
            last = int(m.group(1))
    check(f"{name}: a time field after the nodes of every scored line", not missing, f"{missing[:3]}")
    check(f"{name}: the time never goes back within a search", not backwards, f"{backwards[:3]}")


def first_difference(got, want):
    pairs = enumerate(zip(got.split(b"\n"), want.split(b"\n")), 1)
    return next((f"line {i}: {a!r}, expected {b!r}" for i, (a, b) in pairs if a != b), "in length")


def main():
    engine = str(pathlib.Path(sys.argv[1]).resolve())
    plain = b"".join(p.with_suffix(".out").read_bytes() for p in SESSIONS)
    strict_all = b""
    cases = [(p.stem, session_lines(p), p.with_suffix(".out").read_bytes()) for p in SESSIONS]
    mates_plain = mask_nps(run_session(engine, MATES)[0])
    cases.append(("mates", MATES, mates_plain))
    plain += mates_plain
    for name, lines, reference in cases:
        strict, _ = run_session([engine, "--strict-uci"], lines)
        got, want = mask_time(mask_nps(strict)), strict_form(reference)
        check(f"{name}: the strict form of the reference output", got == want, first_difference(got, want))
        properties(name, strict)
        strict_all += got
    for rule, default, strict in TRANSFORMATIONS:
        check(f"rule: {rule}", strict_form(default) == strict, f"{strict_form(default)!r}")
        if default.strip(b"\n") and default[:1] != b" ":
            check(f"rule: {rule}: the engine writes both forms", default in plain and strict in strict_all,
                  f"{default!r} / {strict!r}")
    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
