#!/usr/bin/env python3
"""The standard mode (--strict-uci, or the program tavrik): one line searches the tree the
default mode searches, on every reference session; then the protocol as hosts speak it.

usage: test_standard.py ENGINE (the default program; the standard mode is asked for by flag)"""
import os
import pathlib
import re
import sys
import time

from session import Engine, comparable_sessions, run, run_session, searches

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
SESSIONS = sorted((HERE / "transcripts").glob("*.uci")) + sorted((HERE / "sessions").glob("*.uci"))
STANDARD = ["--strict-uci"]
MATE_IN_TWO = b"position fen k7/8/2K5/8/8/8/8/7R w - - 0 1"


def lines_of(path):
    lines = path.read_bytes().split(b"\n")
    return lines[:-1] if lines and lines[-1] == b"" else lines


def info_lines(out, word=b"pv"):
    return [line.split() for line in out.split(b"\n") if line.startswith(b"info") and word in line.split()]


def field(words, name, kind=int):
    return kind(words[words.index(name) + 1])


def standard(data, **kw):
    return run(ENGINE, data, args=STANDARD, **kw)


def same_tree_as_the_default(engine):
    compared = 0
    for path in SESSIONS:
        default_lines, standard_lines = comparable_sessions(lines_of(path))
        plain, _ = run_session(engine, default_lines)
        std, _ = run_session([engine, *STANDARD], standard_lines)
        want, got = searches(plain, False), searches(std, True)
        expect_equal(got, want, f"{path.name}: depths, scores, nodes, lines and moves")
        compared += len(want)
    expect(compared >= 15, f"only {compared} searches compared")


def options_and_handshake(engine):
    out, status = standard(b"setoption name hash value 2\nuci\nisready\nquit\n")
    expect_equal(status, 0, "quit exits with 0")
    lines = out.split(b"\n")
    for want in [b"option name Hash type spin default 16 min 1 max 1024", b"option name MultiPV type spin default 1 min 1 max 256",
                 b"option name Ponder type check default false", b"option name UCI_LimitStrength type check default false",
                 b"option name Move Overhead type spin default 0 min 0 max 5000", b"option name Clear Hash type button",
                 b"uciok", b"readyok"]:
        expect(want in lines, f"{want!r} in {out!r}")
    expect(any(re.fullmatch(rb"option name UCI_Elo type spin default (\d+) min (\d+) max \1", x) for x in lines),
           "UCI_Elo from its minimum to full strength, full strength by default")
    expect(all(x == x.strip() and b"  " not in x for x in lines[:-1]) and lines[-1] == b"", "the standard form")


# Every bad line is named first in an info string and changes nothing; the engine answers what follows.
BAD_INPUT = [
    (b"setoption name Hash value 0", b"Hash cannot take 0"),
    (b"setoption name Hash value 1025", b"Hash cannot take 1025"),
    (b"setoption name MultiPV value x", b"MultiPV cannot take x"),
    (b"setoption name Ponder value maybe", b"Ponder takes true or false"),
    (b"setoption name UCI_Elo", b"UCI_Elo needs a value"),
    (b"setoption name NoSuch value 3", b"unknown option NoSuch"),
    (b"setoption", b"setoption needs"),
    (b"ponderhit", b"ponderhit without a ponder search"),
    (b"frobnicate now", b"unknown command frobnicate"),
    (b"go depth x", b"depth needs a whole number"),
    (b"go nodes -5", b"nodes must be positive"),
    (b"go depth 1 searchmoves e2e5", b"e2e5 is not a legal move"),
    (b"go depth 1 searchmoves z9", b"z9 is not a move"),
    (b"go depth 1 sideways", b"unknown word sideways"),
]


def bad_input_is_answered(engine):
    for line, message in BAD_INPUT:
        out, status = standard(b"uci\nposition startpos\n" + line + b"\nstop\nstop\nisready\ngo depth 2\n")
        expect_equal(status, 0, f"{line!r}: exit status")
        strings = [x for x in out.split(b"\n") if x.startswith(b"info string")]
        expect(strings and all(message in strings[0] for _ in strings), f"{line!r}: {strings!r}")
        expect(b"readyok" in out and out.rstrip().split(b"\n")[-1].startswith(b"bestmove"), f"{line!r}: answers after it")
        words = {x.split()[0] for x in out.split(b"\n") if x}
        expect(words <= {b"info", b"id", b"option", b"uciok", b"readyok", b"bestmove"}, f"{line!r}: {words}")


