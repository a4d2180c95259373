#!/usr/bin/env bash
# The race detector: the standard program built with ThreadSanitizer, in a build directory of
# its own, driven through threaded searches with stop, ponderhit, quit and the end of input
# at random moments (tests/stress/thread_races.py). Any report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${TAVRIK_BUILD_ROOT:-.}")
sessions=${TAVRIK_RACE_SESSIONS:-40}

export TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1
cmake -S . -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_SANITIZE_THREAD=ON -DTAVRIK_TESTS=OFF \
  -DTAVRIK_32=OFF >/dev/null
cmake --build "$root/build-tsan" -j "$(nproc)" --target tavrik >/dev/null
python3 tests/stress/thread_races.py --sessions "$sessions" "$root/build-tsan/tavrik"
