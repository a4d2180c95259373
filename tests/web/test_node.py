#!/usr/bin/env python3
"""The web build under Node, from build-web/ (scripts/build-web.sh):

    test_node.py BUILD_WEB sessions|process|stress|bench|perft|package|api|threads [shared|asyncify]

sessions  the reference sessions and transcripts byte for byte (nps masked) through the
          tavrik-wasm command, in the mode given
process   the process checks of the native program (stop, quit and end of input during
          go infinite, long lines, arguments, ...) and Hash 1024, in the mode given
stress    the native program's long sessions (deep searches, a thousand searches, Hash
          resizes, odd lines), in the mode given
bench     both bench totals, of the bench program and of `tavrik-wasm bench`
perft     the perft suite with the perft program
package   the npm tarball installs in an empty folder, its command and its module run there, and
          a TypeScript program that uses it type-checks, bundles with esbuild and runs
api       the JavaScript API (api_test.mjs)
threads   the native program's Threads checks at 2 and 4 threads (TAVRIK_WASM_THREADS): to a
          depth, to a node limit, go infinite and stop, quit and the end of input during a
          search, one thread again as a fresh engine; fewer Workers than asked for and the
          fallback build say with how many they search

Exits 77 (skipped) when node or build-web/ is missing."""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests"))
sys.path.insert(0, str(ROOT / "tests" / "uci"))
import test_process  # noqa: E402
import test_threads  # noqa: E402
from checks import expect, expect_equal, run_checks  # noqa: E402

SKIPPED = 77
BENCH_TOTALS = {"9": 4948699, "5": 176318}


def sessions(web):
    engine = str(web / "tavrik-wasm")
    status = 0
    for folder in ("sessions", "transcripts"):
        status |= subprocess.call([sys.executable, str(ROOT / "tests/uci/run_transcripts.py"), engine,
                                   str(ROOT / "tests/uci" / folder)])
    return status


def hash_1024(engine):
    # The table takes a gigabyte of the 2 GB the build may grow to; a failed allocation
    # would print the table message or abort the engine.
    session = b"uci\nsetoption name Hash value 1024\nisready\nposition startpos\ngo depth 6\nisready\n"
    out, status = test_process.run(engine, session)
    expect_equal(status, 0, "exit status")
    expect_equal(out.count(b"readyok"), 2, f"readyok answers in {out[-300:]!r}")
    expect(re.search(rb"^bestmove [a-h][1-8][a-h][1-8]\n", out, re.M) is not None, "no bestmove")


class Wall_Clock_Engine(test_process.Engine):
    """The web build plans its time on the wall clock, so the budgets the checks measure in
    processor seconds are wall seconds here (a loaded machine gives less processor time)."""

    def __init__(self, *args, **kwargs):
        self.started = time.monotonic()
        super().__init__(*args, **kwargs)

    def finish(self, timeout=test_process.TIMEOUT):
        result = super().finish(timeout)
        self.wall_seconds = time.monotonic() - self.started
        return result

    def processor_seconds(self):
        return self.wall_seconds


def process(web):
    test_process.Engine = Wall_Clock_Engine
    # The web build keeps the search's test log in its in-memory file system.
    checks = [c for c in test_process.CHECKS if c is not test_process.test_log] + [hash_1024]
    return run_checks(checks, str(web / "tavrik-wasm"))


def stress(web):
    return subprocess.call([sys.executable, str(ROOT / "tests/stress/long_sessions.py"), str(web / "tavrik-wasm")])


def bench(web):
    def total(argv, stdin=None):
        run = subprocess.run(argv, input=stdin, capture_output=True, timeout=600)
        found = re.search(rb"^Nodes searched: (\d+)$", run.stdout, re.M)
        expect_equal(run.returncode, 0, f"{argv} status")
        return int(found.group(1)) if found else None

    def bench_program():
        for depth, want in BENCH_TOTALS.items():
            expect_equal(total([str(web / "tavrik-bench"), depth]), want, f"tavrik-bench {depth}")

    def engine_bench():
        expect_equal(total([str(web / "tavrik-wasm"), "bench", "5"]), BENCH_TOTALS["5"], "tavrik-wasm bench 5")
        # The bench reads no input, as the native program's does not.
        expect_equal(total([str(web / "tavrik-wasm"), "bench", "5"], b"quit\n"), BENCH_TOTALS["5"], "quit | tavrik-wasm bench 5")

    return run_checks([bench_program, engine_bench])


