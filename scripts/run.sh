#!/usr/bin/env bash
# Builds the engine (tavrik64, or tavrik32 on a 32-bit system) and starts it, ready for UCI
# commands on the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF -DTAVRIK_32=OFF >/dev/null
# The engine is named after the word size: tavrik32 on a 32-bit system such as armhf.
bits=$(getconf LONG_BIT)
cmake --build build-run -j "$(nproc)" --target "tavrik$bits" >/dev/null
exec "./build-run/tavrik$bits"
