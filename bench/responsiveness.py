#!/usr/bin/env python3
"""How fast the engine answers a host during `go infinite`: wall time from writing `stop` to
reading `bestmove`, and from writing `quit` to the end of the process. Each command is sent
after a random delay of 0.2 to 2 s, REPS times per position, each time in a fresh process.

    bench/responsiveness.py ENGINE [ENGINE ...] [--reps N] [--seed S]

The engine polls its input every 50001 horizon nodes, so the figures follow its speed in the
position. A search that ends by itself (a mate found) answers before the stop; such runs are
counted apart and leave the stop figures out.
"""
import argparse
import os
import queue
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

POSITIONS = [
    ("start", "position startpos"),
    ("middlegame", "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
    ("endgame", "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"),
    ("mate in 1", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"),
    ("mating attack", "position fen r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1"),
    ("queen v king", "position fen 8/8/8/4k3/8/8/8/KQ6 w - - 0 1"),
    ("queens, checks", "position fen 8/5k2/8/8/8/8/1q6/Q5K1 w - - 0 1"),
]


class Engine:
    """A process whose output lines a thread timestamps as they arrive, so the pipe never
    fills while the main thread sleeps."""

    def __init__(self, command, cwd):
        self.proc = subprocess.Popen([command], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd)
        self.lines = queue.Queue()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.put((time.monotonic(), raw.decode("latin-1").rstrip("\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, line):
        self.proc.stdin.write(line.encode() + b"\n")
        self.proc.stdin.flush()
        return time.monotonic()

    def wait_for(self, prefix, timeout=60):
        """The arrival time of the next line with the prefix; None at the end of output."""
        deadline = time.monotonic() + timeout
        while True:
            stamp, line = self.lines.get(timeout=max(0.001, deadline - time.monotonic()))
            if line is None:
                return None
            if line.startswith(prefix):
                return stamp

    def answered(self, prefix):
        """Whether a line with the prefix has already arrived (and takes it)."""
        while True:
            try:
                _, line = self.lines.get_nowait()
            except queue.Empty:
                return False
            if line is not None and line.startswith(prefix):
                return True


def program_path(command):
    """A path with a folder in it is made absolute, since the engine runs in a temporary
    folder; a bare name is left to the PATH."""
    return os.path.abspath(command) if os.sep in command else command


def one_run(command, position, rng, cwd):
    """(stop latency or None if the search ended first, quit latency), in seconds."""
    engine = Engine(command, cwd)
    try:
        engine.send("uci")
        engine.wait_for("uciok")
        engine.send(position)
        engine.send("go infinite")
        time.sleep(rng.uniform(0.2, 2.0))
        stop_latency = None
        if not engine.answered("bestmove"):
            sent = engine.send("stop")
            stop_latency = engine.wait_for("bestmove") - sent
        engine.send(position)
        engine.send("go infinite")
        time.sleep(rng.uniform(0.2, 2.0))
        sent = engine.send("quit")
        engine.proc.wait(60)
        quit_latency = time.monotonic() - sent
        return stop_latency, quit_latency
    finally:
        if engine.proc.poll() is None:
            engine.proc.kill()
            engine.proc.wait()


def figures(values):
    if not values:
        return "           -           -"
    return "%9.1f ms %9.1f ms" % (1000 * statistics.median(values), 1000 * max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engines", nargs="+")
    parser.add_argument("--reps", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as cwd:
        for command in args.engines:
            print("%s, %d runs per position" % (os.path.basename(command), args.reps))
            print("%-14s %-25s %-25s %s" % ("position", "stop: median, worst", "quit: median, worst", "ended before stop"))
            for name, position in POSITIONS:
                stops, quits, early = [], [], 0
                for _ in range(args.reps):
                    stop, quit_ = one_run(program_path(command), position, rng, cwd)
                    quits.append(quit_)
                    if stop is None:
                        early += 1
                    else:
                        stops.append(stop)
                print("%-14s %s %s %5d" % (name, figures(stops), figures(quits), early), flush=True)
            print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
