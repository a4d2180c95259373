#!/usr/bin/env bash
# Measures Threads: the engine at each thread count N against itself at one thread, both with
# the same table, on the clock, over the random balanced openings (openings-random.txt, each
# with both colours), adjudicated as match managers do (--resign 3 600, --draw 40 8 10).
#
#   tools/match/threads.sh [ENGINE [OUTDIR]]
#
# ENGINE defaults to build/tavrik, OUTDIR (summaries and games per count) to build/threads.
# COUNTS ("2 4"), GAMES (400), TC (8+0.08) and HASH (64) come from the environment. Only the
# side to move searches, so a game keeps about (N + 1) / 2 processors busy: CONCURRENCY
# defaults to what keeps the busiest moment within the machine's processors.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="${1:-build/tavrik}"
out="${2:-build/threads}"
counts="${COUNTS:-2 4}" games="${GAMES:-400}" tc="${TC:-8+0.08}" hash="${HASH:-64}"
mkdir -p "$out"
for n in $counts; do
  concurrency="${CONCURRENCY:-$(( $(nproc) / (n + 1) > 0 ? $(nproc) / (n + 1) : 1 ))}"
  echo "== Threads $n against 1: $games games at $tc, $concurrency at once; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  "$here/match.py" --engine1 "$engine" --option1 "Threads=$n" --option1 "Hash=$hash" --name1 "Threads $n" \
    --engine2 "$engine" --option2 "Hash=$hash" --name2 "Threads 1" --tc "$tc" --games "$games" \
    --concurrency "$concurrency" --openings "$here/openings-random.txt" --resign 3 600 --draw 40 8 10 \
    --quiet --pgn "$out/threads-$n.pgn" --summary "$out/threads-$n.json"
done
