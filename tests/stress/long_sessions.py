"""Long sessions a host may really send: games past 256 plies, a thousand searches in one
process, Hash resizes between searches, deep searches ended by stop or movetime, over-long
and binary lines. Each session must end with the expected exit status, write nothing to
standard error and print none of the engine's self-check errors.

    long_sessions.py [--short] [--no-big-hash] ENGINE [WRAPPER ARGS...]

The engine command may be a wrapper such as valgrind followed by the engine; --short runs
fewer and shallower searches, for slow wrappers.
"""
import os
import random
import re
import selectors
import subprocess
import sys
import tempfile
import time

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
POSITIONS = [
    "position startpos",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "position fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "position fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "position fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1",
]
# Few pieces, many checks: the checking lines are extended and run deep.
DEEP = [
    "position fen 8/5k2/8/8/8/8/1q6/Q5K1 w - - 0 1",
    "position fen 3k4/8/8/8/8/8/8/3KQ2q w - - 0 1",
    "position fen 8/8/3k4/8/8/3K4/8/7N w - - 0 1",
    "position fen 8/8/8/8/8/8/R7/k1K5 b - - 0 1",
]
MOVE = re.compile(r"^bestmove ([a-h][1-8][a-h][1-8][qrbn]?|\(none\))$")
SELF_CHECK = re.compile(r"^(ERROR|white test_)", re.M)


class Failure(Exception):
    pass


class Engine:
    """One engine process, driven line by line with a deadline on every wait."""

    def __init__(self, command, cwd):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd)
        self.buffer = b""
        self.output = []
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.proc.stdout, selectors.EVENT_READ)

    def send(self, line):
        data = line if isinstance(line, bytes) else line.encode()
        self.proc.stdin.write(data + b"\n")
        self.proc.stdin.flush()

    def read_line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not self.selector.select(left):
                raise Failure("no answer in time")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise Failure("the engine ended early, status %s" % self.proc.wait())
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        text = line.decode("latin-1")
        self.output.append(text)
        return text

    def until(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while True:
            line = self.read_line(deadline)
            if line.startswith(prefix):
                return line

    def search(self, go, timeout):
        """Sends a go line and returns the move of its bestmove line."""
        self.send(go)
        line = self.until("bestmove", timeout)
        match = MOVE.match(line)
        if not match:
            raise Failure("bad answer %r to %r" % (line, go))
        return match.group(1)

    def ready(self, timeout):
        self.send("isready")
        self.until("readyok", timeout)

    def finish(self, quit_first, timeout):
        """Ends the session and checks status, standard error and the self-check lines."""
        if quit_first:
            self.send("quit")
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass  # the session ended the engine itself
        deadline = time.monotonic() + timeout
        try:
            while True:
                self.read_line(deadline)
        except Failure:
            pass
        try:
            status = self.proc.wait(max(1.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise Failure("the engine did not end")
        errors = self.proc.stderr.read().decode("latin-1")
        expected = 1 if quit_first else 0
        if status != expected:
            raise Failure("exit status %s, expected %s\n%s" % (status, expected, errors[-3000:]))
        if errors:
            raise Failure("standard error:\n" + errors[-3000:])
        text = "\n".join(self.output)
        found = SELF_CHECK.search(text)
        if found:
            raise Failure("self-check line: " + text[found.start():found.start() + 200])
        if "WARNING" in text:
            raise Failure("warning: " + text[text.index("WARNING"):][:200])

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def long_game(engine, config):
    """The engine plays itself from the start position, the whole game sent every move. Depth 1
    with every fourth move at depth 2 plays long; a game that still ends early is carried on
    with knight moves to and fro, which stay legal, so the list always passes 256 moves. Every
    move the engine chose must be accepted when sent back (no moves warning)."""
    engine.send("uci")
    engine.until("uciok", config.timeout)
    moves = []
    while len(moves) < config.plies:
        engine.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        move = engine.search("go depth %d" % (2 if len(moves) % 4 == 3 else 1), config.timeout)
        if move == "(none)":
            break
        moves.append(move)
    shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"] * ((config.plies + 3) // 4)
    tail_game = moves if len(moves) >= config.plies else shuffle
    engine.send("position startpos moves " + " ".join(tail_game))
    engine.search("go depth 3", config.timeout)
    # 600 moves: the history index wraps twice.
    engine.send("position startpos moves " + " ".join(shuffle * 2 + shuffle[:-8]))
    engine.search("go depth 4", config.timeout)
    engine.ready(config.timeout)
    return "%d plies of play" % len(moves)


def many_searches(engine, config):
    """Searches one after another in one process, on varied positions, with ucinewgame now and
    then; every search must answer."""
    rng = random.Random(7)
    engine.send("uci")
    engine.until("uciok", config.timeout)
    for i in range(config.searches):
        engine.send(rng.choice(POSITIONS))
        if i % 97 == 0:
            engine.send("ucinewgame")
        engine.search("go depth %d" % rng.randint(1, 2), config.timeout)
    engine.ready(config.timeout)


def hash_resizes(engine, config):
    """Hash sizes from 1 MB to the 1024 MB maximum between searches, with out-of-range values
    that must change nothing."""
    engine.send("uci")
    engine.until("uciok", config.timeout)
    sizes = config.hash_sizes
    for n, size in enumerate(sizes):
        engine.send("setoption name Hash value %s" % size)
        engine.ready(config.timeout)
        engine.send(POSITIONS[n % len(POSITIONS)])
        engine.search("go depth %d" % config.hash_depth, config.timeout)
    engine.send("ucinewgame")
    engine.search("go depth 2", config.timeout)


def deep_searches(engine, config):
    """Deep iterations on positions full of checks: depth 50 ended by stop, and movetime
    searches, whose budget is processor time and so holds under slow wrappers too."""
    engine.send("uci")
    engine.until("uciok", config.timeout)
    for position in DEEP:
        engine.send(position)
        engine.send("go depth 50")
        time.sleep(config.stop_after)
        engine.send("stop")
        engine.until("bestmove", config.timeout)
        engine.send(position)
        engine.search("go movetime %d" % config.movetime, config.timeout)
    engine.send(DEEP[0])
    engine.search("go infinite depth 8", config.timeout)  # an explicit depth wins
    engine.ready(config.timeout)


def odd_lines(engine, config):
    """Binary, empty and over-long lines: the longest line the reader takes is played, a longer
    one ends the session like the end of input (status 0, nothing more read)."""
    rng = random.Random(11)
    engine.send("uci")
    engine.until("uciok", config.timeout)
    for _ in range(50):
        junk = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))).replace(b"\n", b" ")
        if junk.startswith(b"go") or junk == b"quit":
            continue
        engine.send(junk)
    engine.ready(config.timeout)
    # Unknown lines were answered with warnings; they are not what this session checks.
    engine.output = [line for line in engine.output if line != "WARNING ! Unknown command"]
    tokens = " ".join(["g1f3 g8f6 f3g1 f6g8"] * 4000)
    longest = ("position startpos moves " + tokens)[:65533]
    longest = longest[:longest.rindex(" ")]
    engine.send(longest)
    engine.search("go depth 3", config.timeout)
    engine.send("position startpos moves " + tokens + " " * 2000)
    try:
        engine.send("isready")  # never read: the engine may be gone already
    except BrokenPipeError:
        pass


