#!/usr/bin/env python3
"""The bench comparison on fake benches: small scripts that print a given node total (one per
run, from a list) and log each run, so no commit has to be built.

usage: test_compare.py COMPARE_BENCHES_PY"""
import os
import subprocess
import sys
import tempfile

results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""), flush=True)


def Fake(directory, arch, totals, status=0):
    """A bench that prints totals[i] on its i-th run (the last one from then on) or nothing
    for None, then exits with status; every run appends a line to runs.log in its directory."""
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


def Runs(directory):
    log = os.path.join(directory, "runs.log")
    return open(log).read().split("\n")[:-1] if os.path.exists(log) else []


def Compare(script, base, new, *options):
    return subprocess.run([sys.executable, script, *options, base, new], capture_output=True, text=True, timeout=60)


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        # Equal trees: both architectures reported, runs alternate at the asked depth.
        base, new = os.path.join(tmp, "same", "base"), os.path.join(tmp, "same", "new")
        for arch in ("64", "32"):
            Fake(base, arch, [4948699])
            Fake(new, arch, [4948699])
        run = Compare(script, base, new, "--runs", "3", "--depth", "7")
        check("equal totals compare", run.returncode == 0, run.stdout + run.stderr)
        ratios = [line for line in run.stdout.splitlines() if "ratio new/base" in line]
        check("a ratio for each architecture", len(ratios) == 2 and ratios[0].startswith("64")
              and ratios[1].startswith("32") and all("4948699 nodes" in r for r in ratios), run.stdout)
        check("medians and rates for both builds",
              sum(1 for line in run.stdout.splitlines() if line.split()[:2] in (["64", "base"], ["64", "new"])) == 2,
              run.stdout)
        check("runs each build the asked number of times at the asked depth",
              Runs(base) == ["7"] * 6 and Runs(new) == ["7"] * 6, f"{Runs(base)} {Runs(new)}")

        # Each fault: (name, base totals, new totals, base status, exit status, text, runs of base)
        faults = [
            ("different totals refused after the first pair", [176318], [176319], 0, 1,
             "refusing to compare: node totals differ: base 176318, new 176319", 1),
            ("a total that changes between runs refused", [176318], [176318, 176320], 0, 1,
             "refusing to compare", 2),
            ("a bench without a total", [None], [176318], 0, 2, "printed no node total", 1),
            ("a bench that fails", [176318], [176318], 3, 2, "exited with status 3", 1),
        ]
        for name, base_totals, new_totals, status, want, text, base_runs in faults:
            base, new = os.path.join(tmp, name, "base"), os.path.join(tmp, name, "new")
            Fake(base, "64", base_totals, status)
            Fake(new, "64", new_totals)
            run = Compare(script, base, new, "--arches", "64", "--runs", "5")
            check(name, run.returncode == want and text in run.stderr and len(Runs(base)) == base_runs,
                  f"status {run.returncode}, {len(Runs(base))} runs, {run.stderr!r}")

        run = Compare(script, base, os.path.join(tmp, "nowhere"), "--arches", "64")
        check("a missing bench", run.returncode == 2 and "no bench program" in run.stderr, run.stderr)

    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
