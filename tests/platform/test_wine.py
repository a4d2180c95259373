#!/usr/bin/env python3
"""The Windows programs under wine, side by side with the Linux program.

usage: test_wine.py LINUX_BUILD_DIR (where tavrik64, tavrik-bench64 and the 32-bit ones are)

Builds build-windows/ with scripts/build-windows.sh (incremental) and looks into its zip,
then for tavrik64.exe and tavrik32.exe: the reference sessions byte for byte (nps masked), the same
sessions with lines ending in a carriage return and a line feed, --strict-uci, the process
checks that hold on every system, the bench total (of the bench program and of `bench`),
perft output as the Linux tool's, `stop` during `go infinite` through a pipe, from a file
and typed on a console, and a few games against the Linux program under the match runner.
Prints the bench speed and the worst stop -> bestmove of each program next to the Linux
figures.
Exits 77 (skipped) when wine or the cross compilers are missing."""
import os
import pathlib
import pty
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "uci"))
import test_process  # noqa: E402
from session import mask_nps, run_session, searches  # noqa: E402
from foreign import bench_total, check, process_checks, summary, threaded_search  # noqa: E402

OUT = ROOT / "build-windows"
VERSION = subprocess.run(["bash", "-c", f"source {ROOT}/scripts/lib/version.sh; tavrik_version"],
                         capture_output=True, text=True).stdout.strip()
SKIPPED = 77
BENCH_DEPTH, BENCH_NODES = "5", 176318
# The second bench setting, a table of the size GUIs set.
BENCH_HASH, BENCH_HASH_NODES = "64", 175906
STOP_TRIES = 5
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
# A stop answered through wine may take longer than on Linux by wine's own overhead (the
# pipe and the reader thread), measured as the worst isready -> readyok under wine.
STOP_SLACK = 0.25
# The reference sessions; the process checks that do not depend on the system.
SESSIONS = ["transcripts/01-start-depth6", "transcripts/04-mates", "transcripts/06-edge-cases",
            "sessions/handshake", "sessions/position_moves", "sessions/go_parameters"]
PROCESS_CHECKS = [test_process.exit_status, test_process.last_line_without_line_feed, test_process.long_lines,
                  test_process.flush_before_read, test_process.stop_in_same_write, test_process.quit_during_search]

def zip_contents():
    # What a Windows user unpacks: the engines as built, and the texts with CR LF line ends.
    engines = ["tavrik-i386.exe", "tavrik.exe", "tavrik32.exe", "tavrik64.exe"]
    with zipfile.ZipFile(OUT / "tavrik-windows.zip") as archive:
        names = sorted(name for name in archive.namelist() if not name.endswith("/"))
        want = sorted(["tavrik/LICENSE.txt", "tavrik/README.txt"] + [f"tavrik/{exe}" for exe in engines])
        check("zip holds the engines, the text for Windows users and the licence", names == want, f"{names}")
        if names == want:
            same = all(archive.read(f"tavrik/{exe}") == (OUT / exe).read_bytes() for exe in engines)
            text = archive.read("tavrik/README.txt") + archive.read("tavrik/LICENSE.txt")
            check("zip: the engines as built, the texts with CR LF", same and b"\n" in text and
                  text.count(b"\n") == text.count(b"\r\n"))
            check("zip: the text names the release", f"Tavrik {VERSION} for Windows".encode() in text)


def missing_tools():
    if not shutil.which("wine"):
        return "wine is not installed (Debian: wine and wine64, and wine32 with the i386 architecture)"
    for compiler in ("x86_64-w64-mingw32-g++", "i686-w64-mingw32-g++"):
        if not shutil.which(compiler):
            return f"{compiler} is not installed (Debian: g++-mingw-w64-x86-64, g++-mingw-w64-i686)"
    return None


def sessions(engine, name, linux):
    """Lines ending in CR LF must give the reference output. With LF alone, a line that ends
    in a carriage return is read without it on Windows, which is the one difference from the
    Linux program: there the reference is the Linux program given the line without it."""
    for case in SESSIONS:
        lines = (ROOT / "tests" / "uci" / (case + ".uci")).read_bytes().split(b"\n")
        if lines and lines[-1] == b"":
            lines.pop()
        want = (ROOT / "tests" / "uci" / (case + ".out")).read_bytes()
        stripped = [line.removesuffix(b"\r") for line in lines]
        want_lf = want if stripped == lines else mask_nps(run_session(linux, stripped, timeout=120)[0])
        for line_end, expected in ((b"\r\n", want), (b"\n", want_lf)):
            got, _ = run_session(engine, lines, timeout=120, line_end=line_end)
            if not got:
                # Wine's server now and then drops a client on a loaded machine before the
                # program writes a byte ("wine client error"): such a run is tried once more.
                print(f"note: {name}: {case}: no output at all; tried again", flush=True)
                got, _ = run_session(engine, lines, timeout=120, line_end=line_end)
            check(f"{name}: {case} byte for byte, lines ending in {line_end!r}", mask_nps(got) == expected,
                  f"{len(got)} bytes, {len(expected)} expected")


