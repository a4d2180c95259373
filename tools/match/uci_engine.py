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


class EngineError(Exception):
    """The engine exited or stayed silent where an answer was owed."""


class UciEngine:
    def __init__(self, command, options=(), cwd=None, handshake_timeout=30.0):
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
        self.send("uci")
        for line in self._until("uciok", handshake_timeout):
            if line.startswith("id name "):
                self.name = line[len("id name "):].strip()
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
        self.last_cpu = None
        try:
            self.send(position)
            cpu_before = process_tree_cpu(self.proc.pid)
            self.send(go)
        except EngineError:
            return "crash", None, 0.0
        start = time.monotonic()
        deadline = start + limit
        while True:
            kind, line = self._next(deadline)
            if kind == "eof":
                return "crash", None, time.monotonic() - start
            if kind == "timeout":
                return "hang", None, time.monotonic() - start
            words = line.split()
            if words[:1] == ["bestmove"]:
                seconds = time.monotonic() - start
                cpu_after = process_tree_cpu(self.proc.pid)
                if cpu_before is not None and cpu_after is not None:
                    self.last_cpu = cpu_after - cpu_before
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
