#!/usr/bin/env python3
"""The ARM programs under user-mode emulation, side by side with the x86-64 program.

usage: test_arm.py LINUX_BUILD_DIR (where tavrik64 is)

Builds build-arm/ with scripts/build-arm.sh (incremental) and checks that a failed build says
why and leaves build-arm/ as it was; then, for the arm64 and armhf programs side by side, under
qemu-aarch64 and qemu-arm with the cross C libraries: the instruction set they ask for and
the libraries they need, every reference session byte for byte (nps masked), every process check (bad input, reading
limits, input during a search), both bench totals of the bench program and the short one of
`bench`, the perft suite, `stop` during `go infinite` through a pipe, and games against the
x86-64 program under the match runner, the emulated program on a longer clock. The static
programs: no library dependency, run without the cross libraries. The packages: fields, layout
and the engine unpacked from them. Prints the emulated bench speed and the worst stop ->
bestmove next to the x86-64 figures (emulated speed says nothing of real ARM hardware).
Exits 77 (skipped) when the cross compilers or qemu are missing."""
import concurrent.futures
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "uci"))
import test_process  # noqa: E402
from session import mask_nps, run_session  # noqa: E402
from foreign import bench_total, check, process_checks, summary, threaded_search  # noqa: E402

OUT = ROOT / "build-arm"
SKIPPED = 77
BENCHES = (("5", 176318), ("9", 4948699))
STOP_TRIES = 5
# Emulation slows the search, and the polling between its nodes with it, by several times;
# the x86-64 program answers within a few hundredths of a second.
STOP_LIMIT = 0.5
# The emulated program is several times slower than the native one, so it gets a clock of
# five times the native one's in the games.
NATIVE_CLOCK, EMULATED_CLOCK = "1+0.02", "5+0.1"
# arch, compiler prefix, emulator, word size in the programs' names
TARGETS = (("arm64", "aarch64-linux-gnu", "qemu-aarch64", "64"), ("armhf", "arm-linux-gnueabihf", "qemu-arm", "32"))
SESSION = b"uci\nisready\nposition startpos moves e2e4\ngo depth 3\n"

def missing_tools():
    for _, triplet, emulator, _ in TARGETS:
        if not shutil.which(f"{triplet}-g++"):
            return f"{triplet}-g++ is not installed (Debian: g++-{triplet})"
        if not shutil.which(emulator):
            return f"{emulator} is not installed (Debian: qemu-user)"
    return None


def run(command, **kwargs):
    return subprocess.run([str(c) for c in command], capture_output=True, timeout=600, **kwargs)


def how_built(folder, name):
    # No -mcpu=native or other processor choice beyond the architecture's baseline; the bit
    # scans and counts are instructions or, on 32-bit ARM, the halves, never library calls.
    for program in folder.iterdir():
        calls = re.findall(r"__(?:popcount|ctz|clz|ffs)\w*", run(["nm", program]).stdout.decode())
        check(f"{name}: {program.name} makes no library call for a bit scan or count", not calls, f"{calls}")
        # Linked as the x86 programs are: the C library (with its loader) is the only one.
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(\S+)\]", run(["readelf", "-d", program]).stdout.decode())
        check(f"{name}: {program.name} needs the C library alone", needed and
              all(re.fullmatch(r"libc\.so\.6|ld-linux-[\w-]+\.so\.\d", library) for library in needed), f"{needed}")
    if name == "armhf":
        attributes = run(["readelf", "-A", folder / "tavrik32"]).stdout.decode()
        check(f"{name}: built for any ARMv7 with VFP", re.search(r"Tag_CPU_arch: v7\n", attributes) and
              "Tag_FP_arch: VFPv3-D16" in attributes and "Tag_Advanced_SIMD_arch" not in attributes, attributes)
    else:
        header = run(["readelf", "-h", folder / "tavrik64"]).stdout.decode()
        flags = (OUT / "cmake" / name / "CMakeCache.txt").read_text()
        check(f"{name}: built for any ARMv8-A", "AArch64" in header and "-march=armv8-a" in flags and
              "native" not in flags, header)


def sessions(engine, name):
    for folder in ("transcripts", "sessions"):
        for case in sorted((ROOT / "tests" / "uci" / folder).glob("*.uci")):
            lines = case.read_bytes().split(b"\n")
            if lines and lines[-1] == b"":
                lines.pop()
            got, _ = run_session(engine, lines, timeout=300)
            want = case.with_suffix(".out").read_bytes()
            check(f"{name}: {folder}/{case.stem} byte for byte", mask_nps(got) == want,
                  f"{len(got)} bytes, {len(want)} expected")


