"""Process-level checks of the engine: exit status, line reading limits, flushing, input
during a search, the fatal table message and the test log file.

Usage: test_process.py ENGINE. Prints one line per check and a final "N passed, M failed"."""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from session import Engine, command, mask_nps, mask_time, run, searches

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

ID = (b"id name Tavrik_j3_8_Beta_28_11_2010 ZV\n"
      b"id author Morvel Dasko\n"
      b"option name Hash type spin default 1 min 1 max 1024\n"
      b"uciok \n")
READY = b"readyok \n\n"
TEST_LOG = "_TEST_DEEPENING.txt"
TIMEOUT = 60


# ---------------------------------------------------------------- exit status and reading

def exit_status(engine):
    expect_equal(run(engine, b""), (b"", 0), "empty input")
    expect_equal(run(engine, b"uci\nisready\n"), (ID + READY, 0), "end of input")
    expect_equal(run(engine, b"uci\nquit\nisready\n"), (ID, 1), "quit, then a line that is never read")
    expect_equal(run(engine, b"isready\nquit"), (READY, 1), "quit without a line feed")


def last_line_without_line_feed(engine):
    expect_equal(run(engine, b"isready"), (READY, 0), "isready without a line feed")
    expect_equal(run(engine, b"uci\nposition startpos moves e2e4 d7d5\ngo depth 0"), (ID + b"bestmove e4d5\n", 0),
                 "go without a line feed")


def long_lines(engine):
    # 65533 characters fit; the last token sits at the very end, so a cut line would show.
    head, tail = b"position startpos moves g1f3", b"g8f6"
    longest = head + b" " * (65533 - len(head) - len(tail)) + tail
    expect_equal(len(longest), 65533, "test line length")
    expect_equal(run(engine, b"uci\n" + longest + b"\ngo depth 0\n"), (ID + b"bestmove h1g1\n", 0), "line of 65533 characters")
    for length in (65534, 200000):
        line = b"isready" + b" " * (length - 7)
        expect_equal(run(engine, b"uci\n" + line + b"\nisready\n"), (ID, 0), f"line of {length} characters")


def flush_before_read(engine):
    with Engine(engine) as e:
        # Standard input stays open: every answer must arrive while the engine waits to read.
        e.send(b"uci\n")
        expect(e.wait_for(rb"^uciok $"), "no uciok while input is open")
        e.send(b"isready\n")
        expect(e.wait_for(rb"^readyok $"), "no readyok while input is open")
        e.send(b"position startpos\ngo depth 1\n")
        expect(e.wait_for(rb"^bestmove \S+$"), "no bestmove while input is open")
        out, status = e.finish()
    expect_equal(status, 0, "exit status")


# ---------------------------------------------------------------- input during a search

SEARCH = b"uci\nposition startpos\ngo infinite\n"


def stop_in_same_write(engine):
    # Both lines reach the engine's input buffer at once; the search must still see the stop.
    with Engine(engine) as e:
        e.send(SEARCH + b"stop\n")
        expect(e.wait_for(rb"^bestmove \S+$"), "no bestmove after go infinite and stop")
        out, status = e.finish()
    expect_equal(status, 0, "exit status")
    expect(out.endswith(b"\n") and out.splitlines()[-1].startswith(b"bestmove "), "output does not end in bestmove")


def lines_dropped_during_search(engine):
    # isready, "stop " and "stop\r" read by the search are dropped; only the exact stop ends it,
    # and the isready sent after the stop is answered by the command loop.
    with Engine(engine) as e:
        e.send(SEARCH + b"isready\nstop \nstop\r\n")
        expect(not e.wait_for(rb"^bestmove", timeout=3), "the search ended before stop")
        e.send(b"stop\nisready\n")
        expect(e.wait_for(rb"^readyok $"), "no readyok after the search")
        out, status = e.finish()
    expect_equal(status, 0, "exit status")
    expect_equal(out.count(b"readyok"), 1, "readyok answers")
    expect(out.index(b"bestmove ") < out.index(b"readyok"), "readyok before bestmove")


def quit_during_search(engine):
    with Engine(engine) as e:
        e.send(SEARCH)
        expect(e.wait_for(rb"^info  nps \d+ depth 3 "), "the search does not reach depth 3")
        e.send(b"quit\n")
        out, status = e.finish()
    expect_equal(status, 1, "exit status after quit")
    expect(b"bestmove" not in out, "bestmove after quit")
    out, status = run(engine, SEARCH + b"quit\n")
    expect_equal(status, 1, "exit status after quit in the same write")
    expect(b"bestmove" not in out, "bestmove after quit in the same write")


