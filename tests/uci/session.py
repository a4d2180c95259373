"""Drives the engine as a GUI does: one line at a time, waiting for the answer that a
command owes before sending the next."""
import os
import re
import subprocess
import tempfile
import threading
import time

NPS = re.compile(rb" nps -?\d+")


def mask_nps(data: bytes) -> bytes:
    return NPS.sub(b" nps X", data)


TIME = re.compile(rb" time \d+")


def mask_time(data: bytes) -> bytes:
    return TIME.sub(b" time X", data)


# What a reference session means alike in both modes: the handshake, positions, tables of a
# valid size and searches to a depth of 1 to 50. Elsewhere the standard mode reads a line as the
# protocol does (go depth 0 is refused, a bare go searches), so those lines are left out of both.
COMPARABLE = re.compile(rb"isready|ucinewgame|position .*|setoption name Hash value (\d+)|go depth (\d+)")


def comparable_sessions(lines):
    """(default lines, standard lines) of a session: the standard one starts every table at
    1 MB, as the default mode's `uci` does, before and at each `uci`."""
    default, standard = [], [b"setoption name Hash value 1"]
    for line in lines:
        if line == b"uci":
            default.append(line)
            standard += [b"setoption name Hash value 1", line]
            continue
        m = COMPARABLE.fullmatch(line)
        if not m or (m.group(1) and not 1 <= int(m.group(1)) <= 1024) or (m.group(2) and not 1 <= int(m.group(2)) <= 50):
            continue
        default.append(line)
        standard.append(line)
    return default, standard


def searches(data, standard):
    """Each search's completed depths as (depth, score kind, score in moves or centipawns,
    nodes since go, moves of the line), then its bestmove. The default mode's iteration lines
    count the iteration's nodes and mates in plies; the standard lines count since go, in moves,
    and the first of several lines is multipv 1."""
    result, depths, total = [], {}, 0
    for line in data.split(b"\n"):
        w = line.split()
        if w[:1] == [b"bestmove"]:
            result.append((sorted(depths.values()), w[1]))
            depths, total = {}, 0
            continue
        if w[:1] != [b"info"] or b"score" not in w or b"pv" not in w:
            continue
        if standard and w[w.index(b"multipv") + 1] != b"1":
            continue
        if not standard and b"nps" not in w:
            continue  # a root line: its nodes count root moves only
        nodes = int(w[w.index(b"nodes") + 1])
        total = nodes if standard else total + nodes
        at = w.index(b"score")
        kind, value = w[at + 1], int(w[at + 2])
        if kind == b"mate" and not standard:
            value = (abs(value) + 1) // 2 * (-1 if value < 0 else 1)
        pv = w[w.index(b"pv") + 1:]
        if pv:
            depth = int(w[w.index(b"depth") + 1])
            depths[depth] = (depth, kind, value, total, pv)
    return result


def command(engine):
    """The argument list that starts engine: a program path, or a list such as a program
    under an emulator."""
    return [engine] if isinstance(engine, str) else list(engine)


def run_session(engine, lines, timeout=300, cwd=None, line_end=b"\n"):
    """Feeds lines (bytes without line end) and returns (stdout bytes, exit status).

    After `uci` waits for `uciok`, after `isready` for `readyok`, after a `go` line for
    `bestmove`; then closes standard input."""
    own_dir = None
    if cwd is None:
        own_dir = tempfile.TemporaryDirectory()
        cwd = own_dir.name
    proc = subprocess.Popen(command(engine), stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd)
    out = bytearray()
    cond = threading.Condition()
    done = [False]

    def reader():
        while True:
            chunk = os.read(proc.stdout.fileno(), 65536)
            with cond:
                if not chunk:
                    done[0] = True
                    cond.notify_all()
                    return
                out.extend(chunk)
                cond.notify_all()

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()

    def wait_for(pattern, start):
        with cond:
            ok = cond.wait_for(lambda: re.search(pattern, bytes(out[start:]), re.M) or done[0], timeout)
            if not ok:
                raise TimeoutError(f"no {pattern!r} within {timeout}s")

    try:
        for line in lines:
            with cond:
                start = len(out)
            try:
                proc.stdin.write(line + line_end)
                proc.stdin.flush()
            except BrokenPipeError:
                break
            if line == b"uci":
                wait_for(rb"^uciok", start)
            elif line == b"isready":
                wait_for(rb"^readyok", start)
            elif line.startswith(b"go"):
                wait_for(rb"^bestmove", start)
        try:
            proc.stdin.close()
        except BrokenPipeError:
            pass
        status = proc.wait(timeout)
        thread.join(timeout)
    finally:
        if proc.poll() is None:
            proc.kill()
        if own_dir:
            own_dir.cleanup()
    return bytes(out), status


TIMEOUT = 60


class Engine:
    """One engine process whose output is collected by a thread, so that input can be sent
    while earlier answers are still awaited."""

    def __init__(self, engine, cwd=None, user=None, args=()):
        self.own_dir = tempfile.TemporaryDirectory() if cwd is None else None
        extra = {"user": user, "group": user} if user is not None else {}
        self.proc = subprocess.Popen([*command(engine), *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd or self.own_dir.name, **extra)
        self.out = bytearray()
        self.cond = threading.Condition()
        self.ended = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            with self.cond:
                if not chunk:
                    self.ended = True
                else:
                    self.out.extend(chunk)
                self.cond.notify_all()
            if not chunk:
                return

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def wait_for(self, pattern, timeout=TIMEOUT):
        """True once the output matches pattern (bytes regex, multi-line), False if the output
        ends or the time runs out first."""
        with self.cond:
            self.cond.wait_for(lambda: re.search(pattern, bytes(self.out), re.M) or self.ended, timeout)
            return re.search(pattern, bytes(self.out), re.M) is not None

    def processor_seconds(self):
        """Processor time the ended process used (after finish)."""
        return self.usage.ru_utime + self.usage.ru_stime

    def output(self):
        with self.cond:
            return bytes(self.out)

    def finish(self, timeout=TIMEOUT):
        """Closes standard input and returns (whole output, exit status)."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        # Reaped by hand for its resource usage, within the same time limit as a wait.
        give_up = time.monotonic() + timeout
        while True:
            pid, raw, self.usage = os.wait4(self.proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > give_up:
                raise subprocess.TimeoutExpired(self.proc.args, timeout)
            time.sleep(0.01)
        self.proc.returncode = status = os.waitstatus_to_exitcode(raw)
        self.thread.join(timeout)
        return self.output(), status

    def __enter__(self):
        return self

    def __exit__(self, *problem):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.own_dir:
            self.own_dir.cleanup()


def run(engine, data, cwd=None, args=()):
    """Writes data in one piece, closes standard input and returns (output, exit status)."""
    with Engine(engine, cwd, args=args) as e:
        try:
            e.send(data)
        except BrokenPipeError:
            pass
        return e.finish()
