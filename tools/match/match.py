#!/usr/bin/env python3
"""Plays games between two UCI engines, every move judged by chess.js (see referee.js).

  match.py --engine1 CMD [--option1 NAME=VALUE ...] --engine2 CMD [--option2 NAME=VALUE ...]
           (--tc [MOVES/]BASE[+INC] [--tc1 TC] [--tc2 TC] | --depth N
            | --movetime SECONDS [--movetime-margin S])
           [--ponder | --ponder1 | --ponder2] [--games N] [--concurrency K] [--openings FILE]
           [--pgn FILE] [--summary FILE]

Scores are from engine 1's side. An illegal move, a crash, a hang or a loss on time loses the
game for the engine at fault and is recorded with the position and the moves so far."""
import argparse
import datetime
import json
import os
import re
import shlex
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from referee import Referee  # noqa: E402
from strength import Sprt, sprt_text, strength, strength_text  # noqa: E402
from uci_engine import EngineError, UciEngine  # noqa: E402

FAILURES = ("illegal", "crash", "hang", "time")


# ---------------------------------------------------------------- settings

class Limit:
    """How long a move may take: a clock (base, increment, moves per period), a depth or a
    fixed time per move."""

    def __init__(self, tc=None, depth=None, movetime=None):
        self.base = self.inc = self.period = None
        self.depth, self.movetime = depth, movetime
        if tc is not None:
            text = tc
            if "/" in text:
                moves, text = text.split("/", 1)
                self.period = int(moves)
            base, _, inc = text.partition("+")
            self.base, self.inc = float(base), float(inc or 0)
            if self.base <= 0 or self.inc < 0 or (self.period is not None and self.period <= 0):
                raise ValueError(f"bad time control {tc!r}")

    @property
    def clock(self):
        return self.base is not None

    def describe(self):
        if self.clock:
            if self.period:
                return f"{self.period}/{self.base:g}" + (f"+{self.inc:g}" if self.inc else "")
            return f"{self.base:g}+{self.inc:g}"
        return f"depth {self.depth}" if self.depth is not None else f"movetime {self.movetime:g}"

    def pgn_tag(self):
        if not self.clock:
            return "-"
        text = f"{self.base:g}" + (f"+{self.inc:g}" if self.inc else "")
        return f"{self.period}/{text}" if self.period else text


class Opening:
    def __init__(self, text, fen=None, moves=()):
        self.text, self.fen, self.moves = text, fen, list(moves)


def read_openings(path, referee):
    """One opening a line: a FEN, or moves from the start position in coordinate or standard
    algebraic notation (move numbers allowed). '#' starts a comment. Each is checked here."""
    openings = []
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            if "/" in text:
                opening = Opening(text, fen=text)
            else:
                tokens = [t for t in text.split() if not t.rstrip(".").isdigit()]
                tokens = [t.split(".")[-1] for t in tokens]  # "1.e4" -> "e4"
                opening = Opening(text, moves=tokens)
            start = referee.new_game(opening.fen)
            if not start["ok"]:
                raise ValueError(f"{path}:{number}: {start['error']}")
            for token in opening.moves:
                answer = referee.play(token, san=True)
                if not answer["ok"]:
                    raise ValueError(f"{path}:{number}: {answer['error']}")
                start = answer
            if start["end"]:
                raise ValueError(f"{path}:{number}: the opening already ends the game")
            openings.append(opening)
    if not openings:
        raise ValueError(f"{path}: no openings")
    return openings


# ---------------------------------------------------------------- one game

class Game:
    def __init__(self, number, opening, white, black):
        self.number, self.opening = number, opening
        self.white, self.black = white, black  # engine indices 0 or 1
        self.start_fen = opening.fen
        self.uci, self.san = [], []
        self.result, self.reason = "*", ""
        self.failure = None  # dict: kind, engine, side, fen, moves, detail, traffic
        # per engine: the least time left after a move, of the clock or of the move time, seconds
        self.least_clock = [None, None]
        self.wait_gap = [0.0, 0.0]  # per engine: the most wall time beyond processor time in a move
        self.moves = [0, 0]  # per engine: moves answered, and of them past a fixed move time
        self.late = [0, 0]
        # per engine: answers with a depth, their wall seconds and depths summed
        self.searches = [0, 0]
        self.search_seconds = [0.0, 0.0]
        self.search_depths = [0, 0]
        self.ponder_hits = [0, 0]  # per engine: ponder searches the reply hit, and missed
        self.ponder_misses = [0, 0]


