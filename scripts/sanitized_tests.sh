#!/usr/bin/env bash
# Memory and undefined-behaviour checks, in build directories of their own:
#  1. the whole test suite on a 64-bit build with AddressSanitizer and UBSan (the stress
#     sessions included, since they run whatever tavrik64 the build made);
#  2. a shorter version of the stress sessions under valgrind, on an ordinary build.
# Timed games are left out of 1: the instrumented engine is several times slower and
# loses on time, which says nothing about memory. So are the Windows programs under wine,
# which this build does not make, the web build, which does not come from this build, and
# the package installer's test, which runs no engine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
jobs=$(nproc)
root=$(realpath -m "${TAVRIK_BUILD_ROOT:-.}")  # where the two build directories go; absolute, as the sessions run elsewhere

export ASAN_OPTIONS=exitcode=42:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=42
cmake -S . -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_SANITIZE=ON -DTAVRIK_32=OFF >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs" >/dev/null
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -E '^(games_|windows_|web_|scripts_)'

if ! command -v valgrind >/dev/null; then
  echo "sanitized_tests.sh: valgrind is not installed, the sessions under it are skipped" >&2
  exit 0
fi
cmake -S . -B "$root/build-valgrind" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF -DTAVRIK_32=OFF >/dev/null
cmake --build "$root/build-valgrind" -j "$jobs" --target tavrik64 >/dev/null
echo "stress sessions under valgrind:"
python3 tests/stress/long_sessions.py --short valgrind -q --error-exitcode=42 "$root/build-valgrind/tavrik64"
