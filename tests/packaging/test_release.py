"""A release folder as scripts/release.sh leaves it, end to end: the checksums verify and cover
every file; each Debian package installs with dpkg into an empty scratch root (its C library
dependency and architecture overridden) and its programs answer; the static programs need no library and answer, the ARM
ones under qemu without the cross libraries; the zip, the npm package and the page hold what
they should, all under the one release number. And the command refuses a tree whose tracked
files differ from their commit, making nothing.

Usage: test_release.py VERSION RELEASE_DIR SOURCE_DIR. Exits 77 (skipped) when RELEASE_DIR is
missing."""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

VERSION = sys.argv[1]
DIST = pathlib.Path(sys.argv[2]).resolve()
SOURCE = pathlib.Path(sys.argv[3]).resolve()
SESSION = b"uci\nisready\nposition startpos moves e2e4\ngo depth 3\n"
# Debian architecture: word size, name of the standard program, how to run a program.
ARCHES = {"amd64": ("64", "tavrik", []), "i386": ("32", "tavrik-i386", []),
          "arm64": ("64", "tavrik", ["qemu-aarch64"]), "armhf": ("32", "tavrik", ["qemu-arm"])}
PACKAGES = {f"tavrik_{VERSION}-1_amd64.deb": "amd64", f"tavrik32_{VERSION}-1_i386.deb": "i386",
            f"tavrik_{VERSION}-1_arm64.deb": "arm64", f"tavrik_{VERSION}-1_armhf.deb": "armhf"}
STATIC = {f"tavrik-{VERSION}-linux-{arch}.tar.gz": arch for arch in ARCHES}
OTHERS = [f"tavrik-{VERSION}-windows.zip", f"tavrik-wasm-{VERSION}.tgz", f"tavrik-{VERSION}-web", "SHA256SUMS"]
VERSION_LINE = re.compile(rb"Tavrik %s \(id name [^\n]+\)\n" % re.escape(VERSION.encode()))


def run(command, **kwargs):
    return subprocess.run([str(c) for c in command], capture_output=True, timeout=120, **kwargs)


def answers(program, arch, libraries=None):
    """The program's --version line and a short game, natively or under qemu."""
    emulator = ARCHES[arch][2]
    if emulator is None:
        return
    prefix = [*emulator, "-L", libraries] if emulator and libraries else emulator
    said = run([*prefix, program, "--version"]).stdout
    expect(VERSION_LINE.fullmatch(said), f"{program.name} ({arch}) --version said {said!r}")
    with tempfile.TemporaryDirectory() as cwd:
        game = run([*prefix, program], input=SESSION, cwd=cwd)
    lines = [line.rstrip() for line in game.stdout.splitlines()]
    expect(game.returncode == 0 and b"uciok" in lines and lines[-1].startswith(b"bestmove "),
           f"{program.name} ({arch}): {game.stdout[-200:]!r}")


def names_and_checksums():
    expect_equal(sorted(p.name for p in DIST.iterdir()), sorted([*PACKAGES, *STATIC, *OTHERS]), "release folder")
    check = run(["sha256sum", "--check", "--strict", "--quiet", "SHA256SUMS"], cwd=DIST)
    expect_equal((check.returncode, check.stdout + check.stderr), (0, b""), "sha256sum --check")
    listed = {line.split(maxsplit=1)[1] for line in (DIST / "SHA256SUMS").read_text().splitlines()}
    files = {str(p.relative_to(DIST)) for p in DIST.rglob("*") if p.is_file() and p.name != "SHA256SUMS"}
    expect_equal(listed, files, "files with a checksum")


def dpkg_install(deb, root):
    (root / "var/lib/dpkg/info").mkdir(parents=True)
    (root / "var/lib/dpkg/updates").mkdir()
    (root / "var/lib/dpkg/status").touch()
    done = run(["dpkg", f"--root={root}", "--log=/dev/null", "--force-not-root", "--force-depends",
                "--force-architecture", "--force-script-chrootless", "--no-triggers", "-i", deb])
    expect(done.returncode == 0, f"{deb.name}: dpkg -i into a scratch root: {done.stderr.decode()[-400:]}")