def strict_lines(engine, name, linux):
    # --strict-uci selects the standard mode: the Linux program's searches, in the standard form.
    case = ROOT / "tests" / "uci" / "transcripts" / "01-start-depth6"
    lines = [b"setoption name MultiPV value 2"] + case.with_suffix(".uci").read_bytes().splitlines()
    want, _ = run_session([linux, "--strict-uci"], lines, timeout=120)
    got, _ = run_session(engine + ["--strict-uci"], lines, timeout=120)
    check(f"{name}: --strict-uci on {case.name}", searches(got, True) == searches(want, True) and
          re.search(rb" \n|\r", got) is None, f"{len(got)} bytes")


def bench(engine, name, hash_args=(), expected=BENCH_NODES):
    return bench_total(engine, name, [BENCH_DEPTH, *hash_args], expected, timeout=300)


def perft(program, name, linux_program):
    # The divide lines and the total, byte for byte as the Linux tool prints them.
    for args in (["4"], ["3", KIWIPETE]):
        got = subprocess.run(program + args, capture_output=True, timeout=120)
        want = subprocess.run([linux_program] + args, capture_output=True, timeout=120)
        check(f"{name}: perft {' '.join(args)} as on Linux", got.returncode == 0 and got.stdout == want.stdout,
              f"exit status {got.returncode}, {len(got.stdout)} bytes, {len(want.stdout)} expected")


def latency_try(engine):
    """One fresh process: isready -> readyok and stop -> bestmove during go infinite, in
    seconds, or the step that did not answer."""
    with test_process.Engine(engine) as e:
        e.send(b"uci\n")
        if not e.wait_for(rb"^uciok"):
            return "uciok"
        sent = time.monotonic()
        e.send(b"isready\n")
        if not e.wait_for(rb"^readyok"):
            return "readyok"
        ready = time.monotonic() - sent
        e.send(b"position startpos\ngo infinite\n")
        if not e.wait_for(rb"^info  nps \d+ depth 4 "):
            return "depth 4 of go infinite"
        time.sleep(0.3)  # well inside an iteration
        sent = time.monotonic()
        e.send(b"stop\n")
        if not e.wait_for(rb"^bestmove \S+$", timeout=30):
            return "bestmove after stop"
        stop = time.monotonic() - sent
        e.finish()
    return ready, stop


def latencies(engine):
    """Worst isready -> readyok and worst stop -> bestmove over STOP_TRIES processes, in
    seconds. Under wine on a loaded machine a process now and then dies or stalls before it
    answers at all; such a try is repeated once and said, a second failure counts."""
    ready = stop = 0.0
    for _ in range(STOP_TRIES):
        got = latency_try(engine)
        if isinstance(got, str):
            print(f"note: {engine[-1] if isinstance(engine, list) else engine}: no {got}; tried again")
            got = latency_try(engine)
        if isinstance(got, str):
            print(f"no {got}")
            return None, None
        ready, stop = max(ready, got[0]), max(stop, got[1])
    return ready, stop


def stop_from_file(engine, name):
    # Standard input a file: the reader has the whole of it at once, CRLF line ends included.
    with tempfile.TemporaryFile() as source, tempfile.TemporaryDirectory() as cwd:
        source.write(b"uci\r\nposition startpos\r\ngo infinite\r\nstop\r\nisready\r\n")
        source.seek(0)
        run = subprocess.run(engine, stdin=source, cwd=cwd, capture_output=True, timeout=60)
    lines = run.stdout.split(b"\n")
    check(f"{name}: go infinite and stop from a file", run.returncode == 0 and lines[-3:] == [b"readyok ", b"", b""] and
          any(line.startswith(b"bestmove ") for line in lines), f"exit status {run.returncode}, tail {lines[-4:]}")


