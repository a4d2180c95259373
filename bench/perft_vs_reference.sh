#!/usr/bin/env bash
# Times the perft tool of both builds against the perft of a reference engine on the same
# positions, back to back in one run, and prints the time ratios (ours / reference).
#
# Usage: bench/perft_vs_reference.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (timed runs per command, default 3), REFERENCE (default /usr/games/stockfish),
# START_DEPTH and KIWIPETE_DEPTH (default 6 and 5),
# TIMER (hyperfine or time; default hyperfine when it is installed). With bash's time the
# figure is the mean of RUNS runs after one warm-up run, as with hyperfine.
#
# The reference counts the last ply by the size of its legal move list instead of making the
# moves, so the ratio measures the whole perft, not the same work per node.
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
runs=${RUNS:-3}
reference=${REFERENCE:-/usr/games/stockfish}
timer=${TIMER:-$(command -v hyperfine >/dev/null && echo hyperfine || echo time)}
start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
kiwipete_fen="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

[ -x "$reference" ] || { echo "no reference engine at $reference" >&2; exit 1; }
arches=()
for arch in 64 32; do
  [ -x "$build/tavrik-perft$arch" ] && arches+=("$arch")
done
[ ${#arches[@]} -gt 0 ] || { echo "no tavrik-perft64/32 in $build" >&2; exit 1; }

# name|depth|fen
cases=("start|${START_DEPTH:-6}|$start_fen" "kiwipete|${KIWIPETE_DEPTH:-5}|$kiwipete_fen")

ours_command() { printf '%q %s %q' "$build/tavrik-perft$1" "$2" "$3"; }
reference_command() { printf "printf 'position fen %s\\\\ngo perft %s\\\\nquit\\\\n' | %q" "$2" "$1" "$reference"; }
nodes() { bash -c "$1" 2>/dev/null | sed -n 's/^Nodes searched: \([0-9]*\)$/\1/p'; }

# The counts must agree before the times mean anything.
for c in "${cases[@]}"; do
  IFS='|' read -r name depth fen <<<"$c"
  want=$(nodes "$(reference_command "$depth" "$fen")")
  for arch in "${arches[@]}"; do
    got=$(nodes "$(ours_command "$arch" "$depth" "$fen")")
    if [ "$got" != "$want" ]; then
      echo "$name depth $depth: tavrik-perft$arch counts $got, reference $want" >&2
      exit 1
    fi
  done
  echo "$name depth $depth: $want nodes on every program"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# mean seconds of one command
measure() {
  local label=$1 command=$2
  if [ "$timer" = hyperfine ]; then
    hyperfine --style none --warmup 1 --runs "$runs" --export-json "$tmp/$label.json" "$command" >/dev/null
    python3 -c 'import json,sys; print("%.4f" % json.load(open(sys.argv[1]))["results"][0]["mean"])' "$tmp/$label.json"
  else
    local total=0 t
    bash -c "$command" >/dev/null 2>&1  # warm-up
    for _ in $(seq "$runs"); do
      t=$( { TIMEFORMAT=%R; time bash -c "$command" >/dev/null 2>&1; } 2>&1 )
      total=$(python3 -c "print($total + $t)")
    done
    python3 -c "print('%.4f' % ($total / $runs))"
  fi
}

echo "timing with $([ "$timer" = hyperfine ] && hyperfine --version || echo 'bash time'), mean of $runs runs each"
startup=$(measure startup "printf 'quit\\n' | $(printf %q "$reference")")
printf '%-10s %-6s %-16s %10s\n' position depth program seconds
for c in "${cases[@]}"; do
  IFS='|' read -r name depth fen <<<"$c"
  ref=$(measure "$name-reference" "$(reference_command "$depth" "$fen")")
  printf '%-10s %-6s %-16s %10s\n' "$name" "$depth" reference "$ref"
  for arch in "${arches[@]}"; do
    ours=$(measure "$name-$arch" "$(ours_command "$arch" "$depth" "$fen")")
    ratio=$(python3 -c "print('%.2f' % ($ours / $ref))")
    printf '%-10s %-6s %-16s %10s   ratio %s\n' "$name" "$depth" "tavrik-perft$arch" "$ours" "$ratio"
  done
done
echo "reference start-up and quit alone: $startup s (included in its times)"
