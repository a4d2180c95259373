#!/usr/bin/env python3
"""tools/match/strength.sh with two very short games per opponent: a table row for every
opponent that is installed, with its games counted and no fault of ours, and a message for
every one that is not.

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


def main():
    engine = os.path.abspath(sys.argv[1])
    listed = opponents()
    installed = [(n, p) for n, p in listed if os.access(p, os.X_OK)]
    if not installed or not shutil.which("node") or not shutil.which("npm"):
        print("SKIPPED: needs Node.js, npm and at least stockfish (Debian: apt-get install nodejs npm stockfish)")
        return SKIPPED
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, GAMES="2", TC="1+0.01", CONCURRENCY="2")
        run = subprocess.run(["bash", SCRIPT, engine, out], env=env, capture_output=True, text=True, timeout=240)
    failures = []
    if run.returncode != 0:
        failures.append(f"status {run.returncode}: {run.stderr[-2000:]}")
    rows = {}
    for line in run.stdout.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) == 7 and cells[1].isdigit():
            rows[cells[0]] = cells
    if not run.stdout.startswith("| opponent (1+0.01) | games | W / D / L |"):
        failures.append(f"no table header: {run.stdout[:200]!r}")
    for name, program in listed:
        if (name, program) in installed:
            cells = rows.get(name)
            if cells is None:
                failures.append(f"no row for {name}")
                continue
            w, d, l = (int(x) for x in cells[2].split(" / "))
            if cells[1] != "2" or w + d + l != 2 or cells[6] != "0":
                failures.append(f"row for {name}: {cells}")
        elif f"skipping {name}: {program} is not installed" not in run.stderr:
            failures.append(f"no message for the missing {name}")
    if len(rows) != len(installed):
        failures.append(f"{len(rows)} rows for {len(installed)} installed opponents")
    for f in failures:
        print("FAIL", f)
    print(f"{len(installed)} of {len(listed)} opponents installed; " + ("ok" if not failures else "failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