class Config:
    def __init__(self, short, big_hash):
        self.short = short
        self.timeout = 600 if short else 120
        self.plies = 300 if short else 330
        self.searches = 150 if short else 1000
        self.hash_depth = 3 if short else 5
        big = [1024] if big_hash else []
        self.hash_sizes = [1, 16, 64, 0, 65536, 65537, -1, 7] + big + [2, 128] + big + [1]
        if short:
            self.hash_sizes = [1, 16, 0, 65537, 3] + big + [1]
        self.stop_after = 3.0 if short else 1.0
        self.movetime = 300 if short else 1000


SESSIONS = [
    ("long game", long_game, False),
    ("a thousand searches", many_searches, True),
    ("Hash resizes", hash_resizes, True),
    ("deep searches", deep_searches, True),
    ("odd and over-long lines", odd_lines, None),
]


def main(argv):
    short = "--short" in argv
    big_hash = "--no-big-hash" not in argv
    command = [a for a in argv if a not in ("--short", "--no-big-hash")]
    if not command:
        print(__doc__)
        return 2
    config = Config(short, big_hash)
    passed = failed = 0
    for name, session, quit_first in SESSIONS:
        started = time.monotonic()
        with tempfile.TemporaryDirectory() as cwd:
            engine = Engine(command, cwd)
            try:
                note = session(engine, config)
                # odd_lines ends its own session with the over-long line: no quit is read.
                engine.finish(bool(quit_first), config.timeout)
                passed += 1
                note = ", " + note if note else ""
                print("ok   %s (%.1f s%s)" % (name, time.monotonic() - started, note), flush=True)
            except (Failure, BrokenPipeError) as problem:
                failed += 1
                print("FAIL %s: %s" % (name, problem), flush=True)
                tail = "\n".join(engine.output[-5:])
                if tail:
                    print("     last output:\n" + tail, flush=True)
            finally:
                engine.kill()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