def position_line(game):
    head = f"position fen {game.start_fen}" if game.start_fen else "position startpos"
    return head + (" moves " + " ".join(game.uci) if game.uci else "")


def go_line(sides, turn, clocks, periods_left):
    """The go command for the side to move; sides holds the Limit of each side ("w", "b")."""
    limit = sides[turn]
    if limit.depth is not None:
        return f"go depth {limit.depth}"
    if limit.movetime is not None:
        return f"go movetime {max(1, round(limit.movetime * 1000))}"
    line = (f"go wtime {max(1, int(clocks['w'] * 1000))} btime {max(1, int(clocks['b'] * 1000))}"
            f" winc {round(sides['w'].inc * 1000)} binc {round(sides['b'].inc * 1000)}")
    return line + (f" movestogo {periods_left}" if limit.period else "")


def adjudicated(scores, plies, settings):
    """The end by agreement of both engines' scores, as match managers adjudicate: a win when
    the last RESIGN_MOVES moves of each side all scored at least RESIGN_CP for the same side,
    a draw from move DRAW_FROM on when the last DRAW_MOVES of each all scored within DRAW_CP."""
    resign = getattr(settings, "resign", None)
    if resign:
        moves, cp = resign
        last = scores[-2 * moves:]
        if len(last) == 2 * moves and None not in last:
            if all(s >= cp for s in last):
                return {"result": "1-0", "reason": "adjudicated win for White by both scores"}
            if all(s <= -cp for s in last):
                return {"result": "0-1", "reason": "adjudicated win for Black by both scores"}
    draw = getattr(settings, "draw", None)
    if draw:
        start, moves, cp = draw
        last = scores[-2 * moves:]
        if plies >= 2 * start and len(last) == 2 * moves and None not in last and all(abs(s) <= cp for s in last):
            return {"result": "1/2-1/2", "reason": "adjudicated draw by both scores"}
    return None


