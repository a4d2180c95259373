#!/usr/bin/env python3
"""A UCI engine with one fault, for checking that the match runner catches it.

usage: fake_engine.py MODE   where MODE is one of
  illegal  answers every go with an illegal move
  none     claims to have no legal move
  crash    exits when asked to move
  hang     never answers go
  slow     answers e2e4 or e7e5 after 1.5 s
  quiet    dies during the handshake"""
import sys
import time

mode = sys.argv[1]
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
        white_to_move = len(words[words.index("moves") + 1:]) % 2 == 0 if "moves" in words else True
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
