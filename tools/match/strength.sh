#!/usr/bin/env bash
# Plays the engine against the engines Debian ships and prints the strength table of the
# README: one match per opponent with the match runner, then a Markdown table of the results.
#
#   tools/match/strength.sh [ENGINE [OUTDIR]]
#
# ENGINE defaults to build/tavrik64, OUTDIR (summaries and games, one pair per opponent) to
# build/strength. GAMES (80), TC (10+0.1), CONCURRENCY (5) and HASH (16, MB, for every engine)
# come from the environment. An opponent that is not installed is skipped with a message;
# Debian: apt-get install stockfish toga2 glaurung ethereal-chess.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="${1:-build/tavrik64}"
out="${2:-build/strength}"
games="${GAMES:-80}" tc="${TC:-10+0.1}" concurrency="${CONCURRENCY:-5}" hash="${HASH:-16}"
mkdir -p "$out"

# name|program|options (semicolon-separated NAME=VALUE). Books off and one thread everywhere:
# the runner gives the openings and the engine under test searches with one thread.
opponents=(
  "Stockfish 15.1, Skill Level 0|/usr/games/stockfish|Threads=1;Skill Level=0"
  "Stockfish 15.1, Skill Level 5|/usr/games/stockfish|Threads=1;Skill Level=5"
  "Stockfish 15.1, Skill Level 10|/usr/games/stockfish|Threads=1;Skill Level=10"
  "Stockfish 15.1, Skill Level 15|/usr/games/stockfish|Threads=1;Skill Level=15"
  "Toga II 3.0|/usr/games/toga2|Number of Threads=1;OwnBook=false"
  "Glaurung 2.2|/usr/games/glaurung|Threads=1;OwnBook=false;Ponder=false"
  "Ethereal 12.00|/usr/games/ethereal-chess|Threads=1"
)

summaries=()
for entry in "${opponents[@]}"; do
  IFS='|' read -r name program options <<<"$entry"
  if [[ ! -x "$program" ]]; then
    echo "strength.sh: skipping $name: $program is not installed" >&2
    continue
  fi
  file="$(echo "$name" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-')"
  args=(--option2 "Hash=$hash")
  IFS=';' read -r -a opts <<<"$options"
  for o in "${opts[@]}"; do args+=(--option2 "$o"); done
  echo "== $name: $games games at $tc" >&2
  "$here/match.py" --engine1 "$engine" --option1 "Hash=$hash" --engine2 "$program" \
    --name2 "$name" "${args[@]}" --tc "$tc" --games "$games" --concurrency "$concurrency" \
    --openings "$here/openings.txt" --pgn "$out/$file.pgn" --summary "$out/$file.json" --quiet >&2
  summaries+=("$out/$file.json")
done

python3 - "$tc" "${summaries[@]}" <<'EOF'
import json, sys
tc, files = sys.argv[1], sys.argv[2:]
print(f"| opponent ({tc}) | games | W / D / L | score | Elo difference | 95 % margin | faults |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for path in files:
    s = json.load(open(path))
    f = s["strength"]
    elo = f["elo"] if isinstance(f["elo"], str) else f"{f['elo']:+.0f}"
    margin = f["elo_margin"] if isinstance(f["elo_margin"], str) else f"± {f['elo_margin']:.0f}"
    faults = sum(v["engine1"] for v in s["failures"].values())
    print(f"| {s['engines'][1]} | {s['games']} | {s['wins']} / {s['draws']} / {s['losses']} | "
          f"{100 * s['points'] / s['games']:.1f} % | {elo} | {margin} | {faults} |")
EOF
