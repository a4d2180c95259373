#!/usr/bin/env python3
"""Threads in the standard mode: the option, searches of several threads that end as every
search ends, node counts over all threads, and one thread after several searching as a fresh
engine does. The default mode lists no Threads and ignores it.

usage: test_threads.py ENGINE (the default program; the standard mode is asked for by flag)"""
import pathlib
import re
import sys
import time

from session import Engine, mask_nps, mask_time, run, searches

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

STANDARD = ["--strict-uci"]
MIDDLE = b"position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
HASHFULL = re.compile(rb" hashfull \d+")
# The thread counts the searches run at (the web build's test asks for fewer).
COUNTS = (2, 8)


def standard(data, **kw):
    return run(ENGINE, data, args=STANDARD, **kw)


def bestmoves(out):
    return re.findall(rb"^bestmove (\S+)", out, re.M)


def played_as_shown(out):
    """Per search: whether the bestmove and ponder move open the last line shown before it
    (the main thread's, or a helper's deeper one)."""
    verdicts = []
    for chunk in re.findall(rb"(?s)(.*?)^bestmove ([^\n]*)\n", out, re.M):
        lines = re.findall(rb"^info .* pv (.*)$", chunk[0], re.M)
        played = chunk[1].split(b" ponder ")
        verdicts.append(bool(lines) and lines[-1].split()[:len(played)] == played)
    return verdicts


def option_only_in_the_standard_mode(engine):
    out, _ = standard(b"uci\nquit\n")
    expect(b"option name Threads type spin default 1 min 1 max 256\n" in out, "Threads listed")
    for value in (b"0", b"257", b"x"):
        out, _ = standard(b"setoption name Threads value " + value + b"\nisready\n")
        expect(b"Threads cannot take " + value in out, f"Threads {value!r} refused")
    session = b"uci\n" + MIDDLE + b"\ngo depth 6\n"
    plain, _ = run(engine, session)
    threaded, _ = run(engine, b"setoption name Threads value 4\n" + session)
    expect(b"Threads" not in plain, "the default mode lists no Threads")
    expect_equal(mask_time(mask_nps(threaded)), mask_time(mask_nps(plain)), "the default mode ignores Threads")


def searches_end_as_with_one_thread(engine):
    for threads in COUNTS:
        setup = b"uci\nsetoption name Threads value %d\nisready\n" % threads
        out, status = standard(setup + MIDDLE + b"\ngo depth 9\n" + MIDDLE + b" moves f1b5\ngo nodes 300000\n")
        expect_equal(status, 0, f"{threads} threads: exit status")
        expect_equal(len(bestmoves(out)), 2, f"{threads} threads: a bestmove per go")
        depths = [int(w) for w in re.findall(rb"^info depth (\d+) seldepth", out, re.M)]
        expect(9 in depths, f"{threads} threads: depth 9 reported")
        # The node limit ends the search once the threads' nodes reach it. The helpers publish
        # their counts now and then and the bestmove does not wait for them, so the last line
        # may show somewhat fewer than the limit; how many follows the machine's scheduling.
        last = out.split(b"bestmove", 1)[1]
        nodes = [int(n) for n in re.findall(rb" nodes (\d+)", last)]
        expect(nodes and nodes[-1] >= 200000, f"{threads} threads: nodes at the limit: {nodes[-1:]}")
        # On a clock a helper's deeper line may give the move: it is the last line shown.
        timed, _ = standard(setup + b"".join(b"position startpos\ngo movetime %d\n" % ms for ms in (50, 200, 600)))
        expect_equal(played_as_shown(out + timed), [True] * 5, f"{threads} threads: the move played opens the last line")
        with Engine(engine, args=STANDARD) as e:
            e.send(setup + b"position startpos\ngo infinite\n")
            expect(e.wait_for(rb"^info depth 8 ", 60), f"{threads} threads: infinite search deepens")
            e.send(b"stop\n")
            expect(e.wait_for(rb"^bestmove ", 30), f"{threads} threads: stop gives a bestmove")
            e.send(b"go ponder wtime 20000 btime 20000\n")
            time.sleep(0.2)
            e.send(b"ponderhit\n")
            expect(e.wait_for(rb"(?s)bestmove.*bestmove \S+ ponder", 60), f"{threads} threads: ponderhit, then the clock")
            e.send(b"go infinite\n")
            time.sleep(0.2)
            e.send(b"quit\n")
            _, status = e.finish()
        expect_equal(status, 0, f"{threads} threads: quit during a search")
        # End of input ends an infinite search as stop does.
        out, status = standard(setup + b"position startpos\ngo infinite\n")
        expect_equal((len(bestmoves(out)), status), (1, 0), f"{threads} threads: end of input")


def one_thread_again_is_the_fresh_search(engine):
    # After searches of several threads (the table in its shared form), one thread on a cleared
    # table searches the tree of a fresh engine.
    search = b"ucinewgame\n" + MIDDLE + b"\ngo depth 8\n"
    fresh, _ = standard(b"uci\n" + search)
    again, _ = standard(b"uci\nsetoption name Threads value 4\n" + MIDDLE + b"\ngo depth 8\n"
                        b"setoption name Threads value 1\n" + search)
    expect_equal(searches(again, True)[1:], searches(fresh, True), "depths, scores, nodes, lines and move")


CHECKS = [option_only_in_the_standard_mode, searches_end_as_with_one_thread, one_thread_again_is_the_fresh_search]


if __name__ == "__main__":
    ENGINE = str(pathlib.Path(sys.argv[1]).resolve())
    sys.exit(run_checks(CHECKS, ENGINE))
