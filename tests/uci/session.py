"""Drives the engine as a GUI does: one line at a time, waiting for the answer that a
command owes before sending the next."""
import os
import re
import subprocess
import tempfile
import threading

NPS = re.compile(rb" nps -?\d+")


def mask_nps(data: bytes) -> bytes:
    return NPS.sub(b" nps X", data)


TIME = re.compile(rb" time \d+")


def mask_time(data: bytes) -> bytes:
    return TIME.sub(b" time X", data)


def strict_form(data: bytes) -> bytes:
    """The default output as --strict-uci is to write it, with the time field as `time X`:
    words joined by one blank, no empty line, a time field after the nodes of every info
    line with a score, and mates in moves, not plies."""
    out = []
    for line in data.split(b"\n")[:-1]:
        words = [w for w in line.split(b" ") if w]
        if not words:
            continue
        if words[0] == b"info" and b"score" in words:
            at = words.index(b"score") + 1
            if words[at] == b"mate":
                plies = int(words[at + 1])
                moves = (abs(plies) + 1) // 2
                words[at + 1] = b"%d" % (-moves if plies < 0 else moves)
            at = words.index(b"nodes") + 2
            words[at:at] = [b"time", b"X"]
        out.append(b" ".join(words) + b"\n")
    return b"".join(out)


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
