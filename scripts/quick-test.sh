#!/usr/bin/env bash
# The quick loop: builds the native programs and the unit tests in build/ (the full suite's
# build folder, so either one reuses the other's objects) and runs the tests labelled quick:
# unit tests, sessions, process checks, bench totals, perft, determinism, long sessions.
#   scripts/quick-test.sh [CTEST_ARGUMENTS...]   e.g. -R uci_ to run a few
# JOBS sets the parallel jobs (default: the cores, at most 6). Installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
jobs=${JOBS:-$((cores < 6 ? cores : 6))}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -L quick -j "$jobs" --output-on-failure "$@"
