#!/usr/bin/env python3
"""Runs the benches of two builds in turn and compares their speed.

Usage: compare_benches.py [--depth N] [--hash MB] [--runs N] [--arches "64 32"]
                          [--base-name TEXT] [--new-name TEXT] BASE_DIR NEW_DIR

Each directory holds tavrik-bench64 and/or tavrik-bench32. For each architecture the two
benches run alternately (base, new, base, new, ...) from a scratch directory, RUNS times each,
as `tavrik-bench DEPTH` or, with a table size other than 1 MB, `tavrik-bench DEPTH MB`.
The time of a run is the processor time the operating system accounts to the child (user +
system), start-up included. Prints each build's median time and nodes per second, and the
ratio new/base of the times, taken pair by pair (so a drift of the machine's speed during the
runs cancels out) with its median and range.

Refuses to compare, with exit status 1, when the node totals of the two builds differ, or
when one build's total changes between runs: different trees make different work. Exit status
2 when a bench cannot be run or prints no total.
"""
import argparse
import os
import re
import statistics
import sys
import tempfile

import timing

TOTAL = re.compile(rb"^Nodes searched: (\d+)$", re.M)


class Refusal(Exception):
    pass


class BenchFailure(Exception):
    pass


def Bench_Arguments(depth, hash_mb):
    """The bench's arguments; the default table size is left out, as older benches take none."""
    return [str(depth)] + ([str(hash_mb)] if hash_mb != 1 else [])


def Run(bench, depth, hash_mb, cwd):
    """Node total and processor seconds of one run."""
    arguments = Bench_Arguments(depth, hash_mb)
    out, status, seconds = timing.Run([bench, *arguments], cwd)
    found = TOTAL.search(out)
    if status != 0 or not found:
        raise BenchFailure(f"{bench} {' '.join(arguments)} exited with status {status}"
                           f"{'' if found else ' and printed no node total'}")
    return int(found.group(1)), seconds


def Compare(base, new, depth, hash_mb, runs, cwd):
    """Median seconds of both, the pair ratios new/base and the common node total."""
    totals = {base: set(), new: set()}

    def Timed(bench):
        def Once():
            nodes, seconds = Run(bench, depth, hash_mb, cwd)
            totals[bench].add(nodes)
            return seconds
        return Once

    def Checked_New():
        # Checked after every pair so a difference is reported before the long part.
        seconds = Timed(new)()
        if totals[base] != totals[new] or len(totals[base]) > 1:
            raise Refusal(f"node totals differ: base {Totals_Text(totals[base])}, "
                          f"new {Totals_Text(totals[new])}; the builds search different trees, "
                          "so their times are not comparable")
        return seconds

    base_s, new_s, _ = timing.Alternate(runs, Timed(base), Checked_New)
    ratios = [n / b if b > 0 else float("inf") for b, n in zip(base_s, new_s)]
    return statistics.median(base_s), statistics.median(new_s), ratios, totals[base].pop()


def Totals_Text(totals):
    return " and ".join(str(t) for t in sorted(totals))


def Rate(nodes, seconds):
    return f"{nodes / seconds:.0f}" if seconds > 0 else "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--depth", type=int, default=9)
    parser.add_argument("--hash", type=int, default=1, help="table megabytes, 1 to 1024")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--arches", default="64 32", help="architectures, in one argument")
    parser.add_argument("--base-name", default="base")
    parser.add_argument("--new-name", default="new")
    parser.add_argument("base_dir")
    parser.add_argument("new_dir")
    args = parser.parse_args()
    if args.runs < 1 or args.depth < 1:
        parser.error("--runs and --depth must be at least 1")
    if not 1 <= args.hash <= 1024:
        parser.error("--hash must be 1 to 1024")

    pairs = []
    for arch in args.arches.split():
        base = os.path.join(os.path.abspath(args.base_dir), f"tavrik-bench{arch}")
        new = os.path.join(os.path.abspath(args.new_dir), f"tavrik-bench{arch}")
        missing = [path for path in (base, new) if not os.access(path, os.X_OK)]
        if missing:
            print(f"no bench program at {' and '.join(missing)}", file=sys.stderr)
            return 2
        pairs.append((arch, base, new))

    print(f"bench depth {args.depth}, hash {args.hash} MB, {args.runs} runs of each build, alternating; "
          "processor time (user + system) of the whole process")
    print(f"base: {args.base_name}\nnew:  {args.new_name}")
    print(f"{'arch':<5} {'build':<5} {'median s':>9} {'nodes/s':>10}")
    with tempfile.TemporaryDirectory() as cwd:  # the engine leaves its log file there
        for arch, base, new in pairs:
            try:
                base_s, new_s, ratios, nodes = Compare(base, new, args.depth, args.hash, args.runs, cwd)
            except Refusal as refusal:
                print(f"tavrik-bench{arch}: refusing to compare: {refusal}", file=sys.stderr)
                return 1
            except BenchFailure as failure:
                print(f"tavrik-bench{arch}: {failure}", file=sys.stderr)
                return 2
            print(f"{arch:<5} {'base':<5} {base_s:>9.3f} {Rate(nodes, base_s):>10}")
            print(f"{arch:<5} {'new':<5} {new_s:>9.3f} {Rate(nodes, new_s):>10}")
            print(f"{arch:<5} ratio new/base {statistics.median(ratios):.3f} "
                  f"(pairs {min(ratios):.3f} to {max(ratios):.3f}), {nodes} nodes in both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