def play_game(game, engines, referee, limits, settings):
    answer = referee.new_game(game.start_fen)
    for token in game.opening.moves:
        answer = referee.play(token, san=True)
        game.uci.append(answer["uci"])
        game.san.append(answer["san"])
    fen, turn, end = answer["fen"], answer["turn"], answer["end"]
    for engine in engines:
        engine.new_game()
    sides = {"w": limits[game.white], "b": limits[game.black]}
    clocks = {side: sides[side].base for side in sides}
    made = {"w": 0, "b": 0}
    pondering = {}  # engine index -> the reply its ponder search expects
    scores = []  # per engine move: its first line's score from White's side, None without one
    ponder = getattr(settings, "ponder", (False, False))

    def periods_left(side):
        limit = sides[side]
        return limit.period - made[side] % limit.period if limit.period else None

    def hang_wait(limit):
        if limit.clock:
            return clocks[turn] + settings.hang_margin
        if limit.movetime is not None:
            return limit.movetime + settings.hang_margin
        return settings.hang_timeout

    while end is None:
        if len(game.uci) >= settings.max_plies:
            end = {"result": "1/2-1/2", "reason": f"adjudicated draw at {settings.max_plies} plies"}
            break
        index = game.white if turn == "w" else game.black
        engine = engines[index]
        limit = sides[turn]
        go = go_line(sides, turn, clocks, periods_left(turn))

        def fail(kind, detail):
            game.failure = {"kind": kind, "engine": index, "side": turn, "fen": fen,
                            "start": game.start_fen or "startpos", "moves": list(game.uci),
                            "detail": detail, "traffic": list(engine.recent)}
            return {"result": "0-1" if turn == "w" else "1-0", "reason": {
                "illegal": "illegal move", "crash": "engine crashed", "hang": "engine hung",
                "time": "loss on time"}[kind] + f" by {'White' if turn == 'w' else 'Black'}"}

        expected = pondering.pop(index, None)
        if expected is not None and expected == game.uci[-1]:
            # The clock runs from the ponderhit, as hosts count it.
            game.ponder_hits[index] += 1
            go = "ponderhit after " + go.replace("go", "go ponder", 1)
            status, move, seconds = engine.ponderhit(hang_wait(limit))
        else:
            if expected is not None:
                game.ponder_misses[index] += 1
                status = engine.stop_pondering(settings.hang_margin)
                if status != "ok":
                    end = fail(status, f"no bestmove after stop of the ponder search on {expected}" if status == "hang"
                               else f"exit status {engine.proc.poll()} after stop of the ponder search")
                    break
            status, move, seconds = engine.go(position_line(game), go, hang_wait(limit))

        if engine.last_cpu is not None:
            game.wait_gap[index] = max(game.wait_gap[index], seconds - engine.last_cpu)
        if status == "crash":
            end = fail("crash", f"exit status {engine.proc.poll()} after {go!r}")
            break
        if status == "hang":
            end = fail("hang", f"no bestmove {seconds:.1f} s after {go!r}")
            break
        if limit.movetime is not None:
            # The move time the engine was sent, in the milliseconds of the go line.
            allowed = max(1, round(limit.movetime * 1000)) / 1000
            least = game.least_clock[index]
            game.least_clock[index] = allowed - seconds if least is None else min(least, allowed - seconds)
            game.moves[index] += 1
            game.late[index] += seconds > allowed
            if settings.movetime_margin is not None and seconds > allowed + settings.movetime_margin:
                cpu = "" if engine.last_cpu is None else f", {engine.last_cpu:.3f} s of processor time"
                end = fail("time", f"answer {move} after {seconds:.3f} s (wall){cpu} to {go!r}, "
                                   f"margin {settings.movetime_margin:g} s")
                break
        if limit.clock:
            before = clocks[turn]
            clocks[turn] -= seconds
            least = game.least_clock[index]
            game.least_clock[index] = clocks[turn] if least is None else min(least, clocks[turn])
            if clocks[turn] < 0:
                cpu = "" if engine.last_cpu is None else f", {engine.last_cpu:.3f} s of processor time"
                end = fail("time", f"clock {before:.3f} s, increment {limit.inc:g} s, answer "
                                   f"{move} after {seconds:.3f} s (wall){cpu} to {go!r}")
                break
        if engine.last_depth is not None:
            game.searches[index] += 1
            game.search_seconds[index] += seconds
            game.search_depths[index] += engine.last_depth
        expect = engine.last_ponder
        answer = referee.play(move)
        if not answer["ok"]:
            end = fail("illegal", f"bestmove {move!r} to {go!r}")
            break
        game.uci.append(answer["uci"])
        game.san.append(answer["san"])
        made[turn] += 1
        score = engine.last_score
        scores.append(None if score is None else score if turn == "w" else -score)
        if limit.clock:
            clocks[turn] += limit.inc
            if limit.period and made[turn] % limit.period == 0:
                clocks[turn] += limit.base
        fen, turn, end = answer["fen"], answer["turn"], answer["end"]
        if end is None:
            end = adjudicated(scores, len(game.uci), settings)
        mover = "b" if turn == "w" else "w"
        # An expected reply that is not legal is not pondered on, as hosts check it first.
        if (ponder[index] and expect and end is None and len(game.uci) < settings.max_plies
                and expect in referee.legal_moves()):
            try:
                engine.ponder(f"{position_line(game)} {expect}", go_line(sides, mover, clocks, periods_left(mover)))
                pondering[index] = expect
            except EngineError:
                pass  # the crash shows at the engine's next move
    game.result, game.reason = end["result"], end["reason"]
    # A ponder search still running when the game ends is stopped and its move dropped.
    for index in pondering:
        status = engines[index].stop_pondering(settings.hang_margin)
        if status != "ok":
            if game.failure is None:  # the result stands; the fault is still counted
                game.failure = {"kind": status, "engine": index, "side": "w" if index == game.white else "b",
                                "fen": fen, "start": game.start_fen or "startpos", "moves": list(game.uci),
                                "detail": ("no bestmove" if status == "hang" else "an exit") +
                                          " after stop of the ponder search at the end of the game",
                                "traffic": list(engines[index].recent)}
            engines[index].kill()
    return game


# ---------------------------------------------------------------- output

