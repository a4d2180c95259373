#!/usr/bin/env python3
"""Runs a Node test of this folder after installing its npm packages from the committed lock
file (once, under a lock: the tests of both builds may start together).

usage: run_node.py SCRIPT ARG...; exits 77 (skipped) when node or npm is missing."""
import fcntl
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGES = ("node-uci", "chess.js")


def installed():
    return all(os.path.exists(os.path.join(HERE, "node_modules", p, "package.json")) for p in PACKAGES)


def main():
    for tool in ("node", "npm"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed (Debian packages nodejs and npm)")
            return 77
    with open(os.path.join(HERE, ".npm-install.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not installed():
            subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=HERE, check=True,
                           stdout=subprocess.DEVNULL, timeout=600)
    return subprocess.run(["node", os.path.join(HERE, sys.argv[1]), *sys.argv[2:]]).returncode


if __name__ == "__main__":
    sys.exit(main())
