#!/usr/bin/env python3
"""The web build under Node beside the native program, measured in one run:

    bench/web.py [--native build] [--web build-web] [--depth 9] [--runs 5] [--reps 3]

(--runs 0 or --reps 0 leaves that part out.)

- bench speed: the native bench (tavrik-bench64) and the web bench under Node, then the
  fallback build (`tavrik-wasm bench` with TAVRIK_WASM_MODE=asyncify), run in turn RUNS times
  each; the nodes per second each prints and the ratios web/native taken run by run. The
  native bench reports processor time, the web one wall time (it has no other clock).
- stop and quit: bench/responsiveness.py's runs (REPS per position) for tavrik64 and for the
  tavrik-wasm command in both modes.
- sizes of the engine's files, raw and gzipped.

Exits 1 when the node totals differ, 2 when a program cannot be run."""
import argparse
import gzip
import os
import pathlib
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

import responsiveness

TOTAL = re.compile(rb"^Nodes searched: (\d+)$", re.M)
SPEED = re.compile(rb"^Nodes/second: (\d+)$", re.M)


def bench_run(argv, env=None):
    """(nodes, nodes per second as printed, nodes per second of the whole process's wall time)
    of one bench run."""
    began = time.monotonic()
    run = subprocess.run(argv, capture_output=True, env=env, timeout=900)
    wall = time.monotonic() - began
    total, speed = TOTAL.search(run.stdout), SPEED.search(run.stdout)
    if run.returncode != 0 or not total or not speed:
        print(f"{' '.join(argv)}: status {run.returncode}, no bench figures", file=sys.stderr)
        sys.exit(2)
    return int(total.group(1)), int(speed.group(1)), int(total.group(1)) / wall


def speeds(args):
    asyncify = dict(os.environ, TAVRIK_WASM_MODE="asyncify")
    programs = [("native tavrik-bench64", [str(args.native / "tavrik-bench64"), str(args.depth)], None),
                ("web, Node", [str(args.web / "tavrik-bench"), str(args.depth)], None),
                ("web fallback, Node", [str(args.web / "tavrik-wasm"), "bench", str(args.depth)], asyncify)]
    figures = {name: [] for name, _, _ in programs}
    native_wall = []
    totals = set()
    for name, argv, env in programs:  # warm-up
        bench_run(argv, env)
    for _ in range(args.runs):
        for name, argv, env in programs:
            nodes, speed, wall_speed = bench_run(argv, env)
            totals.add(nodes)
            figures[name].append(speed)
            if name == programs[0][0]:
                native_wall.append(wall_speed)
    print(f"bench {args.depth}, {args.runs} runs each, in turn; nodes/s as each bench prints it, and "
          f"ratios to the native one's\nprocessor-time figure and to its whole process's wall time")
    native = figures[programs[0][0]]

    def ratio_text(values, against):
        ratios = [w / n for w, n in zip(values, against)]
        return f"{statistics.median(ratios):.3f} ({min(ratios):.3f} to {max(ratios):.3f})"

    print(f"  {'native wall time':24} {statistics.median(native_wall):>10.0f} nodes/s")
    for name, _, _ in programs:
        line = f"  {name:24} {statistics.median(figures[name]):>10.0f} nodes/s"
        if figures[name] is not native:
            line += f"   {ratio_text(figures[name], native)} of processor, {ratio_text(figures[name], native_wall)} of wall"
        print(line)
    if len(totals) != 1:
        print(f"node totals differ: {sorted(totals)}")
        return 1
    print(f"  node total {totals.pop()}")
    return 0


def responsiveness_figures(args):
    rng = random.Random(1)
    engines = [("native tavrik64", str(args.native / "tavrik64"), None),
               ("web, Node", str(args.web / "tavrik-wasm"), "shared"),
               ("web fallback, Node", str(args.web / "tavrik-wasm"), "asyncify")]
    print(f"\nstop -> bestmove and quit -> exit, {args.reps} runs per position, {len(responsiveness.POSITIONS)} positions")
    print(f"  {'':24} {'stop: median, worst':25} {'quit: median, worst':25}")
    with tempfile.TemporaryDirectory() as cwd:
        for name, command, mode in engines:
            if mode:
                os.environ["TAVRIK_WASM_MODE"] = mode
            stops, quits = [], []
            for _, position in responsiveness.POSITIONS:
                for _ in range(args.reps):
                    stop, quit_ = responsiveness.one_run(command, position, rng, cwd)
                    quits.append(quit_)
                    if stop is not None:
                        stops.append(stop)
            os.environ.pop("TAVRIK_WASM_MODE", None)
            print(f"  {name:24} {responsiveness.figures(stops)} {responsiveness.figures(quits)}", flush=True)


def sizes(args):
    print("\nsizes (raw, gzipped)")
    for path in sorted((args.web / "package" / "engine").glob("tavrik-*.*")):
        data = path.read_bytes()
        print(f"  {path.name:24} {len(data) / 1024:8.1f} KiB {len(gzip.compress(data, 9)) / 1024:8.1f} KiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", type=pathlib.Path, default=pathlib.Path("build"))
    parser.add_argument("--web", type=pathlib.Path, default=pathlib.Path("build-web"))
    parser.add_argument("--depth", type=int, default=9)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--reps", type=int, default=3)
    args = parser.parse_args()
    args.native, args.web = args.native.resolve(), args.web.resolve()
    status = speeds(args) if args.runs > 0 else 0
    if args.reps > 0:
        responsiveness_figures(args)
    sizes(args)
    return status


if __name__ == "__main__":
    sys.exit(main())
