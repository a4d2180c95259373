#!/usr/bin/env python3
"""A UCI engine with one fault, for checking that the match runner catches it.

usage: fake_engine.py MODE   where MODE is one of
  illegal  answers every go with an illegal move
  none     claims to have no legal move
  crash    exits when asked to move
  hang     never answers go
  slow     answers e2e4 or e7e5 after 1.5 s
  quiet    dies during the handshake
  deaf-hit, deaf-miss
           shuffles a knight, naming the opponent's knight move (hit) or a rook pawn's (miss)
           as the ponder move, and never answers a ponder search, ponderhit or stop
  white-wins, level
           shuffles a knight, scoring every move 700 for White (from its side to move) or 0"""
import sys
import time

mode = sys.argv[1]


def knight(white):
    out, back = ("g1f3", "f3g1") if white else ("g8f6", "f6g8")
    return back if moves.count(out) > moves.count(back) else out


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "uci":
        if mode == "quiet":
            sys.exit(3)
        print(f"id name Fake {mode}\nuciok", flush=True)
    elif words[0] == "isready":
        print("readyok", flush=True)
    elif words[0] == "position":
        moves = words[words.index("moves") + 1:] if "moves" in words else []
        white_to_move = len(moves) % 2 == 0
    elif words[0] == "go" and mode in ("white-wins", "level"):
        score = 0 if mode == "level" else 700 if white_to_move else -700
        print(f"info depth 1 score cp {score} pv {knight(white_to_move)}", flush=True)
        print(f"bestmove {knight(white_to_move)}", flush=True)
    elif words[0] == "go" and mode.startswith("deaf"):
        if "ponder" not in words:
            reply = knight(not white_to_move) if mode == "deaf-hit" else ("a7a6" if white_to_move else "a2a3")
            print(f"bestmove {knight(white_to_move)} ponder {reply}", flush=True)
    elif words[0] == "go":
        if mode == "illegal":
            print("bestmove e2e5", flush=True)
        elif mode == "none":
            print("bestmove (none)", flush=True)
        elif mode == "crash":
            sys.exit(4)
        elif mode == "slow":
            time.sleep(1.5)
            print("bestmove " + ("e2e4" if white_to_move else "e7e5"), flush=True)
    elif words[0] == "quit":
        break
