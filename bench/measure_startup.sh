#!/usr/bin/env bash
# Start-up and idle figures of the game in a real window on a virtual X display:
#   map time  from the process start to its window "Ten Slots" being mapped (goal: 60 ms)
#   RSS       resident memory 10 s after the start (VmRSS), once the splash has
#             handed over to the launcher (about 8 s)
#   CPU       processor time used over the following 10 s while the launcher waits
# Usage: bench/measure_startup.sh [path/to/tenslots]   (RUNS=N for more map-time runs)
# Needs the Debian packages xvfb and libx11-dev (the latter comes with libsdl2-dev).
set -euo pipefail

BIN=$(realpath "${1:-build/tenslots}")
RUNS=${RUNS:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$HERE/xvfb.sh"
need_game_and_xvfb "$BIN"

WORK=$(mktemp -d /tmp/tenslots-startup-XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

g++ -O2 -std=c++20 "$HERE/tools/first_paint.cpp" -o "$WORK/first_paint" -lX11

start_xvfb "$WORK"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

maps=()
for run in $(seq 1 "$RUNS"); do
  out=$("$WORK/first_paint" "Ten Slots" 20 "$WORK/game.log" "$BIN" --data-dir "$WORK/data")
  GAME_PID=$(awk '/^pid/ {print $2}' <<<"$out")
  ms=$(awk '/^map_ms/ {print $2}' <<<"$out")
  [ -n "$ms" ] || { echo "run $run: the window was not mapped" >&2; cat "$WORK/game.log" >&2; exit 1; }
  maps+=("$ms")
  if [ "$run" -lt "$RUNS" ]; then
    kill "$GAME_PID"
    for _ in $(seq 1 100); do
      grep -qs '^State:[[:space:]]*[^Z]' "/proc/$GAME_PID/status" || break
      sleep 0.05
    done
    GAME_PID=""
  fi
done

# The last run keeps going: memory at 10 s, past the splash, then CPU over 10 s of
# idling in the launcher.
sleep 10
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$GAME_PID/status")
t0=$(ticks "$GAME_PID")
sleep 10
t1=$(ticks "$GAME_PID")
hz=$(getconf CLK_TCK)

sorted=$(printf '%s\n' "${maps[@]}" | sort -n)
echo "map time (ms), $RUNS runs: $(tr '\n' ' ' <<<"$sorted")"
echo "map time median (ms): $(sed -n "$(( (RUNS + 1) / 2 ))p" <<<"$sorted")"
echo "RSS at 10 s (KiB): $rss"
awk -v a="$t0" -v b="$t1" -v hz="$hz" \
  'BEGIN { printf "CPU over 10 s idle: %.2f s (%.1f%% of one core)\n", (b - a) / hz, (b - a) / hz * 10 }'
