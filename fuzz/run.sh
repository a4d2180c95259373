#!/usr/bin/env bash
# Builds the command fuzzer and runs it for SECONDS (default 60) on WORKERS processes
# (default: the cores, at most 8) with the seed corpus. New inputs go to a scratch corpus,
# not into the tree; a crash leaves its input in the work directory and fails the script.
#   fuzz/run.sh SECONDS [WORKERS]
set -euo pipefail
seconds=${1:-60}
cores=$(nproc)
workers=${2:-$((cores < 8 ? cores : 8))}
here="$(cd "$(dirname "$0")" && pwd)"
build=${TAVRIK_FUZZ_BUILD:-$(dirname "$here")/build-fuzz}  # beside the other build directories
work=${TAVRIK_FUZZ_WORK:-$build/work}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++-14}" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
fuzzer="$build/command_fuzzer"

# The known crashers first: each must now run clean.
shopt -s nullglob
regressions=("$here"/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  "$fuzzer" -runs=0 "${regressions[@]}" >/dev/null 2>&1 || { echo "a regression input fails again" >&2; exit 1; }
fi

mkdir -p "$work/corpus"
cd "$work"   # the search opens its test log in the current directory
rm -f fuzz-*.log crash-* leak-* timeout-* oom-*
status=0
"$fuzzer" -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
  -max_len=70000 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -dict="$here/uci.dict" "$work/corpus" "$here/corpus" >/dev/null 2>&1 || status=$?

# Every worker ends with its own statistics; their sum is the whole run.
runs=$(cat fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
findings=(crash-* leak-* timeout-* oom-*)
echo "fuzz: $runs runs in ${seconds} s on $workers workers, ${#findings[@]} findings (logs in $work)"
if [ ${#findings[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
  printf '%s\n' "${findings[@]/#/$work/}"
  exit 1
fi
