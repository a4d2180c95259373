#!/usr/bin/env python3
"""Threads in the standard mode, measured: wall time to a fixed depth, nodes and nodes per
second at each thread count (summed over a few positions, the median of RUNS runs each, every
run in a fresh process with a cleared table), then the wall time from writing `stop` to
reading `bestmove` during `go infinite` at STOP_THREADS threads, after a random delay.

    bench/threads.py ENGINE [--threads 1,2,4,8,15] [--depth 14] [--runs 3]
                     [--stop-threads 8] [--stop-runs 30] [--seed S]
                     [--openings N] [--game-depths 9,10,11,12]

With --openings N it measures instead what a game sees: from each of the first N random
openings (tools/match/openings-random.txt), one search with no depth limit until the main
thread's line of the deepest of the game depths, and the wall time until each depth's line,
summed over the openings (a depth limit would also stop helpers that are a depth ahead).
A second table gives the geometric mean of each opening's speed-up over the first thread
count, which a few long searches sway less than the sums.

ENGINE is the standard program (tavrik). The figures depend on the machine's load: say it.
"""
import argparse
import math
import os
import random
import re
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from responsiveness import Engine, program_path  # noqa: E402

POSITIONS = [
    "position startpos",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]
NODES = re.compile(r" nodes (\d+)")


def started(command, threads, cwd):
    """The engine after uci, with Hash 64 and the threads set."""
    e = Engine(command, cwd)
    e.send("uci")
    e.wait_for("uciok")
    e.send("setoption name Hash value 64")
    e.send("setoption name Threads value %d" % threads)
    return e


def to_depth(command, threads, position, depth, cwd):
    """(wall seconds from go to bestmove, nodes of the last line)."""
    e = started(command, threads, cwd)
    try:
        e.send("isready")
        e.wait_for("readyok")
        e.send(position)
        sent = e.send("go depth %d" % depth)
        nodes = 0
        while True:
            stamp, line = e.lines.get(timeout=600)
            if line is None:
                raise RuntimeError("the engine ended")
            m = NODES.search(line)
            if m:
                nodes = int(m.group(1))
            if line.startswith("bestmove"):
                return stamp - sent, nodes
    finally:
        e.proc.stdin.close()
        e.proc.wait(60)


OPENINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "match", "openings-random.txt")


def game_depths(command, threads, openings, depths, cwd):
    """Per opening, the wall seconds until the main line of each depth."""
    e = started(command, threads, cwd)
    times = []
    try:
        for moves in openings:
            e.send("ucinewgame")
            e.send("isready")
            e.wait_for("readyok")
            e.send("position startpos moves " + " ".join(moves))
            sent = e.send("go infinite")
            total = {}
            while True:
                stamp, line = e.lines.get(timeout=600)
                if line is None:
                    raise RuntimeError("the engine ended")
                f = line.split()
                if len(f) > 2 and f[:2] == ["info", "depth"] and " pv " in line:
                    if int(f[2]) in depths and int(f[2]) not in total:
                        total[int(f[2])] = stamp - sent
                    if int(f[2]) >= max(depths):
                        break
            e.send("stop")
            e.wait_for("bestmove")
            times.append(total)
    finally:
        e.proc.stdin.close()
        e.proc.wait(60)
    return times


def game_depth_table(command, a, cwd):
    depths = [int(d) for d in a.game_depths.split(",")]
    with open(OPENINGS) as f:
        openings = [line.split() for line in f if not line.startswith("#")][:a.openings]
    print("%d random openings, the main line of each depth, median of %d runs" % (len(openings), a.runs))
    print("%7s " % "threads" + " ".join("%15s" % ("depth %d" % d) for d in depths))
    first = first_each = None
    means = []
    for threads in [int(t) for t in a.threads.split(",")]:
        runs = [game_depths(command, threads, openings, depths, cwd) for _ in range(a.runs)]
        seconds = {d: statistics.median(sum(o[d] for o in r) for r in runs) for d in depths}
        each = [{d: statistics.median(r[i][d] for r in runs) for d in depths} for i in range(len(openings))]
        first, first_each = first or seconds, first_each or each
        means.append((threads, {d: math.exp(statistics.fmean(math.log(f[d] / o[d]) for f, o in zip(first_each, each)))
                                for d in depths}))
        print("%7d " % threads + " ".join("%7.2f s %5.2fx" % (seconds[d], first[d] / seconds[d]) for d in depths),
              flush=True)
    print("each opening's speed-up, geometric mean")
    for threads, mean in means:
        print("%7d " % threads + " ".join("%15s" % ("%.2fx" % mean[d]) for d in depths))


def stop_latency(command, threads, position, rng, cwd):
    e = Engine(command, cwd)
    try:
        e.send("uci")
        e.wait_for("uciok")
        e.send("setoption name Threads value %d" % threads)
        e.send(position)
        e.send("go infinite")
        time.sleep(rng.uniform(0.2, 1.5))
        sent = e.send("stop")
        return e.wait_for("bestmove") - sent
    finally:
        e.proc.stdin.close()
        e.proc.wait(60)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine")
    parser.add_argument("--threads", default="1,2,4,8,15")
    parser.add_argument("--depth", type=int, default=14)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--stop-threads", type=int, default=8)
    parser.add_argument("--stop-runs", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--openings", type=int, default=0)
    parser.add_argument("--game-depths", default="9,10,11,12")
    a = parser.parse_args()
    command = program_path(a.engine)
    rng = random.Random(a.seed)
    print("load average at the start: %.1f %.1f %.1f" % os.getloadavg())
    if a.openings:
        with tempfile.TemporaryDirectory() as cwd:
            game_depth_table(command, a, cwd)
        print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())
        return 0
    with tempfile.TemporaryDirectory() as cwd:
        print("%d positions to depth %d, median of %d runs" % (len(POSITIONS), a.depth, a.runs))
        print("%7s %12s %12s %12s %9s" % ("threads", "time", "nodes", "nodes/s", "speed-up"))
        first = None
        for threads in [int(t) for t in a.threads.split(",")]:
            runs = []
            for _ in range(a.runs):
                results = [to_depth(command, threads, p, a.depth, cwd) for p in POSITIONS]
                runs.append((sum(r[0] for r in results), sum(r[1] for r in results)))
            seconds = statistics.median(r[0] for r in runs)
            nodes = int(statistics.median(r[1] for r in runs))
            first = first or seconds
            print("%7d %10.3f s %12d %12.0f %8.2fx" % (threads, seconds, nodes, nodes / seconds, first / seconds),
                  flush=True)
        stops = [stop_latency(command, a.stop_threads, POSITIONS[i % len(POSITIONS)], rng, cwd)
                 for i in range(a.stop_runs)]
        if stops:  # --stop-runs 0 leaves it out
            print("stop to bestmove at %d threads, %d runs: median %.1f ms, worst %.1f ms"
                  % (a.stop_threads, a.stop_runs, 1000 * statistics.median(stops), 1000 * max(stops)))
    print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
