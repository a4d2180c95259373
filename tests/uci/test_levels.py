#!/usr/bin/env python3
"""The weaker levels as a host meets them: a fresh engine given the same position, level and
limits plays the same move; a level ends on its node budget, not on the clock, and never
searches more than the full strength on the same clock; no level misses a mate in one or a
free queen.

usage: test_levels.py ENGINE [ARGUMENT ...] (the engine in the standard mode)"""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

POSITIONS = [
    "startpos",
    "fen r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "fen r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2PBPN2/PP3PPP/RN1Q1RK1 b - - 3 10",
    "fen 8/5pk1/6p1/3R4/7P/6P1/r4P2/6K1 w - - 0 40",
]
CLOCK = "wtime 10000 btime 10000 winc 100 binc 100"
LONG_CLOCK = "wtime 100000 btime 100000 winc 1000 binc 1000"


def search(engine, position, go, elo=None):
    """(bestmove, nodes of the last info line) from a fresh engine."""
    lines = ["uci"]
    if elo is not None:
        lines += ["setoption name UCI_LimitStrength value true", f"setoption name UCI_Elo value {elo}"]
    lines += ["isready", f"position {position}", f"go {go}"]
    out = subprocess.run(engine, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=120).stdout
    best = re.search(r"^bestmove (\S+)", out, re.M)
    nodes = re.findall(r"^info .* nodes (\d+)", out, re.M)
    expect(best is not None and nodes, f"no bestmove or nodes for {position} at {elo}: {out[-300:]!r}")
    return best.group(1), int(nodes[-1])


def levels(engine):
    """UCI_Elo's top as the engine offers it, and three levels below it whose budgets end a
    search long before the clocks here, even in the slow checking builds."""
    out = subprocess.run(engine, input="uci\n", capture_output=True, text=True, timeout=30).stdout
    m = re.search(r"^option name UCI_Elo type spin default (\d+) min (\d+) max (\d+)$", out, re.M)
    expect(m is not None, f"no UCI_Elo option: {out!r}")
    low, high = int(m.group(2)), int(m.group(3))
    expect_equal(int(m.group(1)), high, "UCI_Elo's default, the full strength")
    return high, [low, (low + high) // 2, high - (high - low) // 4]


def same_move_from_a_fresh_engine(engine):
    _, chosen = levels(engine)
    for elo in chosen:
        for position in POSITIONS:
            first, second = search(engine, position, CLOCK, elo), search(engine, position, CLOCK, elo)
            expect_equal(second, first, f"move and nodes, twice, at {elo} in {position}")


def level_ends_on_its_budget_within_full_strength(engine):
    high, chosen = levels(engine)
    for position in POSITIONS:
        _, full = search(engine, position, CLOCK)
        for elo in chosen:
            _, nodes = search(engine, position, CLOCK, elo)
            expect(nodes <= full, f"{nodes} nodes at {elo}, more than full strength's {full}, in {position}")
            # Ten times the clock: the same search, so the budget ended it, not the time.
            expect_equal(search(engine, position, LONG_CLOCK, elo)[1], nodes, f"nodes at {elo} on a longer clock")
        # At the top the level is the full search itself.
        expect_equal(search(engine, position, "depth 6", high), search(engine, position, "depth 6"),
                     f"the top level and full strength in {position}")


def natural_moves(engine):
    # A mate in one, and a queen that hangs to a pawn with nothing behind it.
    cases = [("fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"),
             ("fen 4k3/8/3q4/4P3/8/8/8/4K3 w - - 0 1", "e5d6")]
    _, chosen = levels(engine)
    for elo in chosen:
        for position, move in cases:
            expect_equal(search(engine, position, CLOCK, elo)[0], move, f"at {elo} in {position}")


CHECKS = [same_move_from_a_fresh_engine, level_ends_on_its_budget_within_full_strength, natural_moves]


def main():
    return run_checks(CHECKS, [str(pathlib.Path(sys.argv[1]).resolve()), *sys.argv[2:]])


if __name__ == "__main__":
    sys.exit(main())