def bench(command, name, depth, nodes):
    """The node total; returns the speed printed."""
    return bench_total(command, name, [depth], nodes)


def perft(program, emulator, name):
    got = run([sys.executable, ROOT / "scripts" / "perft_suite.py", program, "--emulator", shlex.join(emulator)])
    check(f"{name}: perft suite", got.returncode == 0, got.stdout.decode()[-2000:])


def worst_stop(engine):
    """Worst stop -> bestmove over STOP_TRIES processes during go infinite, through a pipe, in
    seconds; None when a step gets no answer."""
    worst = 0.0
    for _ in range(STOP_TRIES):
        with test_process.Engine(engine) as e:
            e.send(b"uci\nposition startpos\ngo infinite\n")
            if not e.wait_for(rb"^info  nps \d+ depth 4 "):
                return None
            time.sleep(0.3)  # well inside an iteration
            sent = time.monotonic()
            e.send(b"stop\n")
            if not e.wait_for(rb"^bestmove \S+$", timeout=30):
                return None
            worst = max(worst, time.monotonic() - sent)
            e.finish()
    return worst


def games(engine, name, native):
    got = run([sys.executable, ROOT / "tools" / "match" / "match.py", "--engine1", shlex.join(engine),
               "--name1", name, "--engine2", shlex.quote(native), "--name2", "x86-64", "--tc", NATIVE_CLOCK,
               "--tc1", EMULATED_CLOCK, "--games", "2", "--concurrency", "2", "--quiet", "--fail-on-error"])
    out = got.stdout.decode()
    check(f"{name}: games on {EMULATED_CLOCK} against the x86-64 program on {NATIVE_CLOCK} without a fault",
          got.returncode == 0, f"exit status {got.returncode}\n{out[-1500:]}{got.stderr.decode()[-500:]}")
    print("\n".join("    " + line for line in out.splitlines()[:2]))


def static_programs(folder, emulator, name, bits):
    # No interpreter and no library: the emulator needs no cross libraries to run them.
    for program in (f"tavrik{bits}", f"tavrik-bench{bits}", f"tavrik-perft{bits}", "tavrik"):
        headers = run(["readelf", "-l", "-d", folder / program]).stdout.decode()
        check(f"{name}: {program} has no library dependency", "INTERP" not in headers and "NEEDED" not in headers,
              headers[-500:])
    bench([emulator, folder / f"tavrik-bench{bits}"], name, *BENCHES[0])
    case = ROOT / "tests" / "uci" / "transcripts" / "01-start-depth6"
    got, _ = run_session([emulator, str(folder / f"tavrik{bits}")], case.with_suffix(".uci").read_bytes().splitlines())
    check(f"{name}: {case.name} byte for byte", mask_nps(got) == case.with_suffix(".out").read_bytes())


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.decode().strip()


def package(name, triplet, emulator, bits):
    debs = list((OUT / "dist").glob(f"tavrik_*_{name}.deb"))
    check(f"{name}: one package", len(debs) == 1, f"{debs}")
    if len(debs) != 1:
        return
    deb = debs[0]
    fields = {key: field(deb, key) for key in ("Package", "Architecture", "Section")}
    check(f"{name}: package fields", fields == {"Package": "tavrik", "Architecture": name, "Section": "games"},
          f"{fields}")
    with tempfile.TemporaryDirectory() as work:
        root = pathlib.Path(work)
        run(["dpkg-deb", "-x", deb, root])
        paths = [f"usr/games/tavrik{bits}", f"usr/games/tavrik-perft{bits}", f"usr/games/tavrik-bench{bits}",
                 "usr/games/tavrik", "usr/share/man/man6/tavrik.6.gz", f"usr/share/man/man6/tavrik{bits}.6.gz",
                 "usr/share/doc/tavrik/copyright", "usr/share/doc/tavrik/changelog.Debian.gz"]
        missing = [path for path in paths if not (root / path).exists()]
        check(f"{name}: package layout", not missing, f"missing {missing}")
        engine = root / f"usr/games/tavrik{bits}"
        if missing:
            return
        # The declared C library is at least as new as every symbol version the program uses.
        depends = re.fullmatch(r"libc6 \(>= (\d+)\.(\d+)\)", field(deb, "Depends"))
        used = re.findall(r"GLIBC_(\d+)\.(\d+)", run(["objdump", "-T", engine]).stdout.decode())
        newest = max((int(a), int(b)) for a, b in used) if used else (0, 0)
        check(f"{name}: depends on the C library {newest[0]}.{newest[1]} or later",
              depends is not None and tuple(map(int, depends.groups())) >= newest, field(deb, "Depends"))
        with tempfile.TemporaryDirectory() as cwd:
            out = run([emulator, "-L", f"/usr/{triplet}", engine], input=SESSION, cwd=cwd)
        lines = out.stdout.splitlines()
        check(f"{name}: the packaged engine plays", out.returncode == 0 and b"uciok " in lines and
              re.fullmatch(rb"bestmove [a-h][1-8][a-h][1-8]", lines[-1] if lines else b""), f"{out.stdout!r}")
        for program in (f"tavrik{bits}", "tavrik"):
            said = run([emulator, "-L", f"/usr/{triplet}", root / "usr/games" / program, "--version"]).stdout
            check(f"{name}: {program} --version", re.fullmatch(rb"Tavrik [0-9.]+ \(id name .*\)\n", said), f"{said!r}")