def console(engine, name):
    """A person typing: on a terminal, wine gives the program a console. The console echoes
    and adds its own control sequences, so only the answers are looked for."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(engine[0], engine)
    seen = bytearray()

    def wait_for(text, timeout=60):
        end = time.monotonic() + timeout
        while text not in seen and time.monotonic() < end:
            if select.select([terminal], [], [], 0.05)[0]:
                try:
                    seen.extend(os.read(terminal, 65536))
                except OSError:
                    break
        return text in seen

    # Typing is lost until the console is set up: ask until the engine answers.
    ready = False
    for _ in range(60):
        os.write(terminal, b"isready\r")
        ready = wait_for(b"readyok", timeout=0.5)
        if ready:
            break
    os.write(terminal, b"uci\r")
    ok = ready and wait_for(b"uciok")
    os.write(terminal, b"position startpos\rgo infinite\r")
    ok = ok and wait_for(b" depth 4 ")
    os.write(terminal, b"stop\r")
    ok = ok and wait_for(b"bestmove ", timeout=5)
    os.write(terminal, b"quit\r")
    wait_for(b"never", timeout=1)
    _, status = os.waitpid(pid, 0)
    os.close(terminal)
    check(f"{name}: go infinite, stop and quit typed on a console", ok and os.waitstatus_to_exitcode(status) == 1,
          f"exit status {os.waitstatus_to_exitcode(status)}, output ends {bytes(seen[-200:])!r}")


def games(engine, name, linux):
    run = subprocess.run([sys.executable, str(ROOT / "tools" / "match" / "match.py"),
                          "--engine1", shlex.join(engine), "--name1", name, "--engine2", shlex.quote(linux),
                          "--name2", "linux", "--tc", "1+0.02", "--games", "2", "--concurrency", "2", "--quiet",
                          "--fail-on-error"], capture_output=True, text=True, timeout=300)
    check(f"{name}: games against the Linux program without a fault", run.returncode == 0,
          f"exit status {run.returncode}\n{run.stdout[-1500:]}{run.stderr[-500:]}")


def main():
    linux_dir = pathlib.Path(sys.argv[1]).resolve()
    linux = str(linux_dir / "tavrik64")
    problem = missing_tools()
    if problem:
        print(f"SKIPPED: {problem}")
        return SKIPPED
    build = subprocess.run([str(ROOT / "scripts" / "build-windows.sh")], capture_output=True, text=True)
    if build.returncode != 0:
        print(f"FAIL scripts/build-windows.sh:\n{build.stdout}{build.stderr}")
        return 1
    zip_contents()
    # A prefix of its own, so the test neither depends on nor disturbs the user's wine setup.
    os.environ["WINEPREFIX"] = str(OUT / "wine-prefix")
    os.environ["WINEDEBUG"] = "-all"
    # The first program in a new prefix waits for wine to set the prefix up: not in any figure.
    subprocess.run(["wine", "cmd", "/c", "exit"], capture_output=True, timeout=300)

    figures = []
    for bits in ("64", "32"):
        if (linux_dir / f"tavrik{bits}").exists():
            figures.append((f"linux tavrik{bits}", bench([str(linux_dir / f"tavrik-bench{bits}")], f"tavrik{bits}"),
                            *latencies(str(linux_dir / f"tavrik{bits}"))))
    linux_stop = max((stop or 0) for _, _, _, stop in figures)
    linux_version = subprocess.run([linux, "--version"], capture_output=True, timeout=60).stdout
    for bits in ("64", "32"):
        name = f"tavrik{bits}.exe"
        engine = ["wine", str(OUT / name)]
        usage = subprocess.run(["wine", str(OUT / f"tavrik-perft{bits}.exe")], capture_output=True, timeout=120)
        if usage.returncode != 2:
            hint = " (Debian: wine32, with the i386 architecture)" if bits == "32" else ""
            check(f"{name}: wine runs {bits}-bit programs", False, "the perft program gave no usage message" + hint)
            continue
        for program in (name, "tavrik.exe" if bits == "64" else "tavrik-i386.exe"):
            said = subprocess.run(["wine", str(OUT / program), "--version"], capture_output=True, timeout=120)
            check(f"{program}: --version as the Linux program's", said.stdout == linux_version, f"{said.stdout!r}")
        speed = bench(["wine", str(OUT / f"tavrik-bench{bits}.exe")], name)
        bench(engine + ["bench"], f"{name} bench")
        bench(engine + ["bench"], f"{name} bench", [BENCH_HASH], BENCH_HASH_NODES)
        perft(["wine", str(OUT / f"tavrik-perft{bits}.exe")], name, str(linux_dir / "tavrik-perft64"))
        threaded_search(engine, name)
        sessions(engine, name, linux)
        strict_lines(engine, name, linux)
        # As with the latencies: wine on a loaded machine now and then stalls a process for
        # good, so a failed check is tried once more.
        process_checks(engine, name, PROCESS_CHECKS, tries=2)
        stop_from_file(engine, name)
        console(engine, name)
        ready, stop = latencies(engine)
        limit = linux_stop + (ready or 0) + STOP_SLACK
        check(f"{name}: stop during go infinite answered within {limit:.3f} s", stop is not None and stop <= limit,
              f"worst {stop}")
        games(engine, name, linux)
        figures.append((name, speed, ready, stop))
    print(f"\nbench {BENCH_DEPTH} nodes/second, worst isready -> readyok, worst stop -> bestmove ({STOP_TRIES} tries):")
    for name, speed, ready, stop in figures:
        print(f"  {name:16} {speed:>9}  {ready or 0:.3f} s  {stop or 0:.3f} s")
    return summary()


if __name__ == "__main__":
    sys.exit(main())