def several_lines(engine):
    out, _ = standard(b"uci\nsetoption name MultiPV value 3\nposition startpos\ngo depth 5\n")
    by_depth = {}
    for w in info_lines(out):
        by_depth.setdefault(field(w, b"depth"), []).append(w)
    expect_equal(sorted(by_depth), [1, 2, 3, 4, 5], "depths")
    for depth, rows in by_depth.items():
        expect_equal([field(w, b"multipv") for w in rows], [1, 2, 3], f"depth {depth}: lines")
        expect_equal(len({w[w.index(b"pv") + 1] for w in rows}), 3, f"depth {depth}: distinct root moves")
        scores = [field(w, b"cp") for w in rows]
        expect_equal(scores, sorted(scores, reverse=True), f"depth {depth}: best first")
        for name in (b"nodes", b"nps", b"hashfull", b"time", b"seldepth"):
            expect(name in rows[0], f"{name!r} on every line")
    best = out.split(b"bestmove ")[1].split()[0]
    expect_equal(best, by_depth[5][0][by_depth[5][0].index(b"pv") + 1], "bestmove is the first line's move")
    # Fewer legal moves than lines: one line each.
    out, _ = standard(b"uci\nsetoption name MultiPV value 5\nposition fen 7k/8/8/8/8/8/7P/7K w - - 0 1\ngo depth 3\n")
    expect_equal({field(w, b"multipv") for w in info_lines(out)}, {1, 2, 3, 4}, "four legal moves, four lines")


def node_limit(engine):
    for limit in (1000, 20000, 300000):
        out, _ = standard(b"uci\nposition startpos\ngo nodes %d\n" % limit)
        counts = [field(w, b"nodes") for w in info_lines(out, b"nodes")]
        expect(counts and max(counts) <= limit + NODE_MARGIN, f"nodes {limit}: {max(counts)}")
        expect(b"bestmove" in out, f"nodes {limit}: a move")


NODE_MARGIN = 2000


def mate_limit(engine):
    out, _ = standard(b"uci\n" + MATE_IN_TWO + b"\ngo mate 2\n")
    last = info_lines(out)[-1]
    expect_equal((last[last.index(b"score") + 1], field(last, b"mate")), (b"mate", 2), "mate in two proven")
    expect(b"bestmove c6b6" in out, f"the mating move: {out[-60:]!r}")


def searchmoves_only(engine):
    out, _ = standard(b"uci\nposition startpos\ngo depth 4 searchmoves a2a3 h2h4\n")
    firsts = {w[w.index(b"pv") + 1] for w in info_lines(out)}
    expect(firsts <= {b"a2a3", b"h2h4"} and firsts, f"root moves {firsts}")


def ponder_and_stop(engine):
    with Engine(engine, args=STANDARD) as e:
        e.send(b"uci\nposition startpos\ngo ponder wtime 100000 btime 100000 winc 0 binc 0\n")
        expect(e.wait_for(rb"^info depth 6 ", 60), "pondering searches")
        time.sleep(0.3)
        expect(b"bestmove" not in e.output(), "no bestmove while pondering")
        e.send(b"isready\n")
        expect(e.wait_for(rb"^readyok", 30), "isready answered during the search")
        e.send(b"ponderhit\n")
        expect(e.wait_for(rb"^bestmove \S+ ponder \S+", 60), "the clock ends the search after ponderhit")
        # A search that ends by itself waits for stop when it was infinite.
        e.send(b"position fen 7k/8/8/8/8/8/6PP/7K w - - 0 1\ngo infinite depth 2\n")
        time.sleep(0.5)
        expect_equal(e.output().count(b"bestmove"), 1, "infinite: no bestmove before stop")
        e.send(b"stop\nisready\n")
        expect(e.wait_for(rb"(?s)bestmove.*bestmove.*readyok", 30), "readyok after the bestmove that stop asks for")
        e.send(b"position startpos\ngo depth 2\nstop\n")
        expect(e.wait_for(rb"(?s)bestmove.*bestmove.*bestmove", 60), "stop, then the line held during the search")
        e.send(b"go ponder movetime 100\nstop\n")
        expect(e.wait_for(rb"(?s)(bestmove.*){4}", 60), "stop ends a ponder search with a move")
        out, status = e.finish()
    expect_equal(status, 0, "exit status at the end of input")


def no_file_and_exit(engine):
    with Engine(engine, args=STANDARD) as e:
        e.send(b"uci\nposition startpos\ngo depth 3\ngo infinite\n")
        time.sleep(0.3)
        e.send(b"quit\n")
        out, status = e.finish()
        files = os.listdir(e.own_dir.name)
    expect_equal(status, 0, "quit during a search exits with 0")
    expect_equal(files, [], "nothing written into the working folder")


def levels_repeat(engine):
    # A weaker level from a fresh engine plays the same move again, within its node budget.
    session = (b"uci\nsetoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000\n"
               b"position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\ngo wtime 60000 btime 60000\n")
    first, second = standard(session)[0], standard(session)[0]
    move = lambda out: out.split(b"bestmove ")[1].split()[0]  # noqa: E731
    expect_equal(move(second), move(first), "the same move")
    full, _ = standard(session.replace(b"value true", b"value false"))
    nodes = lambda out: max(field(w, b"nodes") for w in info_lines(out, b"nodes"))  # noqa: E731
    expect(nodes(first) < nodes(full), f"fewer nodes than full strength: {nodes(first)} / {nodes(full)}")


CHECKS = [same_tree_as_the_default, options_and_handshake, bad_input_is_answered, several_lines, node_limit,
          mate_limit, searchmoves_only, ponder_and_stop, no_file_and_exit, levels_repeat]


def main():
    global ENGINE
    ENGINE = str(pathlib.Path(sys.argv[1]).resolve())
    return run_checks(CHECKS, ENGINE)


if __name__ == "__main__":
    sys.exit(main())
