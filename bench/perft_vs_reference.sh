#!/usr/bin/env bash
# Times the perft tool of both builds against the perft of a reference engine on the same
# positions, run in turn, and prints the median processor times (user + system, start-up
# included) and the time ratios ours / reference, taken pair by pair.
#
# Usage: bench/perft_vs_reference.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (timed runs per command after one warm-up, default 5), REFERENCE (default
# /usr/games/stockfish), START_DEPTH and KIWIPETE_DEPTH (default 6 and 5).
#
# Both count the last ply from the number of legal moves instead of making them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${RUNS:-5}
reference=${REFERENCE:-/usr/games/stockfish}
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

echo "median processor seconds of $runs runs each, run in turn after one warm-up"
printf '%-10s %-6s %-16s %9s %9s %s\n' position depth program ours reference "ratio (pairs)"
for c in "${cases[@]}"; do
  IFS='|' read -r name depth fen <<<"$c"
  for arch in "${arches[@]}"; do
    times=$(python3 "$here/timing.py" "$runs" "$(ours_command "$arch" "$depth" "$fen")" "$(reference_command "$depth" "$fen")")
    read -r ours ref ratio low high <<<"$times"
    printf '%-10s %-6s %-16s %9s %9s %s (%s to %s)\n' "$name" "$depth" "tavrik-perft$arch" "$ours" "$ref" "$ratio" "$low" "$high"
  done
done
startup=$(python3 "$here/timing.py" "$runs" "printf 'quit\\n' | $(printf %q "$reference")" true | cut -d' ' -f1)
echo "reference start-up and quit alone: $startup s (included in its times)"
