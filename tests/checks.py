"""Helpers of the scripted tests: expectations, and a runner that prints one line per check
and the closing "N passed, M failed" line."""
import subprocess


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(got, want, what):
    expect(got == want, f"{what}: expected {want!r}, got {got!r}")


def run_checks(checks, *args):
    """Calls each check with args; returns the exit status (1 when any failed)."""
    failed = 0
    for check in checks:
        try:
            check(*args)
            print(f"ok   {check.__name__}")
        except (AssertionError, subprocess.TimeoutExpired) as problem:
            failed += 1
            print(f"FAIL {check.__name__}: {problem}")
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0
