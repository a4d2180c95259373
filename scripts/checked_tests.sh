#!/usr/bin/env bash
# The checking build: every shortcut compared with its full computation at every node, run on
# the bench at a small depth and on the perft suite, both architectures.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$PWD/build-checked"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_CHECKS=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target tavrik-bench64 tavrik-perft64 tavrik-bench32 tavrik-perft32
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -R '^(bench_signature|perft_suite)_(64|32)$'