def end_of_input_during_search(engine):
    # Every search with a limit runs to its end when input closes right after go: depth-limited
    # ones print what they print with input open, timed ones keep deepening until an iteration
    # has taken longer than their budget (processor seconds).
    for go in (b"go depth 4", b"go infinite depth 4"):
        session = b"uci\nposition startpos\n" + go + b"\n"
        out, status = run(engine, session)
        expect_equal(status, 0, f"exit status after {go!r}")
        with Engine(engine) as e:
            e.send(session)
            expect(e.wait_for(rb"^bestmove "), f"no bestmove after {go!r}")
            paced, _ = e.finish()
        expect_equal(mask_nps(out), mask_nps(paced), f"output of {go!r} with input closed at once")
    # A busy machine may give the move time less processor time than its budget before its
    # wall deadline (the move time less 150 ms) ends it: reaching that deadline counts too.
    for go, budget, deadline in ((b"go movetime 900", 0.3, 0.75), (b"go wtime 24000 btime 24000", 0.1, 5.95)):
        with Engine(engine) as e:
            start = time.monotonic()
            e.send(b"uci\nposition startpos\n" + go + b"\n")
            out, status = e.finish()
            wall = time.monotonic() - start
            used = e.processor_seconds()
        expect_equal(status, 0, f"exit status after {go!r}")
        expect(out.endswith(b"\n") and out.splitlines()[-1].startswith(b"bestmove "), f"{go!r} ends without bestmove")
        expect(used >= budget or wall >= deadline,
               f"{go!r} with input closed used {used:.3f} s in {wall:.3f} s, less than its budget {budget} s")


def end_of_input_ends_infinite_search(engine):
    # Nothing else could ever end it: the search stops as at stop, then the program ends as at
    # any end of input.
    out, status = run(engine, SEARCH)
    expect_equal(status, 0, "exit status")
    lines = out.splitlines()
    expect(re.fullmatch(rb"bestmove [a-h][1-8][a-h][1-8]", lines[-1]) is not None, f"last line {lines[-1]!r}")
    expect(re.match(rb"info  nps \d+ depth \d+ ", lines[-2]) is not None, f"before bestmove {lines[-2]!r}")


def long_line_during_search(engine):
    # More than the input buffer holds, sent while the search polls: the line is dropped, and
    # neither it nor the full buffer reads as the end of input.
    with Engine(engine) as e:
        e.send(SEARCH)
        expect(e.wait_for(rb"^info  nps \d+ depth 3 "), "the search does not reach depth 3")
        for _ in range(10):
            e.send(b"x" * 10000)
        e.send(b"\n")
        expect(not e.wait_for(rb"^bestmove", timeout=2), "the search ended at the long line")
        e.send(b"stop\nisready\n")
        expect(e.wait_for(rb"^readyok $"), "no readyok after the search")
        out, status = e.finish()
    expect_equal(status, 0, "exit status")


def no_time_on_a_clock(engine):
    # A clock at zero leaves time for the first iteration only, however large the increment.
    out, status = run(engine, b"uci\nposition startpos\ngo wtime 0 btime 0 winc 60000 binc 60000\n")
    expect_equal(status, 0, "exit status")
    lines = out.splitlines()
    iterations = [l for l in lines if l.startswith(b"info  nps ")]
    expect(len(iterations) == 1 and b" depth 1 " in iterations[0], f"iterations {iterations!r}")
    expect(lines[-1].startswith(b"bestmove "), f"last line {lines[-1]!r}")


def long_move_list(engine):
    moves = b"g1f3 g8f6 f3g1 f6g8 " * 75
    out, status = run(engine, b"uci\nposition startpos moves " + moves.strip() + b"\ngo depth 2\n")
    expect_equal(status, 0, "exit status")
    expect(b"WARNING" not in out and b"ERROR" not in out, f"diagnostics in {out!r}")
    lines = out.splitlines()
    expect(re.fullmatch(rb"bestmove [a-h][1-8][a-h][1-8]", lines[-1]) is not None, f"last line {lines[-1]!r}")
    expect(re.match(rb"info  nps \d+ depth 2 ", lines[-2]) is not None, f"last iteration {lines[-2]!r}")


# ---------------------------------------------------------------- table message and test log

def hash_before_uci(engine):
    message = "освобождать нечего \n".encode("cp1251")
    expect_equal(run(engine, b"setoption name Hash value 1\nisready\n"), (message, 1), "resize before uci")
    # Low 16 bits 0, or no Hash value at all: nothing happens.
    expect_equal(run(engine, b"setoption name Hash value 65536\nsetoption name Hash\nisready\n"), (READY, 0),
                 "setoption lines that resize nothing")


SHORT_SEARCH = b"uci\nposition startpos\ngo depth 2\n"


def test_log(engine):
    with tempfile.TemporaryDirectory() as cwd:
        log = pathlib.Path(cwd, TEST_LOG)
        run(engine, b"uci\nisready\nposition startpos\n", cwd)
        expect(not log.exists(), "test log created without a search")
        run(engine, SHORT_SEARCH + b"go depth 1\n", cwd)
        expect(log.exists(), "no test log after a search")
        expect_equal(log.read_bytes(), b"", "test log contents")
        log.write_bytes(b"kept\n")
        run(engine, SHORT_SEARCH, cwd)
        expect_equal(log.read_bytes(), b"kept\n", "test log opened for appending")


