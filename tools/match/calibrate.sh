#!/usr/bin/env bash
# Measures the engine's levels: at each point E, the engine with UCI_LimitStrength at
# UCI_Elo E against Stockfish 15.1 (Debian) with its own UCI_LimitStrength at the same E, then
# a Markdown table of the results. At the engine's top level (UCI_Elo's max) the engine plays
# at full strength, without the option.
#
#   tools/match/calibrate.sh [ENGINE [OUTDIR]]
#
# ENGINE defaults to build/tavrik (the standard mode), OUTDIR (summaries and games per point)
# to build/calibration. POINTS ("1350 1500 1650 1800 top"), GAMES (200), TC (5+0.05) and
# CONCURRENCY (8) come from the environment; OPPONENT (/usr/games/stockfish) names the
# opponent. The table has a row for every point with a summary in OUTDIR, so points played in
# turns add up to one table; POINTS= (empty) plays none and prints it again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="${1:-build/tavrik}"
out="${2:-build/calibration}"
points="${POINTS-1350 1500 1650 1800 top}" games="${GAMES:-200}" tc="${TC:-5+0.05}"
concurrency="${CONCURRENCY:-8}" opponent="${OPPONENT:-/usr/games/stockfish}"
mkdir -p "$out"

top="$(echo uci | $engine | sed -n 's/^option name UCI_Elo type spin .* max \([0-9]*\).*/\1/p')"
[[ -n "$top" ]] || { echo "calibrate.sh: $engine offers no UCI_Elo" >&2; exit 2; }

for point in $points; do
  [[ "$point" == top ]] && point="$top"
  ours=(--option1 UCI_LimitStrength=true --option1 "UCI_Elo=$point")
  [[ "$point" -ge "$top" ]] && ours=()
  echo "== UCI_Elo $point: $games games at $tc, $concurrency at once; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  "$here/match.py" --engine1 "$engine" "${ours[@]}" --engine2 "$opponent" \
    --option2 Threads=1 --option2 UCI_LimitStrength=true --option2 "UCI_Elo=$point" \
    --tc "$tc" --games "$games" --concurrency "$concurrency" --openings "$here/openings.txt" \
    --pgn "$out/elo-$point.pgn" --summary "$out/elo-$point.json" --quiet >&2
  echo "$concurrency $(cut -d' ' -f1-3 /proc/loadavg)" >"$out/elo-$point.load"
done

python3 - "$here" "$top" "$out" <<'EOF'
import glob, json, os, sys
sys.path.insert(0, sys.argv[1])
from strength import table_cells
top, out = int(sys.argv[2]), sys.argv[3]
print("| UCI_Elo, both | games | W / D / L | score | Elo difference | 95 % margin | faults, ours / its "
      "| our least clock left | time control, games at once | load average after |")
print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
points = sorted(int(os.path.basename(p)[4:-5]) for p in glob.glob(os.path.join(out, "elo-*.json")))
for point in points:
    path = os.path.join(out, f"elo-{point}")
    s = json.load(open(path + ".json"))
    name = f"{point} (full strength)" if point >= top else str(point)
    played = open(path + ".load").read().split() if os.path.exists(path + ".load") else ["?"] * 5
    print("| " + " | ".join((name, *table_cells(s), f"{s['least_clock_left']['engine1']:.2f} s",
                             f"{s['limit']}, {played[0]}", " ".join(played[1:4]))) + " |")
EOF
