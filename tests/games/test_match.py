#!/usr/bin/env python3
"""The match runner and its referee, then short matches of the engine against stockfish.

usage: test_match.py ENGINE [STOCKFISH]

1. The referee's verdicts: legality in the corners (promotion letter, castling, SAN only for
   openings) and every way a game ends, with the right result.
2. The strength figures and the sequential test against hand-computed score tables, and a
   match that the sequential test stops.
3. The runner catches each fault of an engine (illegal move, no move, crash, hang, loss on
   time, a failed handshake, a ponder search that never ends) and records it with the
   position and the moves.
4. Self-play at a fixed move time keeps every move within it (with a margin for a busy
   machine), and matches against stockfish at a low skill level, at fixed depth and on a
   clock, end without any fault of either engine; so do games in which both sides ponder, the
   standard mode against itself and against stockfish.
5. Adjudication by both engines' scores: a table of score sequences, and games of engines that
   report a won or a level score."""
import math
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MATCH_DIR = os.path.join(HERE, "..", "..", "tools", "match")
sys.path.insert(0, MATCH_DIR)
import match  # noqa: E402
from referee import Referee  # noqa: E402
import strength  # noqa: E402
from uci_engine import info_depth  # noqa: E402

results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""), flush=True)


def play_line(referee, fen, moves, san=False):
    answer = referee.new_game(fen)
    for move in moves:
        answer = referee.play(move, san=san)
        if not answer["ok"]:
            return answer
    return answer


ENDINGS = [  # (name, fen, moves, result, reason)
    ("fool's mate", None, ["f2f3", "e7e5", "g2g4", "d8h4"], "0-1", "checkmate"),
    ("back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", ["a1a8"], "1-0", "checkmate"),
    ("stalemate", "7k/8/6K1/5Q2/8/8/8/8 w - - 0 1", ["f5f7"], "1/2-1/2", "stalemate"),
    ("bare king and bishop", "7k/8/8/8/8/8/1r6/KB6 w - - 0 1", ["a1b2"], "1/2-1/2", "insufficient material"),
    ("fifty moves", "7k/8/8/8/8/8/8/K6R w - - 99 80", ["h1h2"], "1/2-1/2", "fifty-move rule"),
    ("threefold", None, ["g1f3", "g8f6", "f3g1", "f6g8"] * 2, "1/2-1/2", "threefold repetition"),
]