def unwritable_directory(engine):
    want, _ = run(engine, SHORT_SEARCH)
    cwd = tempfile.mkdtemp()
    try:
        os.chmod(cwd, 0o555)
        # root may write anywhere, so the engine then runs as nobody; failing that, in /proc.
        user, where = (65534, cwd) if os.geteuid() == 0 else (None, cwd)
        try:
            e = Engine(engine, where, user)
        except OSError:
            user, where = None, "/proc"
            e = Engine(engine, where)
        with e:
            e.send(SHORT_SEARCH)
            got, status = e.finish()
        expect_equal(status, 0, "exit status")
        expect_equal(mask_nps(got), mask_nps(want), f"output in unwritable {where}")
        expect(not os.path.exists(os.path.join(where, TEST_LOG)), "test log created in an unwritable directory")
    finally:
        os.chmod(cwd, 0o755)
        shutil.rmtree(cwd)


# ---------------------------------------------------------------- command-line arguments

ARGUMENT_SESSION = (b"uci\nisready\nposition startpos\ngo depth 4\n"
                    b"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 2\n"
                    b"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 3\n")


def standard_program(engine):
    """The standard program built beside this one: tavrik for the build's own word size,
    tavrik-i386 for the i386 programs of an x86-64 build."""
    if not isinstance(engine, str):
        return None
    path = pathlib.Path(engine)
    name = {"tavrik64": "tavrik", "tavrik32": "tavrik-i386" if (path.parent / "tavrik64").exists() else "tavrik"}
    if path.name not in name:
        return None
    other = path.with_name(name[path.name])
    return str(other) if other.exists() else None


def strict_uci(engine):
    plain, status = run(engine, ARGUMENT_SESSION)
    expect_equal(status, 0, "exit status")
    session = b"setoption name Hash value 1\n" + ARGUMENT_SESSION
    strict, status = run(engine, session, args=["--strict-uci"])
    expect_equal(status, 0, "exit status with --strict-uci")
    expect(b"uciok \n" in plain and b" \n" in plain.replace(b"uciok \n", b""), "the default lost its trailing blanks")
    expect_equal(searches(strict, True), searches(plain, False), "the standard mode's searches")
    other = standard_program(engine)
    if other:
        out, status = run(other, session)
        expect_equal((mask_time(mask_nps(out)), status), (mask_time(mask_nps(strict)), 0), f"{other} without a flag")


def arguments(engine):
    session = b"setoption name Hash value 1\n" + ARGUMENT_SESSION
    strict, _ = run(engine, session, args=["--strict-uci"])
    with Engine(engine, args=["--frobnicate", "--strict-uci"]) as e:
        e.send(session)
        out, status = e.finish()
        errors = e.proc.stderr.read()
    expect_equal(status, 0, "exit status with an unknown argument")
    expect_equal(errors, b"WARNING ! unknown argument ignored: --frobnicate\n", "warning")
    expect_equal(mask_time(mask_nps(out)), mask_time(mask_nps(strict)), "output with an unknown argument")
    help_run = subprocess.run([*command(engine), "--help"], capture_output=True, timeout=TIMEOUT)
    expect_equal(help_run.returncode, 0, "--help status")
    expect(b"--strict-uci" in help_run.stdout and b"bench [DEPTH [HASH]]" in help_run.stdout, "usage text")


# Bench arguments that are not a depth of 1 to 50 and a table of 1 to 1024 MB: the engine's
# `bench` and the bench program beside it both answer with their usage and status 2, and
# search nothing. The usage names the program as it was started.
BAD_BENCH_ARGUMENTS = [["0"], ["51"], ["abc"], ["-3"], ["9x"], [""], ["9", "0"], ["9", "1025"], ["9", "64", "1"]]


def bad_bench_arguments(engine):
    commands = [(command(engine) + ["bench"], "bench [DEPTH [HASH]]")]
    if isinstance(engine, str):
        path = pathlib.Path(engine)
        bench = path.with_name(path.name.replace("tavrik", "tavrik-bench", 1))
        if bench != path and bench.exists():
            commands.append(([str(bench)], "tavrik-bench [DEPTH [HASH]]"))
    for start, words in commands:
        for args in BAD_BENCH_ARGUMENTS:
            bad = subprocess.run(start + args, capture_output=True, timeout=TIMEOUT)
            expect_equal((bad.returncode, bad.stdout), (2, b""), f"{start[-1]} {args}")
            first = bad.stderr.split(b"\n")[0]
            expect(first.startswith(b"usage: ") and first.endswith(words.encode()), f"{start[-1]} {args}: {bad.stderr!r}")


CHECKS = [exit_status, last_line_without_line_feed, long_lines, flush_before_read, stop_in_same_write,
          lines_dropped_during_search, quit_during_search, end_of_input_during_search,
          end_of_input_ends_infinite_search, long_line_during_search, no_time_on_a_clock, long_move_list,
          hash_before_uci, test_log, unwritable_directory, strict_uci, arguments, bad_bench_arguments]


def main():
    return run_checks(CHECKS, str(pathlib.Path(sys.argv[1]).resolve()))


if __name__ == "__main__":
    sys.exit(main())
