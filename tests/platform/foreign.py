"""What the tests of the programs run through another layer (wine, qemu) share: a tally of
named checks, the process checks and the bench total."""
import re
import subprocess
import tempfile

results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""), flush=True)


def summary():
    """Prints the tally; the exit status (1 when a check failed or none ran)."""
    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed or not results else 0


def process_checks(engine, name, checks, tries=1):
    """Each check of test_process on engine; one that fails is tried again, up to tries times
    in all, and each new try is said."""
    for process_check in checks:
        problem = None
        for attempt in range(tries):
            try:
                process_check(engine)
                problem = None
                break
            except (AssertionError, subprocess.TimeoutExpired) as found:
                problem = found
                if attempt + 1 < tries:
                    print(f"note: {name}: {process_check.__name__}: {found}; tried again", flush=True)
        check(f"{name}: {process_check.__name__}", problem is None, str(problem))


def bench_total(command, name, args, nodes, timeout=600):
    """Runs the bench with args in a folder of its own and checks its node total; returns the
    speed it printed (0 without one)."""
    with tempfile.TemporaryDirectory() as cwd:
        got = subprocess.run([str(c) for c in command] + list(args), cwd=cwd, capture_output=True, timeout=timeout)
    out = got.stdout.decode(errors="replace")
    found = re.search(r"^Nodes searched: (\d+)$", out, re.M)
    speed = re.search(r"^Nodes/second: (\d+)$", out, re.M)
    check(f"{name}: bench {' '.join(args)} total {nodes}",
          got.returncode == 0 and found is not None and int(found.group(1)) == nodes,
          f"exit status {got.returncode}, {found.group(0) if found else 'no total'}")
    return int(speed.group(1)) if speed else 0
