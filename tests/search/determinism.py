"""The same scripted sessions through both builds must give the same bytes, nps masked.

Games are searched move after move at fixed depths, with the table carried over between moves,
resized and cleared between games; further positions hold mates, promotions, en passant and a
repetition from the game history."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "uci"))
from session import mask_nps, run_session  # noqa: E402

GAMES = [
    # An old opera-box miniature: queen-side castling, a sacrifice, mate on the last move.
    ("startpos", 5, "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 "
                    "c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8"),
    # En passant on move three, a capturing promotion, checks.
    ("startpos", 6, "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 d2d4 c7c5 d4c5 e7e5 c5c6 e5e4 c6b7 e4e3 b7a8q e3f2 "
                    "e1f2 f8c5 c1e3 c5e3 f2e3"),
    # A pawn ending that walks into stalemate.
    ("fen 8/8/3k4/8/2K5/8/1P6/8 w - - 0 1", 7,
     "b2b4 d6c6 b4b5 c6b6 c4b4 b6b7 b4c5 b7c7 b5b6 c7b7 c5b5 b7b8 b5c6 b8c8 b6b7 c8b8 c6b6"),
]

POSITIONS = [
    ("fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 4),
    ("fen 3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 4),
    ("fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 5),
    ("fen r1b3kr/ppp1Bp1p/1b6/n2P4/2p3q1/2Q2N2/P4PPP/RN2R1K1 w - - 1 1", 7),
    ("fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1", 7),
    ("fen 8/8/8/8/8/1k6/p7/7K b - - 0 1", 7),
    ("fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 6),
    ("fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 6),
    ("fen rnbqkbnr/pp1ppppp/8/8/2pPP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3", 6),
    ("fen 8/8/8/KPp4r/8/8/8/7k w - c6 0 2", 8),
    ("startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", 6),
    ("fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3),
    ("fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3),
]


def sessions():
    lines = [b"uci", b"isready"]
    for number, (start, depth, moves) in enumerate(GAMES):
        lines.append(b"ucinewgame")
        if number == 1:
            lines += [b"setoption name Hash value 2", b"isready"]
        played = moves.split()
        for n in range(len(played) + 1):
            if number == 0 and n == 12:  # a new table in the middle of a game
                lines.append(b"setoption name Hash value 4")
            line = f"position {start}"
            if n:
                line += " moves " + " ".join(played[:n])
            lines += [line.encode(), f"go depth {depth}".encode()]
    yield "games", lines
    lines = [b"uci"]
    for start, depth in POSITIONS:
        lines += [b"ucinewgame", f"position {start}".encode(), f"go depth {depth}".encode()]
    # The same positions again without clearing the table in between.
    for start, depth in POSITIONS:
        lines += [f"position {start}".encode(), f"go depth {depth}".encode()]
    yield "positions", lines


def main():
    engines = sys.argv[1:]
    failed = passed = 0
    for name, lines in sessions():
        outputs = [mask_nps(run_session(engine, lines)[0]) for engine in engines]
        problems = []
        if b"WARNING" in outputs[0] or b"ERROR" in outputs[0]:
            problems.append("the engine reported a problem")
        if outputs[0].count(b"\nbestmove ") != sum(line.startswith(b"go") for line in lines):
            problems.append("a search gave no bestmove")
        for engine, output in zip(engines[1:], outputs[1:]):
            if output != outputs[0]:
                at = next((i for i, (a, b) in enumerate(zip(outputs[0], output)) if a != b),
                          min(len(output), len(outputs[0])))
                line = outputs[0][:at].count(b"\n") + 1
                problems.append(f"{engine} differs from {engines[0]} from output line {line} on")
        if problems:
            failed += 1
            print(f"FAIL {name}: " + "; ".join(problems))
        else:
            passed += 1
            print(f"ok   {name} ({len(outputs[0])} bytes)")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
