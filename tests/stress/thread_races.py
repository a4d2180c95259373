"""Threaded searches with input arriving at random moments, for a race detector: Threads 2 to
8, searches ended by stop, ponderhit and the clock, by quit and by the end of input, node
limits, several lines and Threads changed between searches. Every session must end with the
expected exit status and write nothing to standard error (a ThreadSanitizer report goes
there).

    thread_races.py [--sessions N] [--seed S] ENGINE
"""
import argparse
import random
import subprocess
import sys
import time

POSITIONS = [
    b"position startpos",
    b"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    b"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    b"position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    b"position fen k7/8/2K5/8/8/8/8/7R w - - 0 1",
    b"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
]
GOS = [b"go infinite", b"go ponder wtime 3000 btime 3000 winc 30 binc 30", b"go movetime 300", b"go depth 30",
       b"go nodes 400000", b"go wtime 2000 btime 2000", b"go infinite searchmoves e2e4 d2d4"]


def session(rng):
    """The lines of one session and how it ends: 'quit', 'eof' or 'done'."""
    lines = [(b"uci", 0), (b"setoption name Threads value %d" % rng.randint(2, 8), 0)]
    if rng.random() < 0.3:
        lines.append((b"setoption name MultiPV value %d" % rng.randint(2, 3), 0))
    for _ in range(rng.randint(1, 4)):
        lines += [(rng.choice(POSITIONS), 0), (rng.choice(GOS), 0)]
        for _ in range(rng.randint(0, 3)):
            word = rng.choice([b"isready", b"ponderhit", b"stop", b"setoption name Threads value 3"])
            lines.append((word, rng.uniform(0, 0.4)))
        lines.append((b"stop", rng.uniform(0, 0.5)))
        if rng.random() < 0.2:
            lines.append((b"setoption name Threads value %d" % rng.randint(1, 8), 0))
    end = rng.choice(["quit", "eof", "done"])
    if end == "quit":
        lines += [(b"go infinite", 0), (b"quit", rng.uniform(0, 0.3))]
    elif end == "eof":
        lines.append((b"go infinite", rng.uniform(0, 0.1)))
    else:
        lines += [(b"isready", 0), (b"quit", 0.2)]
    return lines, end


def run(engine, lines):
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        for line, delay in lines:
            time.sleep(delay)
            p.stdin.write(line + b"\n")
            p.stdin.flush()
        p.stdin.close()
    except BrokenPipeError:
        pass  # quit came first
    try:
        p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        return None, b"no exit within 120 s"
    return p.returncode, p.stderr.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sessions", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("engine")
    a = parser.parse_args()
    rng = random.Random(a.seed)
    failed = 0
    for n in range(a.sessions):
        lines, end = session(rng)
        status, err = run(a.engine, lines)
        if status != 0 or err:
            failed += 1
            print(f"session {n} ({end}): exit status {status}", file=sys.stderr)
            print(b"\n".join(line for line, _ in lines).decode(), file=sys.stderr)
            print(err.decode(errors="replace")[:20000], file=sys.stderr)
    print(f"{a.sessions - failed} of {a.sessions} threaded sessions clean")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
