#!/usr/bin/env python3
"""tools/match/strength.sh with two very short games per opponent: a table row for every
opponent that is installed, with its games and both engines' faults counted, and a message
for every one that is not; with ONLY, just the opponents it names are played. Faults are not
judged here: the match runner's own test does that.

usage: test_strength.py ENGINE"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "match", "strength.sh")


def opponents():
    """(name, program) pairs as the script lists them."""
    text = open(SCRIPT).read()
    block = text[text.index("opponents=("):text.index("\n)\n")]
    return [tuple(m.groups()) for m in re.finditer(r'"([^|"]+)\|([^|"]+)\|', block)]


def play(engine, out, only=""):
    env = dict(os.environ, GAMES="2", TC="1+0.01", CONCURRENCY="2", ONLY=only)
    return subprocess.run(["bash", SCRIPT, engine, out], env=env, capture_output=True, text=True, timeout=240)


def table(run, failures):
    """The rows of the printed table by opponent; a status or a header amiss is a failure."""
    if run.returncode != 0:
        failures.append(f"status {run.returncode}: {run.stderr[-2000:]}")
    if not run.stdout.startswith("| opponent (1+0.01) | games | W / D / L |"):
        failures.append(f"no table header: {run.stdout[:200]!r}")
    rows = {}
    for line in run.stdout.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) == 7 and cells[1].isdigit():
            rows[cells[0]] = cells
    return rows


def main():
    engine = os.path.abspath(sys.argv[1])
    listed = opponents()
    installed = [(n, p) for n, p in listed if os.access(p, os.X_OK)]
    if not installed or not shutil.which("node") or not shutil.which("npm"):
        print("SKIPPED: needs Node.js, npm and at least stockfish (Debian: apt-get install nodejs npm stockfish)")
        return SKIPPED
    failures = []
    with tempfile.TemporaryDirectory() as out:
        run = play(engine, out)
        rows = table(run, failures)
        for name, program in listed:
            if (name, program) in installed:
                cells = rows.get(name)
                if cells is None:
                    failures.append(f"no row for {name}")
                    continue
                w, d, l = (int(x) for x in cells[2].split(" / "))
                if cells[1] != "2" or w + d + l != 2 or not re.fullmatch(r"\d+ / \d+", cells[6]):
                    failures.append(f"row for {name}: {cells}")
            elif f"skipping {name}: {program} is not installed" not in run.stderr:
                failures.append(f"no message for the missing {name}")
        if len(rows) != len(installed):
            failures.append(f"{len(rows)} rows for {len(installed)} installed opponents")
        # Played again for one opponent: only that match runs, the table still holds them all.
        first = installed[0][0]
        again = play(engine, out, only=re.escape(first) + "$")
        played = [line for line in again.stderr.splitlines() if line.startswith("== ")]
        if played != [f"== {first}: 2 games at 1+0.01"]:
            failures.append(f"ONLY played {played}")
        if table(again, failures).keys() != rows.keys():
            failures.append("the table after ONLY lost rows")
    for f in failures:
        print("FAIL", f)
    print(f"{len(installed)} of {len(listed)} opponents installed; " + ("ok" if not failures else "failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
