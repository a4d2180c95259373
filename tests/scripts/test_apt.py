"""The package installer the scripts share (scripts/lib/apt.sh): what it says for each cause
of a failure, the lists' lock waited for, and, as root on Debian, two real installs that start
while another process holds the package lock and both succeed. The real installs use a package
that is already installed by hand, so nothing on the machine changes.

Usage: test_apt.py REPOSITORY"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from checks import expect, expect_equal, run_checks  # noqa: E402

ROOT = pathlib.Path(sys.argv[1]).resolve()
LIB = ROOT / "scripts" / "lib" / "apt.sh"
DPKG_LOCK = "/var/lib/dpkg/lock-frontend"
# apt takes its locks with fcntl, so the holder must too (flock(1) would not block it).
HOLDER = textwrap.dedent("""
    import fcntl, sys, time
    f = open(sys.argv[1], "a")
    fcntl.lockf(f, fcntl.LOCK_EX)
    print("held", flush=True)
    time.sleep(float(sys.argv[2]))
""")


def run_lib(script, env=None, timeout=120):
    full = {**os.environ, **(env or {})}
    return subprocess.run(["bash", "-c", f"set -euo pipefail; source {LIB}; {script}"], capture_output=True,
                          text=True, env=full, timeout=timeout)


def fake_apt(folder, body):
    path = pathlib.Path(folder) / "apt-get"
    path.write_text("#!/bin/sh\n" + body)
    path.chmod(0o755)
    return str(path)


def causes_are_named():
    # apt-get's own words for each failure -> the sentence the scripts add.
    cases = [
        ("E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)",
         "package lock was still held after 0 s"),
        ("W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  "
         "Temporary failure resolving 'deb.debian.org'", "package servers could not be reached"),
        ("E: Unable to correct problems, you have held broken packages.", "never remove one"),
        ("E: Packages need to be removed but remove is disabled.", "never remove one"),
        ("E: Unable to locate package wine32", "not in the package lists"),
        ("E: Sub-process /usr/bin/dpkg returned an error code (1)", "apt-get failed; its messages are above"),
    ]
    with tempfile.TemporaryDirectory() as folder:
        for said, want in cases:
            apt = fake_apt(folder, f"echo \"{said}\" >&2\nexit 100\n")
            run = run_lib("apt_install sl", {"TAVRIK_APT_GET": apt, "TAVRIK_APT_LOCK_TIMEOUT": "0"})
            expect(run.returncode != 0, f"{said!r}: exit status 0")
            expect(want in run.stderr and said in run.stderr, f"{said!r}: said {run.stderr!r}")


def conflict_names_what_would_go():
    # The simulation that would remove an installed package stops before anything is installed.
    with tempfile.TemporaryDirectory() as folder:
        apt = fake_apt(folder, textwrap.dedent("""\
            case "$*" in
              *-s*) printf 'The following packages will be REMOVED:\\n  g++-aarch64-linux-gnu\\nThe following NEW packages will be installed:\\n  g++-multilib\\n'
                    echo 'E: Packages need to be removed but remove is disabled.' >&2; exit 100 ;;
              *) echo "installed $*" > "$(dirname "$0")/ran"; exit 0 ;;
            esac
            """))
        run = run_lib("apt_install g++-multilib", {"TAVRIK_APT_GET": apt, "TAVRIK_APT_UPDATE": "0"})
        expect(run.returncode != 0, "exit status 0")
        expect("would remove: g++-aarch64-linux-gnu" in run.stderr, f"said {run.stderr!r}")
        expect(not (pathlib.Path(folder) / "ran").exists(), "installed after all")


def update_waits_for_the_lists_lock():
    # apt-get update fails at once on a held lock; the library tries again until it is free.
    with tempfile.TemporaryDirectory() as folder:
        held = pathlib.Path(folder) / "held"
        held.touch()
        apt = fake_apt(folder, f"[ -e {held} ] && {{ echo 'E: Could not get lock /var/lib/apt/lists/lock. "
                               f"It is held by process 1 (apt-get)' >&2; exit 100; }}\nexit 0\n")
        start = time.monotonic()
        job = subprocess.Popen(["bash", "-c", f"source {LIB}; apt_update"], stderr=subprocess.PIPE, text=True,
                               env={**os.environ, "TAVRIK_APT_GET": apt, "TAVRIK_APT_LOCK_TIMEOUT": "60"})
        time.sleep(3)
        held.unlink()
        _, said = job.communicate(timeout=60)
        expect_equal(job.returncode, 0, "status")
        expect(time.monotonic() - start >= 3 and "waiting for the package lists' lock" in said, f"said {said!r}")


def no_install_names_what_is_missing():
    # deps.sh with TAVRIK_NO_INSTALL=1 on a machine that has none of the packages.
    with tempfile.TemporaryDirectory() as folder:
        apt = fake_apt(folder, f"touch {folder}/ran\n")
        dpkg = pathlib.Path(folder) / "dpkg"
        dpkg.write_text("#!/bin/sh\nexit 1\n")
        dpkg.chmod(0o755)
        env = {**os.environ, "PATH": f"{folder}:{os.environ['PATH']}", "TAVRIK_APT_GET": apt, "TAVRIK_NO_INSTALL": "1"}
        run = subprocess.run([str(ROOT / "scripts" / "deps.sh"), "arm"], capture_output=True, text=True, env=env,
                             timeout=60)
        expect_equal(run.returncode, 0, "status")
        expect("not installing (--no-install), missing: cmake make g++-aarch64-linux-gnu" in run.stderr,
               f"said {run.stderr!r}")
        expect(not (pathlib.Path(folder) / "ran").exists(), "apt-get ran")


def manual_package():
    """A small package installed by hand (so installing it again changes nothing), or None."""
    manual = set(subprocess.run(["apt-mark", "showmanual"], capture_output=True, text=True).stdout.split())
    return next((name for name in ("make", "coreutils", "bash", "python3", "cmake") if name in manual), None)


def hold(lock, seconds):
    holder = subprocess.Popen([sys.executable, "-c", HOLDER, lock, str(seconds)], stdout=subprocess.PIPE, text=True)
    expect_equal(holder.stdout.readline().strip(), "held", "lock holder")
    return holder


def installing(pid):
    """True when a descendant of pid is apt-get's real install (not the simulation)."""
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
        except (OSError, IndexError, ValueError):
            pass
    todo = list(children.get(pid, []))
    while todo:
        child = todo.pop()
        try:
            words = pathlib.Path(f"/proc/{child}/cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if b"--no-remove" in words and b"install" in words and b"-s" not in words:
            return True
        todo += children.get(child, [])
    return False


def two_installs_wait_for_a_held_lock():
    # The lock is let go once both installs have reached apt-get's install and stayed there a
    # while, however long the machine takes to get them there.
    package = manual_package()
    holder = hold(DPKG_LOCK, 300)
    env = {**os.environ, "TAVRIK_APT_UPDATE": "0", "TAVRIK_APT_LOCK_TIMEOUT": "300"}
    jobs = [subprocess.Popen(["bash", "-c", f"set -euo pipefail; source {LIB}; apt_install {package}"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env) for _ in range(2)]
    deadline = time.monotonic() + 240
    while time.monotonic() < deadline and not all(installing(job.pid) for job in jobs):
        time.sleep(0.2)
    time.sleep(3)
    blocked = [job.poll() is None and installing(job.pid) for job in jobs]
    holder.terminate()
    holder.wait()
    said = [job.communicate(timeout=240)[0] for job in jobs]
    expect_equal(blocked, [True, True], "both installs waiting at the held lock")
    expect_equal([job.returncode for job in jobs], [0, 0], f"install statuses ({[out[-300:] for out in said]!r})")


def held_lock_past_the_wait_is_named():
    package = manual_package()
    # Held for longer than apt-get takes to start and give up on a loaded machine.
    holder = hold(DPKG_LOCK, 60)
    run = run_lib(f"apt_install {package}", {"TAVRIK_APT_UPDATE": "0", "TAVRIK_APT_LOCK_TIMEOUT": "1"})
    holder.terminate()
    holder.wait()
    expect(run.returncode != 0, "exit status 0")
    expect(f"process {holder.pid} (python3) holds {DPKG_LOCK}" in run.stderr and "another installation is running" in run.stderr,
           f"said {run.stderr!r}")


def main():
    checks = [causes_are_named, conflict_names_what_would_go, update_waits_for_the_lists_lock,
              no_install_names_what_is_missing]
    if os.geteuid() == 0 and shutil.which("apt-get") and manual_package():
        checks += [two_installs_wait_for_a_held_lock, held_lock_past_the_wait_is_named]
    else:
        print("skipped the installs under a held lock: they need root, apt-get and a package installed by hand")
    return run_checks(checks)


if __name__ == "__main__":
    sys.exit(main())
