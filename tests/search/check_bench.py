"""Runs a bench command (tavrik-bench DEPTH, or tavrik64 bench DEPTH) and compares its node total
with the recorded one.

Usage: check_bench.py EXPECTED_NODES COMMAND..."""
import re
import subprocess
import sys
import tempfile


def main():
    expected, command = int(sys.argv[1]), sys.argv[2:]
    with tempfile.TemporaryDirectory() as cwd:  # the searches leave their log file there
        run = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=300)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    found = re.search(r"^Nodes searched: (\d+)$", run.stdout, re.M)
    if run.returncode != 0 or not found:
        print(f"bench exited with {run.returncode} and no node total")
        return 1
    total = int(found.group(1))
    if total != expected:
        print(f"node total {total}, recorded {expected}: the search tree changed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
