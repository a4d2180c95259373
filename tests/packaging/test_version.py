"""The release number, set once in CMakeLists.txt, as every artifact carries it: the programs'
--version (one line that also names the engine as `uci` does), the Debian packages' version
and manual page, and, when they are built, the web build's --version, the npm package, the
page's footer and the Windows zip's text; and the documents quote no other.

Usage: test_version.py VERSION SOURCE_DIR BUILD_DIR"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

VERSION = sys.argv[1]
SOURCE, BUILD = (pathlib.Path(a).resolve() for a in sys.argv[2:4])
PROGRAMS = ["tavrik64", "tavrik", "tavrik32", "tavrik-i386"]


def programs_say_it():
    built = [BUILD / name for name in PROGRAMS if (BUILD / name).exists()]
    expect(len(built) >= 2, f"programs built: {built}")
    for program in built:
        handshake = subprocess.run([program], input=b"uci\n", capture_output=True, timeout=60).stdout
        name = re.search(rb"^id name (.*)$", handshake, re.M)
        expect(name is not None, f"{program.name}: no id name in {handshake!r}")
        for args in (["--version"], ["--strict-uci", "--version"]):
            run = subprocess.run([program, *args], capture_output=True, timeout=60)
            expect_equal((run.returncode, run.stdout, run.stderr),
                         (0, b"Tavrik %s (id name %s)\n" % (VERSION.encode(), name.group(1)), b""),
                         f"{program.name} {' '.join(args)}")


def packages_say_it():
    config = (BUILD / "CPackConfig.cmake").read_text()
    expect(f'set(CPACK_PACKAGE_VERSION "{VERSION}")' in config, "CPack version")
    page = (BUILD / "doc" / "tavrik" / "tavrik.6").read_text().splitlines()[0]
    expect(f'"Tavrik {VERSION}"' in page, f"manual page: {page}")


def web_says_it():
    web = SOURCE / "build-web"
    if not web.is_dir():
        print("  (no build-web/: the npm package and the page are not checked)")
        return
    expect_equal(json.loads((web / "package" / "package.json").read_text())["version"], VERSION, "npm package")
    expect((web / f"tavrik-wasm-{VERSION}.tgz").is_file(), f"no tavrik-wasm-{VERSION}.tgz")
    if shutil.which("node"):
        said = subprocess.run([web / "tavrik-wasm", "--version"], capture_output=True, timeout=60).stdout
        expect(said.startswith(f"Tavrik {VERSION} (id name ".encode()), f"tavrik-wasm --version said {said!r}")
    if (web / "app").is_dir():
        expect(f"<footer>Tavrik {VERSION} is free software" in (web / "app" / "index.html").read_text(), "footer")


def documents_say_it():
    # The package names and the release the README quotes follow the number when it moves.
    for doc in ("README.md", "web/README.md", "docs/DEVELOPING.md"):
        text = (SOURCE / doc).read_text()
        quoted = set(re.findall(r"tavrik(?:32)?_(\d+\.\d+\.\d+)-1_", text) + re.findall(r"Tavrik (\d+\.\d+\.\d+)", text))
        expect(quoted <= {VERSION}, f"{doc} quotes {sorted(quoted)}")


def windows_says_it():
    archive = SOURCE / "build-windows" / "tavrik-windows.zip"
    if not archive.is_file():
        print("  (no build-windows/tavrik-windows.zip: not checked)")
        return
    with zipfile.ZipFile(archive) as z:
        expect(z.read("tavrik/README.txt").startswith(f"Tavrik {VERSION} for Windows\r\n".encode()), "zip text")


if __name__ == "__main__":
    sys.exit(run_checks([programs_say_it, packages_say_it, web_says_it, documents_say_it, windows_says_it]))