def perft(web):
    return subprocess.call([sys.executable, str(ROOT / "scripts/perft_suite.py"), str(web / "tavrik-perft"), "--jobs", "3"])


def package(web):
    tarballs = sorted(web.glob("tavrik-wasm-*.tgz"))
    if len(tarballs) != 1:
        print(f"FAIL package: not one tarball in {web}: {tarballs}")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, npm_config_cache=os.path.join(folder, ".npm"), npm_config_update_notifier="false")
        project = pathlib.Path(folder, "project")
        project.mkdir()
        install = subprocess.run(["npm", "install", "--offline", "--no-audit", "--no-fund", str(tarballs[0])],
                                 cwd=project, env=env, capture_output=True, text=True, timeout=300)

        def installs():
            expect_equal(install.returncode, 0, f"npm install: {install.stderr}")
            installed = project / "node_modules" / "tavrik-wasm"
            for name in ("tavrik-shared.wasm", "tavrik-shared.worker.js", "tavrik-asyncify.wasm", "worker.js"):
                expect((installed / "engine" / name).is_file(), f"engine/{name} missing from the package")

        def command_runs():
            out, status = test_process.run(str(project / "node_modules/.bin/tavrik-wasm"), b"uci\nisready\n")
            expect_equal((out, status), (test_process.ID + test_process.READY, 0), "the installed command")

        def module_imports():
            script = ("import { createEngine } from 'tavrik-wasm';\n"
                      "const e = await createEngine({ onLine: (l) => { if (l === 'readyok') e.terminate(); } });\n"
                      "e.send('isready');\n")
            run = subprocess.run(["node", "--input-type=module", "-e", script], cwd=project, capture_output=True,
                                 text=True, timeout=120)
            expect_equal((run.returncode, run.stderr), (0, ""), "the installed module")

        def bundled():
            tools = ROOT / "web" / "app" / "node_modules" / ".bin"
            if not (tools / "esbuild").exists() or not (tools / "tsc").exists():
                print("skipped: the bundle check needs web/app's esbuild and typescript (web/app/build.sh installs them)")
                return
            (project / "main.ts").write_text(BUNDLED_PROGRAM)
            (project / "tsconfig.json").write_text(TSCONFIG)
            (project / "node.d.ts").write_text(NODE_TYPES)
            check = subprocess.run([str(tools / "tsc"), "-p", "."], cwd=project, capture_output=True, text=True, timeout=300)
            expect_equal((check.returncode, check.stdout), (0, ""), "tsc on a program using the package's types")
            bundle = subprocess.run([str(tools / "esbuild"), "main.ts", "--bundle", "--platform=node", "--format=esm",
                                     "--outfile=dist/main.mjs", "--log-level=warning"], cwd=project, capture_output=True,
                                    text=True, timeout=300)
            expect_equal((bundle.returncode, bundle.stderr), (0, ""), "esbuild")
            # The bundle alone, away from node_modules but for the engine files it names.
            run = subprocess.run(["node", "dist/main.mjs"], cwd=project, capture_output=True, text=True, timeout=120)
            expect_equal(run.returncode, 0, f"the bundled program: {run.stderr}")
            expect(re.fullmatch(r"Tavrik\S* ZV\nbestmove [a-h][1-8][a-h][1-8] depth 6 cp -?\d+ pv [a-h1-8 ]+\nanalysed to depth [6-9]\d*\n",
                                run.stdout) is not None, f"the bundled program printed {run.stdout!r}")

        def example_runs():
            run = subprocess.run(["node", "node_modules/tavrik-wasm/examples/node/analyse.mjs"], cwd=project,
                                 capture_output=True, text=True, timeout=120)
            expect(run.returncode == 0 and re.search(r"^depth 10 line 1: .*\nbestmove [a-h][1-8]", run.stdout, re.M),
                   f"the Node example: {run.stdout[-300:]!r} {run.stderr[-300:]!r}")

        return run_checks([installs, command_runs, module_imports, bundled, example_runs])


