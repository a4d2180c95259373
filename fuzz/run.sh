#!/usr/bin/env bash
# Builds the fuzzers and runs each for SECONDS (default 60) on WORKERS processes (default: the
# cores, at most 6), starting from its seed corpus in corpus/<name>/. The known findings in
# regressions/<name>/ are replayed first and must run clean. New inputs go to a scratch corpus,
# not into the tree; a finding leaves its input in the harness's work directory and fails the
# script.
#   fuzz/run.sh SECONDS [WORKERS] [NAME...]
# Names: command (whole command streams, real searches), standard (the same in the standard
# mode), fen, position, go, setoption,
# line_reader (the parsers alone). Without names every one runs, one after the other.
set -euo pipefail
seconds=${1:-60}
cores=$(nproc)
workers=${2:-$((cores < 6 ? cores : 6))}
shift $(($# < 2 ? $# : 2))
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(command standard fen position go setoption line_reader)
here="$(cd "$(dirname "$0")" && pwd)"
build=${TAVRIK_FUZZ_BUILD:-$(dirname "$here")/build-fuzz}  # beside the other build directories
work_root=${TAVRIK_FUZZ_WORK:-$build/work}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++-14}" >/dev/null
cmake --build "$build" -j "$cores" >/dev/null

# The longest input worth trying: command streams and the line reader need lines past the
# 65533 characters a line may have; the other parsers take one line or a few.
max_len() {
  case $1 in
    command|standard) echo 70000 ;;
    line_reader) echo 140000 ;;
    position) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

shopt -s nullglob
total=0
failed=0
for name in "${names[@]}"; do
  fuzzer="$build/${name}_fuzzer"
  [ -x "$fuzzer" ] || { echo "no fuzzer named $name" >&2; exit 2; }
  work="$work_root/$name"
  mkdir -p "$work/corpus"
  regressions=("$here/regressions/$name"/*)
  if [ ${#regressions[@]} -gt 0 ]; then
    (cd "$work" && "$fuzzer" -runs=0 "${regressions[@]}" >/dev/null 2>&1) ||
      { echo "fuzz $name: a regression input fails again" >&2; failed=1; continue; }
  fi
  dict=()
  [ "$name" = line_reader ] || dict=(-dict="$here/uci.dict")
  (
    cd "$work"   # the command fuzzer's searches open their test log in the current directory
    rm -f fuzz-*.log crash-* leak-* timeout-* oom-*
    "$fuzzer" -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
      -max_len="$(max_len "$name")" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      "${dict[@]}" "$work/corpus" "$here/corpus/$name" >/dev/null 2>&1
  ) && status=0 || status=$?
  # Every worker ends with its own statistics; their sum is the whole run.
  runs=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
  findings=("$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*)
  total=$((total + runs))
  echo "fuzz $name: $runs runs in $seconds s on $workers workers ($((runs / seconds / workers)) a second a worker), ${#findings[@]} findings"
  if [ ${#findings[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
    printf '  %s\n' "${findings[@]}" "logs in $work"
    failed=1
  fi
done
echo "fuzz: $total runs in all"
exit "$failed"
