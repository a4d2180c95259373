#!/usr/bin/env python3
"""The bench comparison on fake benches: small scripts that print a given node total (one per
run, from a list) and log each run, so no commit has to be built.

Usage: test_compare.py COMPARE_BENCHES_PY. Prints one line per check and a final
"N passed, M failed"."""
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

SCRIPT = sys.argv[1]


def fake(directory, arch, totals, status=0):
    """A bench that prints totals[i] on its i-th run (the last one from then on), or no total
    for None, then exits with status; every run appends its arguments to runs.log."""
    os.makedirs(directory, exist_ok=True)
    path = os.path.join(directory, f"tavrik-bench{arch}")
    with open(path, "w") as f:
        f.write(f"""#!/usr/bin/env python3
import os, sys
log = os.path.join({directory!r}, "runs.log")
run = sum(1 for _ in open(log)) if os.path.exists(log) else 0
open(log, "a").write(" ".join(sys.argv[1:]) + "\\n")
totals = {totals!r}
total = totals[min(run, len(totals) - 1)]
if total is not None:
    print("Depth: " + sys.argv[1])
    print("Nodes searched: %d" % total)
sys.exit({status})
""")
    os.chmod(path, 0o755)


def runs(directory):
    log = os.path.join(directory, "runs.log")
    return open(log).read().split("\n")[:-1] if os.path.exists(log) else []


def compare(base, new, *options):
    return subprocess.run([sys.executable, SCRIPT, *options, base, new], capture_output=True, text=True, timeout=60)


def equal_totals_are_compared(tmp):
    base, new = os.path.join(tmp, "base"), os.path.join(tmp, "new")
    for arch in ("64", "32"):
        fake(base, arch, [4948699])
        fake(new, arch, [4948699])
    run = compare(base, new, "--runs", "3", "--depth", "7")
    expect_equal(run.returncode, 0, f"exit status ({run.stderr})")
    lines = [line.split() for line in run.stdout.splitlines()]
    expect_equal([line[:2] for line in lines if line[:1] in (["64"], ["32"])],
                 [["64", "base"], ["64", "new"], ["64", "ratio"], ["32", "base"], ["32", "new"], ["32", "ratio"]],
                 "rows per architecture")
    expect(all("4948699" in line for line in lines if line[1:2] == ["ratio"]), run.stdout)
    # Alternating runs, each at the asked depth; a table size only when it is not the default.
    expect_equal((runs(base), runs(new)), (["7"] * 6, ["7"] * 6), "runs of each build")
    run = compare(base, new, "--runs", "2", "--depth", "5", "--hash", "64", "--arches", "64")
    expect_equal(run.returncode, 0, f"exit status with --hash ({run.stderr})")
    expect("hash 64 MB" in run.stdout, run.stdout)
    expect_equal((runs(base)[6:], runs(new)[6:]), (["5 64"] * 2, ["5 64"] * 2), "runs with a table size")


# name, base totals, new totals, base exit status, expected exit status, message, runs of base
FAULTS = [
    ("different totals refused after the first pair", [176318], [176319], 0, 1,
     "refusing to compare: node totals differ: base 176318, new 176319", 1),
    ("a total that changes between runs refused", [176318], [176318, 176320], 0, 1, "refusing to compare", 2),
    ("a bench without a total", [None], [176318], 0, 2, "printed no node total", 1),
    ("a bench that fails", [176318], [176318], 3, 2, "exited with status 3", 1),
]


def faults_stop_the_comparison(tmp):
    for name, base_totals, new_totals, status, want, text, base_runs in FAULTS:
        base, new = os.path.join(tmp, name, "base"), os.path.join(tmp, name, "new")
        fake(base, "64", base_totals, status)
        fake(new, "64", new_totals)
        run = compare(base, new, "--arches", "64", "--runs", "5")
        expect_equal((run.returncode, len(runs(base))), (want, base_runs), f"{name}: status and runs ({run.stderr})")
        expect(text in run.stderr, f"{name}: {run.stderr!r}")
    run = compare(base, os.path.join(tmp, "nowhere"), "--arches", "64")
    expect(run.returncode == 2 and "no bench program" in run.stderr, f"missing bench: {run.stderr!r}")


def in_tmp(check):
    def wrapped():
        with tempfile.TemporaryDirectory() as tmp:
            check(tmp)
    wrapped.__name__ = check.__name__
    return wrapped


if __name__ == "__main__":
    sys.exit(run_checks([in_tmp(c) for c in (equal_totals_are_compared, faults_stop_the_comparison)]))
