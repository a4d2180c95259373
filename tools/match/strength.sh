#!/usr/bin/env bash
# Plays the engine against the engines Debian ships and prints the strength table of the
# README: one match per opponent with the match runner, then a Markdown table of the results.
#
#   tools/match/strength.sh [ENGINE [OUTDIR]]
#
# ENGINE defaults to build/tavrik64, OUTDIR (summaries and games, one pair per opponent) to
# build/strength. GAMES (80), TC (10+0.1), CONCURRENCY (5) and HASH (16, MB, for every engine)
# come from the environment; ONLY, an extended regular expression, plays just the opponents
# whose names match it. The table has a row for every opponent with a summary in OUTDIR, so
# matches played in turns add up to one table. An opponent that is not installed is skipped
# with a message; Debian: apt-get install stockfish toga2 glaurung ethereal-chess.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="${1:-build/tavrik64}"
out="${2:-build/strength}"
games="${GAMES:-80}" tc="${TC:-10+0.1}" concurrency="${CONCURRENCY:-5}" hash="${HASH:-16}" only="${ONLY:-}"
mkdir -p "$out"

# name|program|options (semicolon-separated NAME=VALUE). Books off and one thread everywhere:
# the runner gives the openings and the engine under test searches with one thread.
opponents=(
  "Stockfish 15.1, Skill Level 0|/usr/games/stockfish|Threads=1;Skill Level=0"
  "Stockfish 15.1, Skill Level 3|/usr/games/stockfish|Threads=1;Skill Level=3"
  "Stockfish 15.1, Skill Level 5|/usr/games/stockfish|Threads=1;Skill Level=5"
  "Stockfish 15.1, Skill Level 7|/usr/games/stockfish|Threads=1;Skill Level=7"
  "Stockfish 15.1, Skill Level 10|/usr/games/stockfish|Threads=1;Skill Level=10"
  "Stockfish 15.1, Skill Level 15|/usr/games/stockfish|Threads=1;Skill Level=15"
  "Toga II 3.0|/usr/games/toga2|Number of Threads=1;OwnBook=false"
  "Glaurung 2.2|/usr/games/glaurung|Threads=1;OwnBook=false;Ponder=false"
  "Ethereal 12.00|/usr/games/ethereal-chess|Threads=1"
)

summaries=()
for entry in "${opponents[@]}"; do
  IFS='|' read -r name program options <<<"$entry"
  file="$(echo "$name" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-')"
  summaries+=("$out/$file.json")
  if [[ -n "$only" ]] && ! grep -Eq -- "$only" <<<"$name"; then
    continue
  fi
  if [[ ! -x "$program" ]]; then
    echo "strength.sh: skipping $name: $program is not installed" >&2
    continue
  fi
  args=(--option2 "Hash=$hash")
  IFS=';' read -r -a opts <<<"$options"
  for o in "${opts[@]}"; do args+=(--option2 "$o"); done
  echo "== $name: $games games at $tc" >&2
  "$here/match.py" --engine1 "$engine" --option1 "Hash=$hash" --engine2 "$program" \
    --name2 "$name" "${args[@]}" --tc "$tc" --games "$games" --concurrency "$concurrency" \
    --openings "$here/openings.txt" --pgn "$out/$file.pgn" --summary "$out/$file.json" --quiet >&2
done

python3 - "$here" "$tc" "${summaries[@]}" <<'EOF'
import json, os, sys
sys.path.insert(0, sys.argv[1])
from strength import table_cells
tc, files = sys.argv[2], sys.argv[3:]
print(f"| opponent ({tc}) | games | W / D / L | score | Elo difference | 95 % margin | faults, ours / its |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for path in files:
    if os.path.exists(path):
        s = json.load(open(path))
        print("| " + " | ".join((s["engines"][1], *table_cells(s))) + " |")
EOF
