"""Python side of the referee: starts referee.js (chess.js under Node) and asks it about moves."""
import fcntl
import json
import os
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def ensure_installed():
    """Installs chess.js from the committed lock file when node_modules lacks it.

    A file lock keeps concurrent test processes from running npm at the same time."""
    marker = os.path.join(HERE, "node_modules", "chess.js", "package.json")
    if os.path.exists(marker):
        return
    if not shutil.which("node") or not shutil.which("npm"):
        raise RuntimeError("the referee needs Node.js and npm (Debian packages nodejs and npm)")
    with open(os.path.join(HERE, ".npm-install.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(marker):
            subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"],
                           cwd=HERE, check=True, stdout=subprocess.DEVNULL)


class Referee:
    """One Node process judging one game at a time."""

    def __init__(self):
        ensure_installed()
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "referee.js")], cwd=HERE,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def _ask(self, **request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the referee process exited")
        return json.loads(line)

    def new_game(self, fen=None):
        """Returns the answer: ok, fen, turn, end (the start position may already be over)."""
        return self._ask(op="new", fen=fen)

    def play(self, move, san=False):
        """Plays a move if legal; the answer's ok says whether it was."""
        return self._ask(op="play", move=move, san=san)

    def legal_moves(self):
        return self._ask(op="legal")["moves"]

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait(timeout=10)
