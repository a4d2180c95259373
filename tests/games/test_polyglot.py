#!/usr/bin/env python3
"""The engine under polyglot, the UCI-to-xboard adapter, driven as an xboard GUI drives it.

usage: test_polyglot.py ENGINE [POLYGLOT]

Checks the identity and the Hash option as the adapter presents them, two short games with
the engine on each side (every engine move judged by chess.js), and a clean quit."""
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "match"))
from referee import Referee  # noqa: E402

# polyglot cuts the xboard name to this many characters.
MYNAME_LENGTH = 24
ENGINE_MOVES = 4

results = []


def check(name, ok, detail=""):
    results.append(ok)
    print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""), flush=True)
    return ok


def engine_id_name(engine):
    out = subprocess.run([engine], input="uci\nquit\n", capture_output=True, text=True, timeout=30,
                         cwd=tempfile.gettempdir()).stdout
    return next((l[len("id name "):].rstrip() for l in out.splitlines() if l.startswith("id name ")), "")


def descendants(pid):
    found = []
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            children = [int(c) for c in f.read().split()]
    except OSError:
        return found
    for child in children:
        found += [child] + descendants(child)
    return found


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Adapter:
    """polyglot as a child process; lines it writes are queued for expect()."""

    def __init__(self, polyglot, ini, cwd):
        self.proc = subprocess.Popen([polyglot, ini], cwd=cwd, text=True, bufsize=1,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def expect(self, wanted, timeout=20.0):
        """Returns (line, lines before it) for the first line with wanted(line), or (None, lines)."""
        seen, deadline = [], time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                return None, seen
            if line is None:
                self.lines.put(None)
                return None, seen
            if wanted(line):
                return line, seen
            seen.append(line)


def engine_move(adapter, referee, label):
    line, seen = adapter.expect(lambda l: l.startswith("move "))
    if not check(f"{label}: the engine answers with a move", line is not None, f"got {seen[-5:]}"):
        return False
    move = line.split()[1]
    answer = referee.play(move)
    return check(f"{label}: {move} is legal", answer["ok"], f"in {answer['fen']}")


def reply(adapter, referee, ply):
    """Plays a legal move for the GUI side, varied by ply so the games differ from the book."""
    moves = sorted(referee.legal_moves())
    move = moves[(ply * 7) % len(moves)]
    referee.play(move)
    adapter.send(f"usermove {move}")


def play_as_white(adapter, referee):
    """Engine has White at a fixed depth and time per move."""
    referee.new_game()
    for line in ("new", "force", "st 1", "sd 3", "go"):
        adapter.send(line)
    for ply in range(ENGINE_MOVES):
        if not engine_move(adapter, referee, f"white move {ply + 1}"):
            return
        if ply + 1 < ENGINE_MOVES:  # no search may be running when the next game starts
            reply(adapter, referee, ply)


def play_as_black(adapter, referee):
    """Engine has Black on a clock: a one-minute game with ten seconds left on each side."""
    referee.new_game()
    for line in ("new", "level 0 1 0", "post"):
        adapter.send(line)
    for ply in range(ENGINE_MOVES):
        adapter.send("time 1000")
        adapter.send("otim 1000")
        reply(adapter, referee, ply)
        if not engine_move(adapter, referee, f"black move {ply + 1}"):
            return


def main():
    engine = os.path.abspath(sys.argv[1])
    polyglot = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/polyglot"
    if not os.path.exists(polyglot):
        print(f"{polyglot} is missing (Debian package polyglot)")
        print("0 passed, 1 failed")
        return 1
    id_name = engine_id_name(engine)
    referee = Referee()
    with tempfile.TemporaryDirectory(prefix="tavrik-polyglot-") as tmp:
        log = os.path.join(tmp, "polyglot.log")
        ini = os.path.join(tmp, "tavrik.ini")
        with open(ini, "w") as f:
            f.write(f"[PolyGlot]\nEngineDir = {tmp}\nEngineCommand = {engine}\nLog = true\nLogFile = {log}\n"
                    "[Engine]\nHash = 8\n")
        adapter = Adapter(polyglot, ini, tmp)
        adapter.send("xboard")
        adapter.send("protover 2")
        done, features = adapter.expect(lambda l: l == "feature done=1")
        check("the adapter finishes its feature list", done is not None, f"got {features[-5:]}")
        myname = next((l.split('"')[1] for l in features if l.startswith('feature myname="')), "")
        check("myname is the engine's id name", id_name != "" and myname == id_name[:MYNAME_LENGTH],
              f"myname {myname!r}, id name {id_name!r}")
        # The adapter maps a UCI Hash option to xboard's memory command instead of an option feature.
        check("the Hash option is offered as the memory feature", "feature memory=1" in features,
              f"features {features}")
        kids = [pid for pid in descendants(adapter.proc.pid) if os.path.realpath(f"/proc/{pid}/exe") == engine]
        check("the adapter runs the engine as its child", len(kids) == 1, f"children {descendants(adapter.proc.pid)}")

        adapter.send("memory 16")
        # The clock game first: xboard's st stays in force for later games.
        play_as_black(adapter, referee)
        play_as_white(adapter, referee)
        adapter.send("ping 7")
        pong, seen = adapter.expect(lambda l: l == "pong 7")
        check("the adapter answers ping after the games", pong is not None, f"got {seen[-5:]}")

        adapter.send("quit")
        try:
            status = adapter.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            adapter.proc.kill()
            status = "still running"
        check("polyglot exits with status 0 after quit", status == 0, f"status {status}")
        deadline = time.monotonic() + 5
        while kids and running(kids[0]) and time.monotonic() < deadline:
            time.sleep(0.05)
        check("the engine exits after quit", bool(kids) and not running(kids[0]))

        with open(log, errors="replace") as f:
            traffic = f.read().splitlines()
        to_engine = [l.split("Adapter->Engine: ", 1)[1] for l in traffic if "Adapter->Engine: " in l]
        from_engine = [l.split("Engine->Adapter: ", 1)[1] for l in traffic if "Engine->Adapter: " in l]
        check("the ini's Hash reaches the engine", "setoption name Hash value 8" in to_engine)
        check("memory 16 becomes Hash 16", "setoption name Hash value 16" in to_engine)
        check("the clock game passes the clock to the engine", any(l.startswith("go wtime") for l in to_engine),
              f"go lines {[l for l in to_engine if l.startswith('go')]}")
        warnings = [l for l in from_engine if "WARNING" in l]
        check("the engine understood every command the adapter sent", not warnings, f"{warnings}")
        check("the adapter saw the engine leave on quit",
              any("Child exited with status 1" in l for l in traffic), "no child exit in the log")
    referee.close()
    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
