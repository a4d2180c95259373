#!/usr/bin/env python3
"""Perft suite: runs `PERFT_BINARY DEPTH FEN` on the six standard positions and a table of
positions that stress en passant, castling and promotion, and checks each divide output.

Usage: perft_suite.py PERFT_BINARY [--jobs N] [--emulator COMMAND]

--emulator runs the binary under a command, e.g. "qemu-aarch64 -L /usr/aarch64-linux-gnu".

For every position the output must be one `MOVE: COUNT` line per legal root move, then an
empty line, then `Nodes searched: N`. The counts must add up to N, N must be the published
count, there must be as many lines as legal root moves, and the moves must come in the
generators' order (see Order_Key). Ends with the line "N passed, M failed".
"""
import argparse
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import time

# name, FEN, depth, nodes at that depth, legal root moves, root moves that must appear,
# root moves that must not appear.
STANDARD = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609, 20, [], []),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     5, 193690690, 48, ["e1g1", "e1c1"], []),
    ("position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083, 14, [], []),
    ("position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     5, 15833292, 6, [], []),
    ("position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     5, 89941194, 44, ["d7c8q", "d7c8n", "e1g1"], []),
    ("position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     4, 3894594, 46, [], []),
]

EXTRA = [
    # En passant: a capture that would expose the own king, legal ones, one that gives check.
    ("ep exposes king on rank", "8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", 5, 33070, 4, [], ["b5c6"]),
    ("ep exposes black king", "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", 5, 117741, 6, [], ["e4d3"]),
    ("ep later exposes king", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888, 18, ["d7d5"], []),
    ("ep pinned on diagonal", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133, 13, ["d2d4"], []),
    ("ep gives check", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467, 15, ["c4d3"], []),
    # Castling: giving check, through or onto attacked squares, b1 attacked, rights that go.
    ("short castling gives check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072, 15, ["e1g1"], []),
    ("long castling gives check", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711, 16, ["e1c1"], []),
    ("long castling with b1 attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 5, 953159, 16, ["e1c1"], []),
    ("castling through attacked f1", "4k3/8/8/8/2b5/8/8/4K2R w K - 0 1", 5, 651691, 12, [], ["e1g1"]),
    ("castling rights", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206, 26, [], []),
    ("castling prevented", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476, 44, [],
     ["e8c8", "e8g8"]),
    ("both castlings black", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 4, 314346, 26, ["e8c8", "e8g8"], []),
    # Promotions: out of check, giving check, under-promotion, captures onto the last rank.
    ("promote out of check", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001, 11, ["e7f8q"], []),
    ("promote to give check", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342, 9, ["b7b8q", "b7b8r"], []),
    ("under-promote to give check", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683, 6, ["a7a8n"], []),
    ("promotions both ways", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 5, 3605103, 24,
     ["g2f1q", "g2h1n", "g2g1q"], []),
    ("discovered check", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658, 29, [], []),
    ("self stalemate", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217, 2, [], []),
    ("stalemate and checkmate", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584, 10, [], []),
    ("stalemate and checkmate black", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527, 37, [], []),
]

MOVE_LINE = re.compile(r"^([a-h][1-8])([a-h][1-8])([qrbn]?): (\d+)$")
TOTAL_LINE = re.compile(r"^Nodes searched: (\d+)$")

# Capture section: pawns, knights, bishops, rooks, queens, king. Quiet section: king and
# castling, queens, rooks, bishops, knights, pawns.
CAPTURE_ORDER = {"p": 0, "n": 1, "b": 2, "r": 3, "q": 4, "k": 5}
QUIET_ORDER = {"k": 0, "q": 1, "r": 2, "b": 3, "n": 4, "p": 5}
# Directions in the fixed order north, west, south, east, north-east, north-west, south-west,
# south-east; a bishop's four keep their relative order.
DIRECTIONS = {(1, 0): 0, (0, -1): 1, (-1, 0): 2, (0, 1): 3, (1, 1): 4, (1, -1): 5, (-1, -1): 6, (-1, 1): 7}


def Square(name):
    return 8 * (ord(name[1]) - ord("1")) + ord(name[0]) - ord("a")


def Board(fen):
    """Square -> piece letter (upper case white) and the side to move."""
    fields = fen.split()
    board = {}
    for r, rank in enumerate(fields[0].split("/")):
        f = 0
        for c in rank:
            if c.isdigit():
                f += int(c)
            else:
                board[56 - 8 * r + f] = c
                f += 1
    return board, fields[1] == "w"


def Sign(x):
    return (x > 0) - (x < 0)


def Order_Key(board, white, move):
    """Where the generators put this move in the list: a tuple that must grow strictly from
    one divide line to the next, since only illegal moves are left out."""
    frm, to, promo = Square(move[0:2]), Square(move[2:4]), move[4:]
    piece = board.get(frm, "?")
    if piece.isupper() != white or piece.lower() not in CAPTURE_ORDER:
        raise ValueError("%s does not move a piece of the side to move" % move)
    kind = piece.lower()
    victim = board.get(to)
    captures = victim is not None and victim.isupper() != white
    df, dr = to % 8 - frm % 8, to // 8 - frm // 8
    if kind == "p":
        if promo:
            # Push promotions first, then captures onto the last rank by square; each in the
            # order queen, rook, bishop, knight.
            step = (1, to) if df else (0, 0)
            return (0, 0, frm) + step + ("qrbn".index(promo),)
        if df:  # a plain capture by square, then the en passant capture
            return (0, 0, frm, 0, to) if captures else (0, 0, frm, 1, 0)
        return (1, 5, frm, to)
    if kind == "k" and abs(df) == 2:  # castling after the king steps, queen side first
        return (1, 0, frm, 1, 0 if df < 0 else 1)
    section, order = (0, CAPTURE_ORDER[kind]) if captures else (1, QUIET_ORDER[kind])
    if kind in "brq":
        return (section, order, frm, DIRECTIONS[(Sign(dr), Sign(df))], to)
    return (section, order, frm, 0, to)


def Run_Case(command, case):
    name, fen, depth, nodes, root_moves, must, must_not = case
    started = time.monotonic()
    try:
        run = subprocess.run(command + [str(depth), fen], capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        return name, ["could not run: %s" % error], 0.0
    seconds = time.monotonic() - started
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d: %s" % (run.returncode, run.stderr.strip()))
    lines = run.stdout.split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the final line feed
    if len(lines) < 2 or lines[-2] != "" or not TOTAL_LINE.match(lines[-1]):
        problems.append("output does not end with an empty line and 'Nodes searched: N'")
        return name, problems, seconds
    total = int(TOTAL_LINE.match(lines[-1]).group(1))
    board, white = Board(fen)
    moves, counted, keys = [], 0, []
    for line in lines[:-2]:
        m = MOVE_LINE.match(line)
        if not m:
            problems.append("bad divide line %r" % line)
            continue
        move = m.group(1) + m.group(2) + m.group(3)
        moves.append(move)
        counted += int(m.group(4))
        try:
            keys.append((Order_Key(board, white, move), move))
        except ValueError as error:
            problems.append(str(error))
    if total != nodes:
        problems.append("Nodes searched %d, expected %d" % (total, nodes))
    if counted != total:
        problems.append("divide counts add up to %d, total says %d" % (counted, total))
    if len(moves) != root_moves or len(set(moves)) != len(moves):
        problems.append("%d root moves (%d distinct), expected %d" % (len(moves), len(set(moves)), root_moves))
    for (a, first), (b, second) in zip(keys, keys[1:]):
        if not a < b:
            problems.append("%s listed before %s, against generation order" % (first, second))
    problems += ["%s missing at the root" % m for m in must if m not in moves]
    problems += ["%s must not be legal at the root" % m for m in must_not if m in moves]
    return name, problems, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--emulator", default="", help="command that runs the binary")
    args = parser.parse_args()
    cases = STANDARD + EXTRA
    command = shlex.split(args.emulator) + [args.binary]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda case: Run_Case(command, case), cases))
    failed = 0
    for case, (name, problems, seconds) in zip(cases, results):
        if problems:
            failed += 1
            print("FAIL %s (depth %d)" % (name, case[2]))
            for problem in problems[:10]:
                print("    " + problem)
        else:
            print("ok   %-32s depth %d  %11d nodes  %6.2f s" % (name, case[2], case[3], seconds))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
