"""What the tests of the programs run through another layer (wine, qemu) share: a tally of
named checks, the process checks and the bench total."""
import re
import subprocess
import tempfile

from session import Engine, run_session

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


def threaded_search(engine, name):
    """The standard mode at 4 threads: a search to a depth and one to a node limit, then go
    infinite ended by stop."""
    lines = [b"uci", b"setoption name Threads value 4", b"position startpos", b"go depth 8",
             b"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", b"go nodes 200000"]
    out, status = run_session(list(engine) + ["--strict-uci"], lines, timeout=300)
    moves = re.findall(rb"^bestmove \S+", out, re.M)
    check(f"{name}: Threads 4 searches to a depth and to a node limit", status == 0 and len(moves) == 2,
          f"exit status {status}, {moves}")
    with Engine(list(engine), args=["--strict-uci"]) as e:
        e.send(b"uci\nsetoption name Threads value 4\nposition startpos\ngo infinite\n")
        deepened = e.wait_for(rb"^info depth 6 ", 120)
        e.send(b"stop\n")
        stopped = e.wait_for(rb"^bestmove ", 60)
        _, status = e.finish()
    check(f"{name}: Threads 4, go infinite ended by stop", deepened and stopped and status == 0, f"exit status {status}")