def kept_results():
    """What build-arm/ holds besides the CMake trees: path, size and time of every file."""
    return sorted((str(p.relative_to(OUT)), p.stat().st_size, p.stat().st_mtime_ns)
                  for p in OUT.rglob("*") if p.is_file() and p.relative_to(OUT).parts[0] != "cmake")


def failed_builds():
    # lintian missing stops it before anything is built; lintian reporting an error, once the
    # arm64 programs are built. Either way it says why, exits non-zero and leaves build-arm/
    # as it was, with nothing half made beside it.
    before = kept_results()
    for lintian, messages in (("lintian-that-is-not-there", ["lintian-that-is-not-there not found, nothing built"]),
                              ("false", ["lintian reports errors", "keeps what it held before"])):
        got = run([ROOT / "scripts" / "build-arm.sh"], env={**os.environ, "LINTIAN": lintian})
        error = got.stderr.decode()
        check(f"build-arm.sh with LINTIAN={lintian}: fails with the reason and keeps build-arm/ as it was",
              got.returncode != 0 and all(m in error for m in messages) and kept_results() == before and
              not (OUT / ".stage").exists(), f"exit status {got.returncode}: {error[-600:]}")


def architecture(name, triplet, emulator, bits, native):
    """Every check of one architecture; returns its figures for the closing table."""
    folder = OUT / name
    run_under = [emulator, "-L", f"/usr/{triplet}"]
    engine = run_under + [str(folder / f"tavrik{bits}")]
    how_built(folder, name)
    sessions(engine, name)
    process_checks(engine, name, test_process.CHECKS)
    speed = 0
    for depth, nodes in BENCHES:
        speed = bench(run_under + [folder / f"tavrik-bench{bits}"], name, depth, nodes)
    bench(engine + ["bench"], f"{name} bench", *BENCHES[0])
    perft(folder / f"tavrik-perft{bits}", run_under, name)
    threaded_search(engine, name)
    stop = worst_stop(engine)
    check(f"{name}: stop during go infinite answered within {STOP_LIMIT} s", stop is not None and stop <= STOP_LIMIT,
          f"worst {stop}")
    games(engine, name, native)
    static_programs(OUT / f"{name}-static", emulator, f"{name}-static", bits)
    package(name, triplet, emulator, bits)
    return f"{name} (emulated)", speed, stop


def main():
    native = str(pathlib.Path(sys.argv[1]).resolve() / "tavrik64")
    problem = missing_tools()
    if problem:
        print(f"SKIPPED: {problem}")
        return SKIPPED
    build = subprocess.run([str(ROOT / "scripts" / "build-arm.sh")], capture_output=True, text=True)
    if build.returncode != 0:
        print(f"FAIL scripts/build-arm.sh:\n{build.stdout}{build.stderr}")
        return 1
    check("packages are lintian-clean", not re.search(r"^E: ", build.stderr, re.M), build.stderr)
    failed_builds()
    figures = [("x86-64", bench([str(pathlib.Path(native).with_name("tavrik-bench64"))], "x86-64", *BENCHES[1]),
                worst_stop(native))]
    # The two architectures in turn would take twice as long; each check line names its own.
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(TARGETS)) as pool:
        figures += list(pool.map(lambda target: architecture(*target, native), TARGETS))
    print(f"\nbench {BENCHES[1][0]} nodes/second, worst stop -> bestmove during go infinite ({STOP_TRIES} tries):")
    for name, speed, stop in figures:
        print(f"  {name:16} {speed:>9}  {stop or 0:.3f} s")
    return summary()


if __name__ == "__main__":
    sys.exit(main())
