#!/usr/bin/env bash
# The whole suite, as CI runs it. Installs what a fresh Debian 12 lacks (scripts/deps.sh test:
# the plan first, nothing removed), builds both architectures, every tool and the web build,
# makes a release into dist/ and runs the CTest suite (the release checked end to end among
# it), then the checking build on the bench and perft, the suite under AddressSanitizer/UBSan,
# the stress sessions under valgrind, threaded searches under ThreadSanitizer and a short
# fuzzing run.
#   scripts/test.sh [--no-install]
# --no-install installs nothing: it runs what the installed tools allow and names what it skips.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  --no-install) export TAVRIK_NO_INSTALL=1 ;;
  *) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2 ;;
esac
skipped=()
have() { for tool in "$@"; do command -v "$tool" >/dev/null || return 1; done; }
skip() { skipped+=("$1"); echo "test.sh: skipping $1" >&2; }

echo "test.sh: the builds take about 1.7 GB in $PWD when done, 1.3 GB of it wine's prefix (build-windows/)" >&2
./scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
if have emcmake em++ node npm; then ./scripts/build-web.sh; else skip "the web build (needs emscripten, node, npm)"; fi
if [ -z "${TAVRIK_NO_INSTALL:-}" ] || ./scripts/release.sh --check-tools; then
  ./scripts/release.sh --out build/release
else
  skip "the release (scripts/release.sh --check-tools names what it needs)"
fi
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/checked_tests.sh
./scripts/sanitized_tests.sh
./scripts/thread_sanitized_tests.sh
if have clang++-14; then ./fuzz/run.sh "${TAVRIK_FUZZ_SECONDS:-10}"; else skip "the fuzzers (needs clang-14, libclang-rt-14-dev)"; fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "test.sh: passed, but skipped (tests that ctest skipped are listed above it):" >&2
  printf '  %s\n' "${skipped[@]}" >&2
fi
