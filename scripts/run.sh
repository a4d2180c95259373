#!/usr/bin/env bash
# Builds the engine (tavrik, the program for GUIs) and starts it, ready for UCI commands on the
# terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF -DTAVRIK_32=OFF >/dev/null
cmake --build build-run -j "$(nproc)" --target tavrik >/dev/null
exec ./build-run/tavrik
