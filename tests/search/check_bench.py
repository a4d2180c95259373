"""Runs the bench tool at a small depth and compares its node total with the recorded one."""
import re
import subprocess
import sys
import tempfile


def main():
    bench, depth, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with tempfile.TemporaryDirectory() as cwd:  # the searches leave their log file there
        run = subprocess.run([bench, depth], cwd=cwd, capture_output=True, text=True, timeout=300)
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