def packages():
    for name, arch in PACKAGES.items():
        deb = DIST / name
        fields = {key: run(["dpkg-deb", "-f", deb, key]).stdout.decode().strip() for key in ("Version", "Architecture")}
        expect_equal(fields, {"Version": f"{VERSION}-1", "Architecture": arch}, name)
        bits, standard, _ = ARCHES[arch]
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch)
            dpkg_install(deb, root)
            libraries = "/usr/aarch64-linux-gnu" if arch == "arm64" else "/usr/arm-linux-gnueabihf"
            for program in (f"tavrik{bits}", standard, f"tavrik-bench{bits}", f"tavrik-perft{bits}"):
                expect((root / "usr/games" / program).is_file(), f"{name}: no /usr/games/{program}")
            for program in (f"tavrik{bits}", standard):
                answers(root / "usr/games" / program, arch, libraries)


def static_programs():
    for name, arch in STATIC.items():
        bits, standard, _ = ARCHES[arch]
        with tempfile.TemporaryDirectory() as scratch, tarfile.open(DIST / name) as archive:
            folder = name.removesuffix(".tar.gz")
            want = sorted(f"{folder}/{f}" for f in ("LICENSE", f"tavrik{bits}", standard, f"tavrik-bench{bits}",
                                                      f"tavrik-perft{bits}"))
            expect_equal(sorted(m.name for m in archive.getmembers() if m.isfile()), want, name)
            archive.extractall(scratch, filter="data")
            for program in (f"tavrik{bits}", standard, f"tavrik-bench{bits}", f"tavrik-perft{bits}"):
                headers = run(["readelf", "-l", "-d", pathlib.Path(scratch, folder, program)]).stdout
                expect(b"INTERP" not in headers and b"NEEDED" not in headers, f"{name}: {program} is not static")
            for program in (f"tavrik{bits}", standard):
                answers(pathlib.Path(scratch, folder, program), arch)


def windows_zip():
    with zipfile.ZipFile(DIST / f"tavrik-{VERSION}-windows.zip") as archive:
        names = sorted(archive.namelist())
        for exe in ("tavrik64.exe", "tavrik32.exe", "tavrik.exe", "tavrik-i386.exe"):
            expect(f"tavrik/{exe}" in names and archive.read(f"tavrik/{exe}")[:2] == b"MZ", f"zip: {exe} in {names}")
        expect(archive.read("tavrik/README.txt").startswith(f"Tavrik {VERSION} for Windows".encode()), "zip text")


def npm_package():
    with tarfile.open(DIST / f"tavrik-wasm-{VERSION}.tgz") as archive:
        manifest = json.load(archive.extractfile("package/package.json"))
        expect_equal((manifest["name"], manifest["version"]), ("tavrik-wasm", VERSION), "npm package")
        for member in ("engine/tavrik-shared.wasm", "engine/tavrik-shared.worker.js", "engine/tavrik-asyncify.wasm",
                       "bin/tavrik-wasm.js", "LICENSE"):
            expect(f"package/{member}" in archive.getnames(), f"npm package: no {member}")


def page():
    folder = DIST / f"tavrik-{VERSION}-web"
    expect(f"<footer>Tavrik {VERSION} is free software" in (folder / "index.html").read_text(), "the page's footer")
    # The service worker keeps every file of the page: each one it names is there.
    named = re.search(r"\[([^\]]*)\]", (folder / "sw.js").read_text()).group(1)
    for entry in json.loads(f"[{named}]"):
        expect((folder / entry).exists(), f"page: sw.js names {entry}, which is missing")


def refuses_uncommitted_changes():
    with tempfile.TemporaryDirectory() as scratch:
        clone = pathlib.Path(scratch, "clone")
        expect(run(["git", "clone", "-q", SOURCE, clone]).returncode == 0, "git clone")
        with open(clone / "README.md", "a") as readme:
            readme.write("a change not committed\n")
        made = run([clone / "scripts" / "release.sh", "--out", pathlib.Path(scratch, "out")])
        expect(made.returncode == 1 and b"tracked files differ from HEAD" in made.stderr, f"{made.stderr!r}")
        expect(not pathlib.Path(scratch, "out").exists(), "a release folder was made")


def main():
    if not DIST.is_dir():
        print(f"SKIPPED: no release in {DIST} (scripts/release.sh --out {DIST} makes one)")
        return 77
    checks = [names_and_checksums, packages, static_programs, windows_zip, npm_package, page,
              refuses_uncommitted_changes]
    if not (shutil.which("qemu-aarch64") and shutil.which("qemu-arm")):
        print("qemu-user is missing: the ARM programs are not run")
        ARCHES["arm64"], ARCHES["armhf"] = ("64", "tavrik", None), ("32", "tavrik", None)
    return run_checks(checks)


if __name__ == "__main__":
    sys.exit(main())
