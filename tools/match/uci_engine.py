"""A UCI engine run as a child process, as a match manager runs it."""
import collections
import os
import queue
import signal
import subprocess
import threading
import time


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def _descendants(pid):
    found = []
    for child in _children(pid):
        found += [child] + _descendants(child)
    return found


def process_cpu(pid):
    """Processor seconds of a process, all threads, read from its own CPU clock: the clock an
    engine reads for itself with CLOCK_PROCESS_CPUTIME_ID (Linux encodes it from the pid)."""
    return time.clock_gettime(((~pid) << 3) | 2)


def process_tree_cpu(pid):
    """Processor seconds used so far by pid and its descendants (None where unknown)."""
    total, seen = 0.0, False
    for p in [pid] + _descendants(pid):
        try:
            total += process_cpu(p)
            seen = True
        except OSError:
            continue
    return total if seen else None


MATE_CP = 100000


def info_score(words):
    """The score of an info line's first line in centipawns for the side to move (a mate as
    MATE_CP less its distance), or None for a line without a score or of a later line."""
    if "multipv" in words and words[words.index("multipv") + 1:][:1] != ["1"]:
        return None
    if "score" not in words:
        return None
    kind, value = (words[words.index("score") + 1:] + [None, None])[:2]
    try:
        n = int(value)
    except (TypeError, ValueError):
        return None
    if kind == "cp":
        return n
    if kind == "mate":
        return MATE_CP - abs(n) if n > 0 else -(MATE_CP - abs(n))
    return None


def info_depth(words):
    """The depth of an info line's words, None when it has none."""
    if "depth" in words[:-1]:
        text = words[words.index("depth") + 1]
        if text.isdigit():
            return int(text)
    return None


class EngineError(Exception):
    """The engine exited or stayed silent where an answer was owed."""


class UciEngine:
    def __init__(self, command, options=(), cwd=None, handshake_timeout=30.0, ponder=False):
        # A shell command line in a session of its own, so a kill reaches everything it started.
        self.command = command
        self.proc = subprocess.Popen(command, shell=True, cwd=cwd, text=True, errors="replace", bufsize=1,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.lines = queue.Queue()
        self.recent = collections.deque(maxlen=40)  # last traffic, for failure reports
        threading.Thread(target=self._read, daemon=True).start()
        self.name = command
        self.last_cpu = None
        self.last_ponder = None  # the ponder move of the last bestmove, if it named one
        self.last_score = None  # the first line's score of the last answer, centipawns for the mover
        self.last_depth = None  # the depth of the last answer's last line with a score
        self.pondering = False
        offered = set()
        self.send("uci")
        for line in self._until("uciok", handshake_timeout):
            if line.startswith("id name "):
                self.name = line[len("id name "):].strip()
            elif line.startswith("option name "):
                offered.add(line[len("option name "):].split(" type ")[0].strip())
        # Hosts that ponder say so through the option, when the engine has it.
        if ponder and "Ponder" in offered and "Ponder" not in [name for name, _ in options]:
            options = [*options, ("Ponder", "true")]
        for name, value in options:
            self.send(f"setoption name {name} value {value}")
        self.sync(handshake_timeout)

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\r\n"))
        self.lines.put(None)

    def send(self, line):
        self.recent.append("> " + line)
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError, ValueError):
            raise EngineError("the engine exited (standard input closed)")

    def _next(self, deadline):
        try:
            line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            return "timeout", None
        if line is None:
            self.lines.put(None)  # keep the end visible to later readers
            return "eof", None
        self.recent.append("< " + line)
        return "line", line

    def _until(self, first_word, timeout):
        """Yields lines up to one whose first word is first_word; raises on exit or silence."""
        deadline = time.monotonic() + timeout
        while True:
            kind, line = self._next(deadline)
            if kind == "eof":
                raise EngineError(f"the engine exited while {first_word} was awaited")
            if kind == "timeout":
                raise EngineError(f"no {first_word} within {timeout:.0f} s")
            yield line
            if line.split()[:1] == [first_word]:
                return

    def sync(self, timeout=30.0):
        self.send("isready")
        for _ in self._until("readyok", timeout):
            pass

    def new_game(self):
        self.send("ucinewgame")
        self.sync()

    def go(self, position, go, limit):
        """Sends a position and a go line; returns (status, move, seconds).

        status is "ok" (move is the bestmove token), "crash" (the engine exited) or "hang"
        (no bestmove within limit seconds). seconds is wall time from go to bestmove; the
        processor time of the same stretch is left in last_cpu (None where unknown)."""
        try:
            self.send(position)
            return self._answer(go, limit)
        except EngineError:
            return "crash", None, 0.0

    def ponder(self, position, go):
        """Starts a ponder search: position already holds the expected reply, go is the go line
        of the next move (clocks as they stand), sent as go ponder."""
        self.send(position)
        self.send("go ponder" + go[len("go"):])
        self.pondering = True

    def ponderhit(self, limit):
        """The expected reply came: the ponder search goes on as a timed one. Returns what go
        returns, seconds counted from the ponderhit, as the host's clock counts them."""
        self.pondering = False
        try:
            return self._answer("ponderhit", limit)
        except EngineError:
            return "crash", None, 0.0

    def stop_pondering(self, limit):
        """Another reply came: stop and drop that bestmove. Returns "ok", "crash" or "hang"."""
        self.pondering = False
        try:
            return self._answer("stop", limit)[0]
        except EngineError:
            return "crash"

    def _answer(self, line, limit):
        self.last_cpu = self.last_ponder = self.last_score = self.last_depth = None
        cpu_before = process_tree_cpu(self.proc.pid)
        self.send(line)
        start = time.monotonic()
        deadline = start + limit
        while True:
            kind, line = self._next(deadline)
            if kind == "eof":
                return "crash", None, time.monotonic() - start
            if kind == "timeout":
                return "hang", None, time.monotonic() - start
            words = line.split()
            if words[:1] == ["info"]:
                score = info_score(words)
                if score is not None:
                    self.last_score = score
                    depth = info_depth(words)
                    if depth is not None:
                        self.last_depth = depth
            if words[:1] == ["bestmove"]:
                seconds = time.monotonic() - start
                cpu_after = process_tree_cpu(self.proc.pid)
                if cpu_before is not None and cpu_after is not None:
                    self.last_cpu = cpu_after - cpu_before
                if len(words) > 3 and words[2] == "ponder":
                    self.last_ponder = words[3]
                return "ok", (words[1] if len(words) > 1 else ""), seconds

    def alive(self):
        return self.proc.poll() is None

    def close(self, timeout=5.0):
        """quit, then a kill if the engine does not leave in time. Returns the exit status."""
        if self.alive():
            try:
                self.send("quit")
                self.proc.stdin.close()
            except (EngineError, OSError):
                pass
            try:
                return self.proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                pass
        self.kill()
        return self.proc.wait()

    def kill(self):
        if self.alive():
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()