# A program a web developer would write: typed, bundled, with promises and an async iterator.
BUNDLED_PROGRAM = """import { createEngine, type Info, type SearchResult } from 'tavrik-wasm';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
// A bundle moves the API away from its files: the Worker script is named where it is.
const workerUrl = pathToFileURL(require.resolve('tavrik-wasm/engine/worker.js'));
const engine = await createEngine({ workerUrl });
const { name } = await engine.uci();
console.log(name);
engine.position('startpos', ['e2e4', 'e7e5']);
const result: SearchResult = await engine.go({ depth: 6 });
const score = result.info?.score;
console.log(`bestmove ${result.bestmove} depth ${result.info?.depth} cp ${score?.cp} pv ${result.info?.pv?.join(' ')}`);
let deepest = 0;
for await (const info of engine.analyse({ infinite: true })) {
  const line: Info = info;
  if (line.depth !== undefined && line.pv) deepest = line.depth;
  if (deepest >= 6) break;
}
console.log(`analysed to depth ${deepest}`);
engine.terminate();
"""

# The two Node modules the program uses, declared (the project installs no @types/node).
NODE_TYPES = """declare module 'node:module' { export function createRequire(url: string): { resolve(id: string): string }; }
declare module 'node:url' { export function pathToFileURL(path: string): URL; }
"""

TSCONFIG = """{
  "compilerOptions": { "strict": true, "noEmit": true, "target": "es2022", "module": "es2022",
    "moduleResolution": "bundler", "types": [], "lib": ["es2022", "dom"], "skipLibCheck": false },
  "files": ["main.ts", "node.d.ts"]
}
"""


def threads(web):
    # The native program's checks at 2 and 4 threads, with room made for 4.
    engine = str(web / "tavrik-wasm")
    test_threads.ENGINE, test_threads.COUNTS = engine, (2, 4)
    os.environ["TAVRIK_WASM_THREADS"] = "4"

    def as_many_as_there_are(engine):
        # Workers for all, fewer Workers than asked for, and the fallback build, which has none;
        # the room is at most the processors Node may use.
        cores = len(os.sched_getaffinity(0))

        def fewer(room):
            return b"Threads 4: searches with %d here" % min(room, cores) if min(room, cores) < 4 else None

        for mode, room, said in (("shared", "4", fewer(4)), ("shared", "2", fewer(2)),
                                 ("asyncify", "4", fewer(1))):
            os.environ.update(TAVRIK_WASM_THREADS=room, TAVRIK_WASM_MODE=mode)
            out, status = test_process.run(engine, b"uci\nsetoption name Threads value 4\nposition startpos\n"
                                           b"go depth 5\n", args=["--strict-uci"])
            expect(b"option name Threads type spin default 1 min 1 max 256\n" in out, f"{mode}: Threads listed")
            strings = re.findall(rb"^info string option (.*), the most this engine can$", out, re.M)
            expect_equal(strings, [said] if said else [], f"{mode}, room for {room}: what it says")
            expect((status, b"\nbestmove " in out) == (0, True), f"{mode}: {out[-300:]!r}")
        os.environ.pop("TAVRIK_WASM_MODE")

    return run_checks(test_threads.CHECKS + [as_many_as_there_are], engine)


def api(web):
    return subprocess.call(["node", str(HERE / "api_test.mjs"), str(web / "package")])


PARTS = {"sessions": sessions, "process": process, "stress": stress, "bench": bench, "perft": perft, "package": package,
         "api": api, "threads": threads}


def main():
    web, part = pathlib.Path(sys.argv[1]).resolve(), sys.argv[2]
    if len(sys.argv) > 3:
        os.environ["TAVRIK_WASM_MODE"] = sys.argv[3]
    if not shutil.which("node"):
        print("skipped: node is not installed (Debian: nodejs)")
        return SKIPPED
    if not (web / "tavrik-wasm").exists():
        print(f"skipped: no web build in {web} (scripts/build-web.sh makes it)")
        return SKIPPED
    if part == "package" and not shutil.which("npm"):
        print("skipped: npm is not installed")
        return SKIPPED
    return PARTS[part](web)


if __name__ == "__main__":
    sys.exit(main())
