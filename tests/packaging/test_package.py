"""Builds the Debian packages from a build directory with scripts/package.sh, unpacks them and
runs the unpacked engine; then the failures that must stop packaging or installing.

Usage: test_package.py SOURCE_DIR BUILD_DIR CMAKE CXX VERSION. Prints one line per check and a final
"N passed, M failed"."""
import gzip
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, run_checks  # noqa: E402

SOURCE, BUILD, CMAKE, CXX = (pathlib.Path(a) for a in sys.argv[1:5])
VERSION = sys.argv[5]
SCRIPT = SOURCE / "scripts" / "package.sh"
SESSION = b"uci\nisready\nposition startpos moves e2e4\ngo depth 3\n"


def run(command, **kwargs):
    return subprocess.run([str(c) for c in command], capture_output=True, timeout=240, **kwargs)


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.decode().strip()


def newest_glibc(program):
    """The highest GLIBC_x.y version among the program's dynamic symbols."""
    found = re.findall(r"GLIBC_(\d+)\.(\d+)", run(["objdump", "-T", program]).stdout.decode())
    return max((int(a), int(b)) for a, b in found)


def built_packages(work):
    result = run([SCRIPT, BUILD, work / "dist"])
    expect(result.returncode == 0, f"package.sh failed: {result.stderr.decode()}")
    debs = [pathlib.Path(p) for p in result.stdout.decode().split()]
    expect(b" E: " not in b" " + result.stderr, f"lintian errors: {result.stderr.decode()}")
    return debs


def packages(work):
    debs = built_packages(work)
    names = {field(d, "Package"): d for d in debs}
    wanted = {"tavrik": ("amd64", "64", "tavrik")}
    if (BUILD / "tavrik32").exists():
        wanted["tavrik32"] = ("i386", "32", "tavrik-i386")
    expect(sorted(names) == sorted(wanted), f"packages {sorted(names)}, expected {sorted(wanted)}")
    for name, (arch, bits, standard) in wanted.items():
        deb = names[name]
        expect(field(deb, "Architecture") == arch, f"{name}: architecture {field(deb, 'Architecture')}")
        expect(field(deb, "Version") == f"{VERSION}-1", f"{name}: version {field(deb, 'Version')}")
        expect(field(deb, "Section") == "games", f"{name}: section {field(deb, 'Section')}")
        root = work / name
        expect(run(["dpkg-deb", "-x", deb, root]).returncode == 0, f"{name}: dpkg-deb -x failed")
        for path in (f"usr/games/tavrik{bits}", f"usr/games/tavrik-perft{bits}", f"usr/games/tavrik-bench{bits}",
                     f"usr/games/{standard}", f"usr/share/man/man6/{standard}.6.gz",
                     f"usr/share/man/man6/{name}.6.gz", f"usr/share/man/man6/tavrik{bits}.6.gz",
                     f"usr/share/doc/{name}/copyright"):
            expect((root / path).exists(), f"{name}: no {path}")
        expect("GPL-3+" in (root / f"usr/share/doc/{name}/copyright").read_text(), f"{name}: licence not named")
        page = gzip.decompress((root / f"usr/share/man/man6/{name}.6.gz").read_bytes())
        expect(f'"Tavrik {VERSION}"'.encode() in page.splitlines()[0], f"{name}: manual page {page.splitlines()[0]!r}")
        for program in (f"tavrik{bits}", standard):
            said = run([root / "usr/games" / program, "--version"]).stdout
            expect(said.startswith(f"Tavrik {VERSION} ".encode()), f"{name}: {program} --version said {said!r}")
        engine = root / f"usr/games/tavrik{bits}"
        # The declared C library is at least as new as every symbol version the program uses.
        depends = re.fullmatch(r"libc6 \(>= (\d+)\.(\d+)\)", field(deb, "Depends"))
        expect(depends is not None, f"{name}: depends {field(deb, 'Depends')!r}")
        expect(tuple(map(int, depends.groups())) >= newest_glibc(engine), f"{name}: libc6 dependency too old")
        with tempfile.TemporaryDirectory() as cwd:
            out = run([engine], input=SESSION, cwd=cwd)
        expect(out.returncode == 0, f"{name}: exit status {out.returncode}")
        lines = out.stdout.splitlines()
        expect(b"uciok " in lines and b"readyok " in lines, f"{name}: no handshake in {out.stdout!r}")
        expect(re.fullmatch(rb"bestmove [a-h][1-8][a-h][1-8]", lines[-1]) is not None, f"{name}: last line {lines[-1]!r}")


def missing_lintian(work):
    out = work / "none"
    result = run([SCRIPT, BUILD, out], env={**os.environ, "LINTIAN": "lintian-that-is-not-there"})
    expect(result.returncode != 0, "package.sh succeeded without lintian")
    expect(b"lintian-that-is-not-there not found" in result.stderr, f"message {result.stderr!r}")
    expect(not out.exists(), "package.sh wrote something without lintian")


def missing_i386_toolchain(work):
    # The toolchain test is forced to fail; only the x86-64 programs can then be built.
    build = work / "no-i386"
    configure = run([CMAKE, "-S", SOURCE, "-B", build, "-DTAVRIK_TESTS=OFF", "-DTAVRIK_I386_TOOLCHAIN=OFF",
                     f"-DCMAKE_CXX_COMPILER={CXX}"])
    expect(configure.returncode == 0, f"configure failed: {configure.stderr.decode()}")
    expect(b"No i386 toolchain" in configure.stderr, "no warning about the i386 toolchain")
    result = run([SCRIPT, build, work / "half"])
    expect(result.returncode != 0, "packages built without the i386 program")
    expect(b"i386 toolchain" in result.stderr, f"message {result.stderr[-400:]!r}")
    expect(not list((work / "half").glob("*.deb")), "a package was left behind")


def unwritable_prefix(work):
    prefix = work / "locked"
    prefix.mkdir(mode=0o555)
    # root writes anywhere, so the install then runs as nobody.
    extra = {"user": 65534, "group": 65534} if os.geteuid() == 0 else {}
    os.chmod(work, 0o755)
    result = run([CMAKE, "--install", BUILD, "--prefix", prefix / "usr"], **extra)
    expect(result.returncode != 0, "install into an unwritable prefix succeeded")
    expect(b"is not writable" in result.stderr, f"message {result.stderr!r}")
    expect(not (prefix / "usr").exists(), "files written into the unwritable prefix")


def installed_pages(work):
    # `cmake --install` puts what the packages hold: a manual page under every program's name.
    prefix = work / "usr"
    result = run([CMAKE, "--install", BUILD, "--prefix", prefix])
    expect(result.returncode == 0, f"install failed: {result.stderr.decode()}")
    programs = sorted(p.name for p in (prefix / "games").iterdir())
    expect("tavrik64" in programs, f"programs installed: {programs}")
    for program in programs:
        page = prefix / "share" / "man" / "man6" / f"{program}.6.gz"
        expect(page.exists() and gzip.decompress(page.read_bytes()).startswith(b".TH TAVRIK 6 "),
               f"no manual page {page.name} for {program}")


CHECKS = [packages, missing_lintian, missing_i386_toolchain, unwritable_prefix, installed_pages]


def in_work_dir(check):
    """The check with a temporary directory of its own, under the check's name."""
    def wrapped():
        with tempfile.TemporaryDirectory() as work:
            check(pathlib.Path(work))
    wrapped.__name__ = check.__name__
    return wrapped


if __name__ == "__main__":
    sys.exit(run_checks([in_work_dir(c) for c in CHECKS]))
