#!/usr/bin/env bash
# Builds both architectures, every tool and the web build, runs the whole test suite, then
# the checking build on the bench and perft, the suite under AddressSanitizer/UBSan, the
# stress sessions under valgrind, threaded searches under ThreadSanitizer and a short fuzzing
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
./scripts/build-web.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/checked_tests.sh
./scripts/sanitized_tests.sh
./scripts/thread_sanitized_tests.sh
./fuzz/run.sh "${TAVRIK_FUZZ_SECONDS:-10}"