LEGALITY = [  # (name, fen, move, san allowed, legal)
    ("promotion needs its letter", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8", False, False),
    ("promotion with its letter", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8n", False, True),
    ("castling as the king's move", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", False, True),
    ("castling as king takes rook", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", False, False),
    ("castling through check", "4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", "e1g1", False, False),
    ("en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", False, True),
    ("pinned piece", "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", False, False),
    ("engine moves are never SAN", None, "Nf3", False, False),
    ("openings may be SAN", None, "Nf3", True, True),
]


def referee_verdicts():
    referee = Referee()
    for name, fen, moves, result, reason in ENDINGS:
        answer = play_line(referee, fen, moves)
        end = answer.get("end")
        check(f"referee: {name} ends {result} by {reason}", answer["ok"] and end == {"result": result, "reason": reason},
              f"answer {answer}")
        if answer["ok"] and len(moves) > 1:
            before = play_line(referee, fen, moves[:-1])
            check(f"referee: {name} is not over a move earlier", before["ok"] and before["end"] is None, f"{before}")
    for name, fen, move, san, legal in LEGALITY:
        referee.new_game(fen)
        answer = referee.play(move, san=san)
        check(f"referee: {name}", answer["ok"] == legal, f"answer {answer}")
    referee.close()


# (wins, draws, losses, elo, margin, los, draw ratio), worked out by hand from
# elo(s) = -400 log10(1/s - 1), the margin as half the Elo span of s +/- 1.96 sd and
# LOS = (1 + erf((W - L) / sqrt(2 (W + L)))) / 2.
STRENGTH_TABLES = [
    (6, 0, 4, 70.44, 269.52, 0.7365, 0.0),
    (30, 40, 30, 0.0, 53.16, 0.5, 0.4),
    (9, 1, 0, 511.50, "unbounded", 0.9987, 0.1),  # the interval passes a score of 1
    (5, 0, 0, "+inf", "unbounded", 0.9873, 0.0),
    (0, 0, 5, "-inf", "unbounded", 0.0127, 0.0),
    (0, 7, 0, 0.0, "unbounded", 0.5, 1.0),  # no spread: nothing bounds the difference
]


def close(got, want, tolerance):
    return got == want if isinstance(want, str) else not isinstance(got, str) and abs(got - want) <= tolerance


def strength_figures():
    for w, d, l, elo, margin, los, draws in STRENGTH_TABLES:
        f = strength.strength(w, d, l)
        check(f"strength of +{w} ={d} -{l}",
              close(f["elo"], elo, 0.01) and close(f["elo_margin"], margin, 0.01)
              and abs(f["los"] - los) < 1e-4 and f["draw_ratio"] == draws, f"figures {f}")
    check("unbounded figures are printed as words",
          "+inf +/- unbounded" in strength.strength_text(strength.strength(5, 0, 0))
          and "+0.0 +/- unbounded" in strength.strength_text(strength.strength(0, 7, 0)),
          strength.strength_text(strength.strength(0, 7, 0)))
    # LLR = n (s1 - s0) (2 s - s0 - s1) / (2 var): +60 =20 -20 has s 0.7 and var 0.16.
    test = strength.Sprt(0, 10)
    check("sprt: log-likelihood ratio of +60 =20 -20 for 0 against 10 Elo",
          abs(test.llr(60, 20, 20) - 1.7337) < 1e-4, f"llr {test.llr(60, 20, 20)}")
    check("sprt: bounds for alpha = beta = 0.05",
          abs(test.upper - math.log(19)) < 1e-12 and abs(test.lower + math.log(19)) < 1e-12)
    check("sprt: no spread gives no evidence", test.llr(5, 0, 0) == 0.0 and test.llr(0, 4, 0) == 0.0)


def sprt_stops(openings):
    # Two engines that lose every game as White score exactly 50 %: far below a 300 Elo
    # edge (H0 accepted) and far above a 300 Elo deficit (H1 accepted).
    fake = f"{sys.executable} {os.path.join(HERE, 'fake_engine.py')} illegal"
    for elo0, elo1, verdict in ((0, 300, "H0"), (-300, 0, "H1")):
        s = match.run_match([fake, fake], [[], []], match.Limit(depth=1), games=200, openings_path=openings,
                            sprt=strength.Sprt(elo0, elo1))
        t = s["sprt"]
        crossed = t["llr"] <= t["lower_bound"] if verdict == "H0" else t["llr"] >= t["upper_bound"]
        check(f"sprt {elo0} {elo1}: the match stops with {verdict} accepted",
              t["verdict"] == verdict and t["decided_after_games"] == s["games"] < 200 and crossed,
              f"summary {s['games']} games, {t}")
        check(f"sprt {elo0} {elo1}: the summary shows the test", f"{verdict} accepted after" in match.summary_text(s),
              match.summary_text(s))


FAULTS = [  # (mode, limit, hang settings, failure kind)
    ("illegal", match.Limit(depth=1), {}, "illegal"),
    ("none", match.Limit(depth=1), {}, "illegal"),
    ("crash", match.Limit(depth=1), {}, "crash"),
    ("hang", match.Limit(depth=1), {"hang_timeout": 1.0}, "hang"),
    ("hang", match.Limit(movetime=0.2), {"hang_margin": 1.0}, "hang"),
    ("slow", match.Limit(tc="0.5+0"), {"hang_margin": 5.0}, "time"),
    ("slow", match.Limit(movetime=1.0), {"hang_margin": 5.0, "movetime_margin": 0.2}, "time"),
]


def faults(openings):
    fake = f"{sys.executable} {os.path.join(HERE, 'fake_engine.py')}"
    for mode, limit, hang, kind in FAULTS:
        # Engine 2 would fault too if it were ever asked to move: a fault is pinned on engine 1.
        s = match.run_match([f"{fake} {mode}", f"{fake} illegal"], [[], []], limit, games=1,
                            openings_path=openings, **hang)
        failures = s["failure_list"]
        f = failures[0] if failures else {}
        check(f"runner: {mode} under {limit.describe()} is a {kind} by engine 1",
              s["failures"][kind] == {"engine1": 1, "engine2": 0} and s["losses"] == 1 and len(failures) == 1,
              f"summary {s}")
        check(f"runner: the {mode} fault keeps the position and the moves",
              f.get("moves") == ["e2e4", "e7e5"] and f.get("fen", "").startswith("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/"),
              f"failure {f}")
    try:
        match.run_match([f"{fake} quiet", f"{fake} illegal"], [[], []], match.Limit(depth=1), games=1)
        check("runner: an engine that dies in the handshake stops the match", False, "no error raised")
    except RuntimeError as e:
        check("runner: an engine that dies in the handshake stops the match", "uciok" in str(e), str(e))


PONDER_FAULTS = [  # (mode, what the runner sends that is never answered)
    ("deaf-hit", "ponderhit after go ponder depth 1"),
    ("deaf-miss", "after stop of the ponder search on a7a6"),
]


def ponder_faults(openings):
    fake = f"{sys.executable} {os.path.join(HERE, 'fake_engine.py')}"
    for mode, unanswered in PONDER_FAULTS:
        s = match.run_match([f"{fake} {mode}", f"{fake} {mode}"], [[], []], match.Limit(depth=1), games=1,
                            openings_path=openings, hang_margin=1.0, hang_timeout=1.0, ponder=(True, False))
        f = s["failure_list"][0] if s["failure_list"] else {}
        check(f"runner: a ponder search left unanswered ({mode}) is a hang by engine 1",
              s["failures"]["hang"] == {"engine1": 1, "engine2": 0} and unanswered in f.get("detail", "") and
              f.get("moves") == ["e2e4", "e7e5", "g1f3", "g8f6"] and s["ponder"]["engine2"] is None, f"summary {s}")


def time_odds():
    # The slow engine loses on time at 0.5 s (see FAULTS) but not on a clock of its own of 2 s;
    # the other engine is then told both clocks as they stand.
    fake = f"{sys.executable} {os.path.join(HERE, 'fake_engine.py')}"
    s = match.run_match([f"{fake} slow", f"{fake} illegal"], [[], []],
                        [match.Limit(tc="2+0"), match.Limit(tc="0.5+0")], games=1, hang_margin=5.0)
    failures = s["failure_list"]
    go = re.search(r"go wtime (\d+) btime (\d+) winc 0 binc 0", failures[0]["detail"]) if failures else None
    check("runner: time odds give each engine its own clock",
          s["failures"]["time"] == {"engine1": 0, "engine2": 0} and s["failures"]["illegal"]["engine2"] == 1 and
          go is not None and int(go.group(1)) < 500 and go.group(2) == "500" and s["limit"] == "2+0 against 0.5+0",
          f"summary {s}")


ADJUDICATIONS = [  # (name, White's scores per move, resign, draw, expected result or None)
    ("both sides agree White wins", [50, 600, 700, 650, 800], (2, 500), None, "1-0"),
    ("one side disagrees", [600, 700, 100, 650], (2, 500), None, None),
    ("too few moves", [-900, -900, -900], (2, 500), None, None),
    ("both sides agree Black wins", [-600, -700, -900, -1000], (2, 500), None, "0-1"),
    ("a move without a score", [600, None, 700, 650], (2, 500), None, None),
    ("level from the move", [3, -2, 0, 5], None, (2, 2, 10), "1/2-1/2"),
    ("level before the move", [3, -2, 0, 5], None, (3, 2, 10), None),
    ("one score out of the window", [3, -2, 30, 5], None, (1, 2, 10), None),
]


def adjudication():
    for name, scores, resign, draw, result in ADJUDICATIONS:
        settings = match.argparse.Namespace(resign=resign, draw=draw)
        end = match.adjudicated(scores, len(scores), settings)
        check(f"adjudication: {name}", (end and end["result"]) == result, f"{end}")
    fake = f"{sys.executable} {os.path.join(HERE, 'fake_engine.py')}"
    for mode, result in (("white-wins", "1-0"), ("level", "1/2-1/2")):
        s = match.run_match([f"{fake} {mode}", f"{fake} {mode}"], [[], []], match.Limit(depth=1), games=1,
                            resign=(2, 500), draw=(1, 2, 10))
        check(f"adjudication: a game of {mode} scores ends {result} after 4 plies",
              s["average_plies"] == 4 and (s["wins"], s["draws"]) == ((1, 0) if result == "1-0" else (0, 1)), f"{s}")


INFO_DEPTHS = [  # (info line, depth read)
    ("info depth 11 seldepth 12 multipv 1 score cp 13 nodes 9671 time 141 pv c1b2", 11),
    ("info nodes 10 depth 3 score mate 2", 3),
    ("info string depth", None),
    ("info depth x score cp 0", None),
    ("info score cp 5 nodes 100", None),
]


def move_depths(engine, openings):
    for line, depth in INFO_DEPTHS:
        check(f"per move: the depth of {line!r}", info_depth(line.split()) == depth, f"{info_depth(line.split())}")
    s = match.run_match([engine, engine], [[], []], match.Limit(depth=3), games=1, openings_path=openings,
                        max_plies=10)
    per = s["per_move"]
    check("per move: at depth 3 the 8 moves after the opening report depth 3, shown in the summary",
          per["engine1"]["moves"] + per["engine2"]["moves"] == 8 and per["engine1"]["depth"] == 3 and
          per["engine2"]["depth"] == 3 and "depth 3.00 / " in match.summary_text(s), match.summary_text(s))


def relative_command(engine):
    # Engines run in a directory of their own: a path relative to the caller must still work.
    command = os.path.relpath(engine) + " --strict-uci"
    try:
        s = match.run_match([command, command], [[], []], match.Limit(depth=1), games=1, max_plies=4)
        check("runner: an engine given by a relative path plays", s["games"] == 1, f"summary {s}")
    except RuntimeError as e:
        check("runner: an engine given by a relative path plays", False, str(e))


def fixed_move_time(engine, openings):
    # The move time as a limit, with the margin of a busy machine: without its deadline the
    # engine takes up to twice the move time.
    s = match.run_match([engine, engine], [[], []], match.Limit(movetime=0.1), games=2, openings_path=openings,
                        max_plies=20, movetime_margin=0.05)
    check("self-play at movetime 0.1 s: no move more than 50 ms late",
          s["games"] == 2 and s["failures"]["time"] == {"engine1": 0, "engine2": 0} and
          s["moves"]["engine1"] + s["moves"]["engine2"] >= 20, match.summary_text(s))


def against_stockfish(engine, stockfish, openings, tmp):
    options = [[], [("Skill Level", "0")]]
    # The runner's clock is wall time and the engine's is processor time: on a clock, no
    # more games at once than cores to spare, or the engines would lose on time by waiting.
    on_clock = max(1, min(4, len(os.sched_getaffinity(0)) // 2))
    # Sudden death: with an increment larger than what is left on the clock the engine still
    # overruns now and then (see tools/match/README.md).
    for label, limit, games, concurrency in (("depth 3", match.Limit(depth=3), 4, 4),
                                             ("clock", match.Limit(tc="4"), 4, on_clock)):
        pgn = os.path.join(tmp, f"{label}.pgn")
        s = match.run_match([engine, stockfish], options, limit, games=games, concurrency=concurrency,
                            openings_path=openings, pgn_path=pgn)
        print(match.summary_text(s), flush=True)
        faults_seen = {kind: v for kind, v in s["failures"].items() if v["engine1"] or v["engine2"]}
        check(f"stockfish match at {limit.describe()}: {games} games without a fault",
              s["games"] == games and not faults_seen, f"faults {faults_seen}")
        with open(pgn) as f:
            text = f.read()
        check(f"stockfish match at {limit.describe()}: the PGN holds every game",
              text.count("[Result ") == games and text.count('[White "Tavrik') + text.count('[Black "Tavrik') == games)
    s = match.run_match([engine, stockfish], options, match.Limit(depth=1), games=1, max_plies=8)
    check("a game reaching the ply cap is adjudicated a draw",
          s["draws"] == 1 and s["average_plies"] == 8 and "adjudicated draw at 8 plies" in s["reasons"], f"{s}")


def pondering(engine, stockfish, openings):
    # Both sides ponder, on a clock: every ponder search ends in ponderhit or stop, and the
    # clock runs from the ponderhit. Short games, at most two at once: pondering doubles the load.
    standard = f"{engine} --strict-uci"
    opponents = [("itself", standard, [])]
    if os.path.exists(stockfish):
        # Stockfish plans more time when it ponders and came within 40 ms of its flag here.
        opponents.append(("stockfish", stockfish, [("Skill Level", "0"), ("Move Overhead", "300")]))
    for label, other, options in opponents:
        s = match.run_match([standard, other], [[], options], match.Limit(tc="3+0.05"), games=2,
                            concurrency=2, openings_path=openings, max_plies=40, ponder=(True, True))
        print(match.summary_text(s), flush=True)
        faults_seen = {kind: v for kind, v in s["failures"].items() if v["engine1"] or v["engine2"]}
        p = s["ponder"]
        check(f"pondering against {label}: 2 games without a fault, with ponder hits and misses",
              s["games"] == 2 and not faults_seen and p["engine1"]["hits"] > 0 and
              p["engine1"]["hits"] + p["engine1"]["misses"] + p["engine2"]["hits"] + p["engine2"]["misses"] >= 20,
              f"faults {faults_seen}, ponder {p}")


def main():
    engine = os.path.abspath(sys.argv[1])
    stockfish = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/stockfish"
    with tempfile.TemporaryDirectory(prefix="tavrik-match-test-") as tmp:
        e4e5 = os.path.join(tmp, "e4e5.txt")
        with open(e4e5, "w") as f:
            f.write("# the faults show after an opening\n1. e4 e5\n")
        referee_verdicts()
        strength_figures()
        sprt_stops(e4e5)
        faults(e4e5)
        ponder_faults(e4e5)
        time_odds()
        adjudication()
        relative_command(engine)
        move_depths(engine, e4e5)
        fixed_move_time(engine, os.path.join(MATCH_DIR, "openings.txt"))
        pondering(engine, stockfish, os.path.join(MATCH_DIR, "openings.txt"))
        if os.path.exists(stockfish):
            against_stockfish(engine, stockfish, os.path.join(MATCH_DIR, "openings.txt"), tmp)
        else:
            check(f"{stockfish} is installed (Debian package stockfish)", False)
    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
