"""Replays every NAME.uci session of a folder and compares the whole output, with the nps
figures masked, with NAME.out byte for byte."""
import difflib
import pathlib
import sys

from session import mask_nps, run_session


def main():
    engine, folder = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2])
    failed = 0
    cases = sorted(folder.glob("*.uci"))
    for case in cases:
        lines = case.read_bytes().split(b"\n")
        if lines and lines[-1] == b"":
            lines.pop()
        got, _ = run_session(engine, lines)
        want = case.with_suffix(".out").read_bytes()
        if mask_nps(got) == want:
            print(f"ok   {case.stem}")
            continue
        failed += 1
        print(f"FAIL {case.stem}")
        diff = difflib.unified_diff(want.decode("latin-1").splitlines(), mask_nps(got).decode("latin-1").splitlines(),
                                    "expected", "engine", lineterm="", n=2)
        for i, line in enumerate(diff):
            if i > 40:
                print("...")
                break
            print(line)
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
