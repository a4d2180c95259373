#!/usr/bin/env python3
"""Processor time of child processes, two commands run in turn.

As a module: Run(argv, cwd) gives a command's output, exit status and processor seconds
(user + system of the child and of every process it waited for, as the operating system
accounts them), and Alternate(...) runs two commands in turn.

As a program: timing.py RUNS COMMAND_A COMMAND_B runs the two shell commands alternately
(A, B, A, B, ...) after one warm-up run each, RUNS times each, with their output thrown away,
and prints one line: the median seconds of A, of B, then the median, smallest and largest of
the ratios A/B taken pair by pair. Exit status 2 when a command fails.
"""
import os
import statistics
import subprocess
import sys


def Run(argv, cwd=None):
    """(standard output, exit status, processor seconds) of one run."""
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_err:
        child = subprocess.Popen(argv, cwd=cwd, stdin=null_in, stdout=subprocess.PIPE, stderr=null_err)
        out = child.stdout.read()
        child.stdout.close()
        _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return out, child.returncode, usage.ru_utime + usage.ru_stime


def Alternate(runs, run_a, run_b):
    """Calls run_a() and run_b() in turn, runs times each; each returns seconds. Gives both
    lists of seconds and the pair ratios a/b."""
    a, b, ratios = [], [], []
    for _ in range(runs):
        a.append(run_a())
        b.append(run_b())
        ratios.append(a[-1] / b[-1] if b[-1] > 0 else float("inf"))
    return a, b, ratios


def main():
    runs, commands = int(sys.argv[1]), sys.argv[2:4]

    def Timed(command):
        def Once():
            _, status, seconds = Run(["bash", "-c", command])
            if status != 0:
                print(f"exit status {status}: {command}", file=sys.stderr)
                sys.exit(2)
            return seconds
        return Once

    for command in commands:
        Timed(command)()  # warm-up
    a, b, ratios = Alternate(runs, Timed(commands[0]), Timed(commands[1]))
    print(f"{statistics.median(a):.3f} {statistics.median(b):.3f} "
          f"{statistics.median(ratios):.3f} {min(ratios):.3f} {max(ratios):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
