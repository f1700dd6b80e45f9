#!/usr/bin/env bash
# Processor time of the game in a real window on a virtual X display (software
# rendering), at 1920x1080 and at the default 540x864:
#   deal   from "Start Game" until the table waits for the first draw (the deal of
#          seed 7, about 150 frames; goals: 0.3 s at 1920x1080, 0.2 s at 540x864)
#   wait   the share of one core while the table then waits for the draw, over 5 s
#          (goal: at most 0.3 %)
# Each figure is the median of RUNS runs (3 unless told).
# Usage: bench/measure_deal.sh [path/to/tenslots]   Needs the Debian package xvfb.
set -euo pipefail

BIN=$(realpath "${1:-build/tenslots}")
RUNS=${RUNS:-3}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$HERE/xvfb.sh"
need_game_and_xvfb "$BIN"

WORK=$(mktemp -d /tmp/tenslots-deal-XXXXXX)
XVFB_PID=""
cleanup() {
  [ -n "${G_PID:-}" ] && kill "$G_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
start_xvfb "$WORK" 1920x1080x24

# Processor time of every thread of the process, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
ask() {
  echo "$1" >&"${G[1]}"
  IFS= read -r -t 60 ANSWER <&"${G[0]}" || { echo "no answer to: $1" >&2; exit 1; }
  case $ANSWER in *'"ok":true'*) ;; *) echo "$1: $ANSWER" >&2; exit 1 ;; esac
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

for size in 1920x1080 540x864; do
  deals=() waits=()
  for run in $(seq 1 "$RUNS"); do
    rm -rf "$WORK/data"
    coproc G { exec "$BIN" --automation --data-dir "$WORK/data" --seed 7 --name Ann \
      --window "$size" 2>>"$WORK/game.log"; }
    ask "seconds 1"
    ask "key Space"
    ask "until readyToUpdate true 10"
    ask "tap MainScreenObject/ComputerEasyButton"
    ask "tap MainScreenObject/PlayGameButtonObject"
    ask "until currentStep Step02StartGame 20"
    ask "seconds 1"
    t0=$(cpu_ns "$G_PID")
    ask "tap ActionButtonObject"
    ask "until currentStep Step08DrawACard 30"
    t1=$(cpu_ns "$G_PID")
    ask "seconds 1"  # the last moves settle
    # No command meanwhile: a running command keeps frames coming.
    t2=$(cpu_ns "$G_PID")
    sleep 5
    t3=$(cpu_ns "$G_PID")
    deals+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", (b - a) / 1e9}')")
    waits+=("$(awk -v a="$t2" -v b="$t3" 'BEGIN {printf "%.2f\n", (b - a) / 5e9 * 100}')")
    echo "quit" >&"${G[1]}"
    wait "$G_PID" || true
  done
  printf '%-10s deal %s s CPU (runs: %s)   waiting for the draw %s %% of a core (runs: %s)\n' \
    "$size" "$(printf '%s\n' "${deals[@]}" | median)" "${deals[*]}" \
    "$(printf '%s\n' "${waits[@]}" | median)" "${waits[*]}"
done
