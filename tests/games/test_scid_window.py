#!/usr/bin/env python3
"""Scid itself, under a virtual X server, analysing with the engine in its engine window with
three lines (scid_window.tcl drives it from inside): the window must show three lines of one
depth, each with its own first move. A screenshot is left in ARTIFACT_DIR/scid-multipv-NAME.png,
NAME the engine program's.

usage: test_scid_window.py ENGINE ARTIFACT_DIR   (ENGINE: a program that starts in the
standard mode); exits 77 (skipped) when scid, Xvfb or the screenshot tools are missing."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCID = "/usr/games/scid"
TOOLS = {"Xvfb": "xvfb", "xwd": "x11-apps", "xwdtopnm": "netpbm", "pnmtopng": "netpbm"}


def start_display():
    """A virtual X server on a display it picks itself (so parallel runs never collide)."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, f":{number}"


NO_OPTIONS = "FAIL Scid window: no MultiPV among the engine's options"


def scid_session(engine, artifacts):
    """(verdict, Scid's exit status or None when it timed out)."""
    with tempfile.TemporaryDirectory(prefix="tavrik-scid-") as home:
        config = os.path.join(home, ".scid4.7", "config")
        os.makedirs(config)
        # Scid sources its options file at start-up: the driver runs once the windows are up.
        with open(os.path.join(config, "options.dat"), "w") as f:
            f.write(f"after 1000 {{source {{{os.path.join(HERE, 'scid_window.tcl')}}}}}\n")
        result = os.path.join(home, "result.txt")
        server, display = start_display()
        try:
            env = dict(os.environ, HOME=home, DISPLAY=display, TAVRIK_ENGINE=engine, TAVRIK_RESULT=result,
                       TAVRIK_SHOT=os.path.join(artifacts, f"scid-multipv-{os.path.basename(engine)}.png"))
            try:
                status = subprocess.run([SCID], env=env, cwd=home, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, timeout=400).returncode
            except subprocess.TimeoutExpired:
                status = None
        finally:
            server.kill()
            server.wait()
        verdict = open(result).read().rstrip() if os.path.exists(result) else \
            f"FAIL Scid window: Scid ended ({'timed out' if status is None else f'status {status}'}) with no verdict"
    return verdict, status


def main():
    engine, artifacts = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = [f"{tool} (Debian package {package})" for tool, package in TOOLS.items() if not shutil.which(tool)]
    if not os.path.exists(SCID):
        missing.insert(0, "scid (Debian package scid)")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    os.makedirs(artifacts, exist_ok=True)
    verdict, status = scid_session(engine, artifacts)
    # On a loaded machine Scid has once left its engine window without the engine's options for
    # the whole minute, where they come within a second alone: such a run is played once more.
    if verdict.startswith(NO_OPTIONS):
        print(f"{verdict}: played once more")
        verdict, status = scid_session(engine, artifacts)
    print(verdict)
    failed = int(not verdict.startswith("ok") or status != 0)
    print(f"{1 - failed} passed, {failed} failed")
    return failed


if __name__ == "__main__":
    sys.exit(main())