def pgn_text(game, names, limits, round_date):
    tags = [("Event", "Tavrik match"), ("Site", "?"), ("Date", round_date), ("Round", str(game.number)),
            ("White", names[game.white]), ("Black", names[game.black]), ("Result", game.result)]
    if game.start_fen:
        tags += [("SetUp", "1"), ("FEN", game.start_fen)]
    termination = "normal"
    if game.failure:
        termination = {"time": "time forfeit", "illegal": "rules infraction"}.get(game.failure["kind"], "abandoned")
    elif game.reason.startswith("adjudicated"):
        termination = "adjudication"
    white, black = limits[game.white], limits[game.black]
    if white.describe() == black.describe():
        tags += [("TimeControl", white.pgn_tag()), ("Limit", white.describe())]
    else:
        tags += [("WhiteTimeControl", white.pgn_tag()), ("BlackTimeControl", black.pgn_tag()),
                 ("Limit", f"{white.describe()} against {black.describe()}")]
    tags += [("PlyCount", str(len(game.san))), ("Termination", termination)]
    head = "".join(f'[{k} "{v}"]\n' for k, v in tags)
    fields = (game.start_fen or "x x x x 0 1").split()
    number = int(fields[5]) if len(fields) > 5 and fields[5].isdigit() else 1
    black_first = len(fields) > 1 and fields[1] == "b"
    words = []
    for i, san in enumerate(game.san):
        black = (i % 2 == 1) != black_first
        if not black:
            words.append(f"{number}.")
        elif i == 0:
            words.append(f"{number}...")
        words.append(san)
        if black:
            number += 1
    comment = game.reason
    if game.failure:
        comment += f": {game.failure['detail']}; position {game.failure['fen']}"
    words += ["{" + comment.replace("}", ")") + "}", game.result]
    lines, line = [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > 79:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return head + "\n" + "\n".join(lines) + "\n\n"


def outcome(game):
    """Engine 1's result: "wins", "draws" or "losses"."""
    if game.result == "1/2-1/2":
        return "draws"
    return "wins" if (game.result == "1-0") == (game.white == 0) else "losses"


def tally(games):
    score = {"wins": 0, "draws": 0, "losses": 0}
    for g in games:
        score[outcome(g)] += 1
    return score


def describe_limits(limits):
    a, b = (limit.describe() for limit in limits)
    return a if a == b else f"{a} against {b}"


def per_move(games, i):
    """Engine i's mean wall time and depth over the answers that gave a depth, None without."""
    n = sum(g.searches[i] for g in games)
    if not n:
        return None
    return {"moves": n, "seconds": sum(g.search_seconds[i] for g in games) / n,
            "depth": sum(g.search_depths[i] for g in games) / n}


def summarise(games, names, limits, wall, sprt=None, ponder=(False, False)):
    score = tally(games)
    failures = {kind: [0, 0] for kind in FAILURES}
    for g in games:
        if g.failure:
            failures[g.failure["kind"]][g.failure["engine"]] += 1
    plies = [len(g.uci) for g in games]
    reasons = {}
    for g in games:
        reasons[g.reason.split(" by ")[0]] = reasons.get(g.reason.split(" by ")[0], 0) + 1
    least = [min((g.least_clock[i] for g in games if g.least_clock[i] is not None), default=None)
             for i in range(2)]
    return {
        "engines": names, "limit": describe_limits(limits), "games": len(games), **score,
        "least_clock_left": {"engine1": least[0], "engine2": least[1]},
        "moves": {f"engine{i + 1}": sum(g.moves[i] for g in games) for i in range(2)},
        "late_moves": {f"engine{i + 1}": sum(g.late[i] for g in games) for i in range(2)},
        "most_wait_beyond_cpu": {f"engine{i + 1}": max((g.wait_gap[i] for g in games), default=0.0)
                                 for i in range(2)},
        "per_move": {f"engine{i + 1}": per_move(games, i) for i in range(2)},
        "points": score["wins"] + score["draws"] / 2,
        "strength": strength(score["wins"], score["draws"], score["losses"]),
        "sprt": sprt.summary(score["wins"], score["draws"], score["losses"]) if sprt else None,
        "failures": {kind: {"engine1": a, "engine2": b} for kind, (a, b) in failures.items()},
        "ponder": {f"engine{i + 1}": {"hits": sum(g.ponder_hits[i] for g in games),
                                      "misses": sum(g.ponder_misses[i] for g in games)} if ponder[i] else None
                   for i in range(2)},
        "failure_list": [{"round": g.number, "white": names[g.white], "black": names[g.black],
                          **{k: v for k, v in g.failure.items() if k != "engine"},
                          "engine": names[g.failure["engine"]]} for g in games if g.failure],
        "reasons": reasons,
        "average_plies": sum(plies) / len(plies) if plies else 0.0,
        "wall_seconds": wall,
    }


def summary_text(s):
    n = s["games"]
    pct = 100.0 * s["points"] / n if n else 0.0
    f = s["failures"]
    lines = [
        f"{s['engines'][0]} vs {s['engines'][1]}, {s['limit']}: {n} games",
        f"score of {s['engines'][0]}: W {s['wins']} / D {s['draws']} / L {s['losses']}"
        f"  ({s['points']:g}/{n}, {pct:.1f}%)",
        strength_text(s["strength"]),
    ]
    if s["sprt"]:
        lines.append(sprt_text(s["sprt"]))
    lines += [
        "failures (engine1/engine2): " + ", ".join(
            f"{kind} {f[kind]['engine1']}/{f[kind]['engine2']}" for kind in FAILURES),
        "endings: " + ", ".join(f"{k} {v}" for k, v in sorted(s["reasons"].items())),
        f"average game length {s['average_plies']:.1f} plies; wall time {s['wall_seconds']:.1f} s",
    ]
    least = s["least_clock_left"]
    if least["engine1"] is not None or least["engine2"] is not None:
        shown = ["-" if v is None else f"{v:.3f} s" for v in (least["engine1"], least["engine2"])]
        lines.append(f"least time left after a move (engine1/engine2): {shown[0]} / {shown[1]}")
    if s["limit"].startswith("movetime"):
        moves, late = s["moves"], s["late_moves"]
        lines.append(f"moves past the move time (engine1/engine2): {late['engine1']} of {moves['engine1']} / "
                     f"{late['engine2']} of {moves['engine2']}")
    ponder = s.get("ponder") or {}
    if any(ponder.values()):
        shown = ["off" if p is None else f"{p['hits']} hits, {p['misses']} misses"
                 for p in (ponder.get("engine1"), ponder.get("engine2"))]
        lines.append(f"pondering (engine1/engine2): {shown[0]} / {shown[1]}")
    per = s.get("per_move") or {}
    if any(per.values()):
        shown = ["-" if p is None else f"{p['seconds']:.3f} s, depth {p['depth']:.2f}"
                 for p in (per.get("engine1"), per.get("engine2"))]
        lines.append(f"mean time and depth of a move (engine1/engine2): {shown[0]} / {shown[1]}")
    gap = s["most_wait_beyond_cpu"]
    lines.append(f"most wall time beyond processor time in one move (engine1/engine2): "
                 f"{gap['engine1']:.3f} s / {gap['engine2']:.3f} s")
    for item in s["failure_list"]:
        lines.append(f"  round {item['round']}: {item['kind']} by {item['engine']} ({item['side']}): "
                     f"{item['detail']}; fen {item['fen']}; from {item['start']} moves {' '.join(item['moves']) or '-'}")
    return "\n".join(lines)


# ---------------------------------------------------------------- the match

def anchored(command):
    """The command with a relative program path made absolute: each engine runs in a working
    directory of its own, where `build/tavrik64` would not be found."""
    m = re.match(r"\s*([^\s'\"\\|&;<>()$`]+)(.*)", command, re.S)
    if m and "/" in m.group(1) and not os.path.isabs(m.group(1)) and os.path.exists(m.group(1)):
        return shlex.quote(os.path.abspath(m.group(1))) + m.group(2)
    return command


def run_match(commands, options, limit, games=2, concurrency=1, openings_path=None, pgn_path=None,
              max_plies=300, hang_margin=10.0, hang_timeout=60.0, names=(None, None), progress=None,
              sprt=None, movetime_margin=None, ponder=(False, False), resign=None, draw=None):
    """Plays the match and returns the summary dict. limit is one Limit for both engines, or
    a pair of clocks, one per engine (time odds). Each opening is played twice, with the
    colours swapped; engine 1 has White in odd rounds. With an Sprt, no game starts once it
    has decided (games under way are played out). With a move time and a movetime_margin, a
    move later than the move time plus the margin loses on time. ponder says per engine whether
    it ponders on the reply it expects. resign (MOVES, CP) and draw (FROM, MOVES, CP) adjudicate
    by the engines' scores (see adjudicated)."""
    limits = list(limit) if isinstance(limit, (list, tuple)) else [limit, limit]
    if limits[0] is not limits[1] and not all(one.clock for one in limits):
        raise ValueError("engines may differ in their clocks only, not in depth or move time")
    settings = argparse.Namespace(max_plies=max_plies, hang_margin=hang_margin, hang_timeout=hang_timeout,
                                  movetime_margin=movetime_margin, ponder=tuple(ponder), resign=resign, draw=draw)
    commands = [anchored(c) for c in commands]
    setup_referee = Referee()
    try:
        openings = read_openings(openings_path, setup_referee) if openings_path else [Opening("startpos")]
    finally:
        setup_referee.close()
    workdir = tempfile.TemporaryDirectory(prefix="tavrik-match-")
    lock = threading.Lock()
    queue_next = iter(range(games))
    played = []
    engine_names = list(names)
    errors = []
    round_date = datetime.date.today().strftime("%Y.%m.%d")
    pgn_file = open(pgn_path, "w") if pgn_path else None
    started = time.monotonic()

    def start(index, slot):
        cwd = os.path.join(workdir.name, f"{slot}-{index}")
        os.makedirs(cwd, exist_ok=True)
        engine = UciEngine(commands[index], options[index], cwd=cwd, ponder=ponder[index])
        with lock:
            if engine_names[index] is None:
                engine_names[index] = engine.name
        return engine

    def worker(slot):
        referee = Referee()
        engines = [None, None]
        try:
            while True:
                with lock:
                    number = next(queue_next, None)
                if number is None or errors or (sprt and sprt.verdict):
                    return
                for i in range(2):
                    if engines[i] is None or not engines[i].alive():
                        if engines[i] is not None:
                            engines[i].kill()
                        engines[i] = start(i, slot)
                opening = openings[(number // 2) % len(openings)]
                white, black = (0, 1) if number % 2 == 0 else (1, 0)
                game = play_game(Game(number + 1, opening, white, black), engines, referee, limits, settings)
                if game.failure and game.failure["kind"] in ("hang", "crash"):
                    engines[game.failure["engine"]].kill()
                with lock:
                    played.append(game)
                    if sprt:
                        sprt.update(**tally(played))
                    if pgn_file:
                        pgn_file.write(pgn_text(game, display_names(), limits, round_date))
                        pgn_file.flush()
                    if progress:
                        progress(f"round {game.number}/{games}: {display_names()[game.white]} - "
                                 f"{display_names()[game.black]} {game.result} ({game.reason}), "
                                 f"{len(game.uci)} plies")
        except Exception as e:  # noqa: BLE001 - any error ends the match with its message
            with lock:
                errors.append(f"worker {slot}: {type(e).__name__}: {e}")
        finally:
            for engine in engines:
                if engine is not None:
                    engine.close()
            referee.close()

    def display_names():
        a, b = (engine_names[0] or commands[0]), (engine_names[1] or commands[1])
        return [a + " (1)", b + " (2)"] if a == b else [a, b]

    threads = [threading.Thread(target=worker, args=(slot,)) for slot in range(max(1, min(concurrency, games)))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if pgn_file:
        pgn_file.close()
    workdir.cleanup()
    if errors:
        raise RuntimeError("; ".join(errors))
    played.sort(key=lambda g: g.number)
    return summarise(played, display_names(), limits, time.monotonic() - started, sprt, ponder)


def parse_option(text):
    name, sep, value = text.partition("=")
    if not sep or not name.strip():
        raise argparse.ArgumentTypeError(f"expected NAME=VALUE, got {text!r}")
    return name.strip(), value.strip()


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--engine1", required=True, help="shell command of engine 1 (the side scored)")
    p.add_argument("--engine2", required=True, help="shell command of engine 2")
    p.add_argument("--option1", action="append", type=parse_option, default=[], metavar="NAME=VALUE")
    p.add_argument("--option2", action="append", type=parse_option, default=[], metavar="NAME=VALUE")
    p.add_argument("--name1")
    p.add_argument("--name2")
    limit = p.add_mutually_exclusive_group(required=True)
    limit.add_argument("--tc", help="[MOVES/]BASE[+INC] in seconds, e.g. 10+0.1")
    limit.add_argument("--depth", type=int, help="fixed depth per move")
    limit.add_argument("--movetime", type=float, help="fixed seconds per move")
    p.add_argument("--tc1", help="engine 1's own clock in place of --tc (time odds, e.g. for an emulated engine)")
    p.add_argument("--tc2", help="engine 2's own clock in place of --tc")
    p.add_argument("--movetime-margin", type=float, metavar="S",
                   help="with --movetime: a move later than the move time plus S seconds loses on time "
                        "(0: the move time is a hard limit); without it only a hang ends a game")
    p.add_argument("--ponder", action="store_true", help="both engines ponder on the reply they expect")
    p.add_argument("--ponder1", action="store_true", help="engine 1 ponders")
    p.add_argument("--ponder2", action="store_true", help="engine 2 ponders")
    p.add_argument("--games", type=int, default=2)
    p.add_argument("--concurrency", type=int, default=1)
    p.add_argument("--openings", help="file of FEN or move-sequence lines")
    p.add_argument("--max-plies", type=int, default=300, help="adjudicate a draw at this length")
    p.add_argument("--resign", nargs=2, type=int, metavar=("MOVES", "CP"),
                   help="adjudicate a win when each engine's last MOVES scores all give one side CP or more")
    p.add_argument("--draw", nargs=3, type=int, metavar=("FROM", "MOVES", "CP"),
                   help="adjudicate a draw from move FROM when each engine's last MOVES scores are all within CP")
    p.add_argument("--hang-margin", type=float, default=10.0,
                   help="seconds past the clock (or movetime) before a silent engine counts as hung")
    p.add_argument("--hang-timeout", type=float, default=60.0, help="seconds per move at fixed depth")
    p.add_argument("--pgn", help="PGN file to write")
    p.add_argument("--summary", help="JSON summary file to write")
    p.add_argument("--sprt", nargs=2, type=float, metavar=("ELO0", "ELO1"),
                   help="sequential test of H0 elo0 against H1 elo1 (alpha = beta = 0.05); the match "
                        "stops once a bound is crossed, --games stays the most it plays")
    p.add_argument("--quiet", action="store_true", help="no line per game")
    p.add_argument("--fail-on-error", action="store_true",
                   help="exit 1 when any illegal move, crash, hang or time loss happened")
    args = p.parse_args(argv)
    try:
        lim = Limit(tc=args.tc, depth=args.depth, movetime=args.movetime)
        if args.tc1 or args.tc2:
            if not args.tc:
                raise ValueError("--tc1 and --tc2 need --tc")
            lim = [Limit(tc=args.tc1) if args.tc1 else lim, Limit(tc=args.tc2) if args.tc2 else lim]
        sprt = Sprt(*args.sprt) if args.sprt else None
        if args.movetime_margin is not None and (args.movetime is None or args.movetime_margin < 0):
            raise ValueError("--movetime-margin needs --movetime and a margin of 0 or more")
    except ValueError as e:
        p.error(str(e))
    try:
        summary = run_match([args.engine1, args.engine2], [args.option1, args.option2], lim,
                            games=args.games, concurrency=args.concurrency, openings_path=args.openings,
                            pgn_path=args.pgn, max_plies=args.max_plies, hang_margin=args.hang_margin,
                            hang_timeout=args.hang_timeout, names=(args.name1, args.name2),
                            progress=None if args.quiet else lambda line: print(line, flush=True),
                            sprt=sprt, movetime_margin=args.movetime_margin,
                            ponder=(args.ponder or args.ponder1, args.ponder or args.ponder2),
                            resign=tuple(args.resign) if args.resign else None,
                            draw=tuple(args.draw) if args.draw else None)
    except (RuntimeError, ValueError, OSError) as e:
        print(f"match.py: {e}", file=sys.stderr)
        return 2
    print(summary_text(summary))
    if args.summary:
        with open(args.summary, "w") as f:
            json.dump(summary, f, indent=1)
    failed = sum(v["engine1"] + v["engine2"] for v in summary["failures"].values())
    return 1 if args.fail_on_error and failed else 0


if __name__ == "__main__":
    sys.exit(main())
