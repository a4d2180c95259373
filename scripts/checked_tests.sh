#!/usr/bin/env bash
# The checking build: every shortcut compared with its full computation at every node, run on
# the bench at a small depth and on the perft suite, both architectures.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$PWD/build-checked"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_CHECKS=ON >/dev/null
targets=(tavrik-bench64 tavrik-perft64)
# The i386 programs exist only with an i386 toolchain (scripts/test.sh --no-install may lack it).
if [ -d "$dir/CMakeFiles/tavrik-bench32.dir" ]; then
  targets+=(tavrik-bench32 tavrik-perft32)
else
  echo "checked_tests.sh: no i386 toolchain, the i386 programs are skipped" >&2
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -R '^(bench_signature|perft_suite)_(64|32)$'
