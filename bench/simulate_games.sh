#!/usr/bin/env bash
# The simulator's table: GAMES whole games (default 1,000) for each of the nine
# pairings of levels, both sides played by the computer, every frame checked.
# Goal: a whole game in at most 50 ms of processor time on one core, median over
# the games of a pairing. Build with -DCMAKE_BUILD_TYPE=Release for the figures.
# Usage: bench/simulate_games.sh [path/to/tenslots]   (GAMES=N, SEED=S, JOBS=N)
# JOBS runs pairings side by side; the games and their results stay the same (each
# game's seed comes from SEED and its pairing), only the processor times may grow
# when the processes share a core's caches.
set -euo pipefail

BIN=$(realpath "${1:-build/tenslots}")
GAMES=${GAMES:-1000}
SEED=${SEED:-1}
JOBS=${JOBS:-1}
[ -x "$BIN" ] || { echo "no game binary at $BIN" >&2; exit 1; }

WORK=$(mktemp -d /tmp/tenslots-simulate-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

levels=(easy medium hard)
start=$(date +%s)
if [ "$JOBS" -le 1 ]; then
  "$BIN" simulate --games "$GAMES" --seed "$SEED" >"$WORK/all.txt"
else
  n=0
  for p1 in "${levels[@]}"; do
    for p2 in "${levels[@]}"; do
      n=$((n + 1))
      while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 0.2; done
      "$BIN" simulate --games "$GAMES" --seed "$SEED" --p1 "$p1" --p2 "$p2" \
        >"$WORK/$n.txt" 2>"$WORK/$n.err" &
    done
  done
  failed=0
  for pid in $(jobs -p); do wait "$pid" || failed=1; done
  if [ "$failed" -ne 0 ]; then
    cat "$WORK"/*.err >&2
    exit 1
  fi
  head -n 2 "$WORK/1.txt" >"$WORK/all.txt"
  for i in $(seq 1 9); do tail -n +3 "$WORK/$i.txt" >>"$WORK/all.txt"; done
fi
cat "$WORK/all.txt"

# Rows: p1 p2 games p1won p2won hands/game turns/hand reshuffles/game cpu-mean cpu-median frames
awk -v secs=$(( $(date +%s) - start )) 'NR > 2 {
    if ($10 > worst) { worst = $10; pair = $1 " against " $2 }
    games += $3
  }
  END {
    printf "%d games in %d s; highest median processor time per game: %.2f ms (%s); goal 50 ms: %s\n",
      games, secs, worst, pair, worst <= 50 ? "met" : "NOT met"
  }' "$WORK/all.txt"
