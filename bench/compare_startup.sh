#!/usr/bin/env bash
# Start-up figures of the game side by side with Aisleriot (another card game
# collection, used only as a yardstick) in one run under one virtual X display:
#   first content  from the process start to the first frame whose pixels are not all
#                  one colour (ours: the splash's background and logo; Aisleriot's:
#                  its table), median of RUNS runs; goal: ours at most a third
#   PSS            proportional memory (smaps_rollup) 5 s after the start; goal: ours
#                  at most a third. Ours is also read in the launcher after the splash.
#                  Pages of a library are shared among all processes mapping it, so
#                  run this on a quiet machine: other programs with the same libraries
#                  (another copy of the game, a test run) make the figures smaller.
#   CPU            our launcher's processor time over 10 s of idling after the splash
#                  (the splash skipped by a click with xdotool)
# Usage: bench/compare_startup.sh [path/to/tenslots]   (RUNS=N, default 5; the runs of
# the two programs alternate)
# Needs the Debian packages xvfb and libx11-dev; the yardstick is the Debian package
# aisleriot (program sol), which this script installs with apt-get when it is missing:
# it is a measuring aid only, never a dependency of the game, and so are dbus-daemon
# (package dbus) and xdotool, installed the same way. Aisleriot runs with a fresh home,
# on X11, without the accessibility bus and the desktop portals. FIRST_PAINT_SAVE=FILE
# keeps the frame that counted (of the last program measured) as a PPM picture.
set -euo pipefail

BIN=$(realpath "${1:-build/tenslots}")
RUNS=${RUNS:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$HERE/xvfb.sh"
need_game_and_xvfb "$BIN"

SOL=$(command -v sol || true)
[ -n "$SOL" ] || [ ! -x /usr/games/sol ] || SOL=/usr/games/sol
# The measuring aids, installed when missing so that every machine measures alike.
aids=()
[ -n "$SOL" ] || aids+=(aisleriot)
command -v xdotool >/dev/null || aids+=(xdotool)
command -v dbus-daemon >/dev/null || aids+=(dbus)
if ((${#aids[@]})); then
  echo "installing the measuring aids: ${aids[*]}" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${aids[@]}" >/dev/null
  [ -n "$SOL" ] || SOL=$(command -v sol || echo /usr/games/sol)
fi

WORK=$(mktemp -d /tmp/tenslots-compare-XXXXXX)
XVFB_PID=""
BUS_PID=""
PID=""
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

g++ -O2 -std=c++20 "$HERE/tools/first_paint.cpp" -o "$WORK/first_paint" -lX11
start_xvfb "$WORK"

# Aisleriot wants a session bus: one of its own for the run, started after the display
# so what it starts can reach the display. Without dbus-daemon it runs without one.
if command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>>"$WORK/bus.log")
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  BUS_PID=$(sed -n 2p <<<"$bus")
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
field() { awk -v k="$1" '$1 == k {print $2}' <<<"$2"; }
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do
    grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status" || break
    sleep 0.05
  done
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# once NAME TITLE PROGRAM ARGS...: one run from a fresh home and data directory; its
# figures go to NAME's lists, the process stays running in PID with its window in WIN.
sol_paints=() sol_maps=() our_paints=() our_maps=()
once() {
  local name=$1 title=$2 out ms
  shift 2
  rm -rf "$WORK/home" "$WORK/data" && mkdir -p "$WORK/home" "$WORK/data"
  out=$("$WORK/first_paint" "$title" 20 "$WORK/$name.log" "$@") || true
  PID=$(field pid "$out")
  WIN=$(field window "$out")
  ms=$(field paint_ms "$out")
  [ -n "$ms" ] || { echo "$name: no content frame" >&2; cat "$WORK/$name.log" >&2; exit 1; }
  if [ "$name" = aisleriot ]; then
    sol_paints+=("$ms") sol_maps+=("$(field map_ms "$out")")
  else
    our_paints+=("$ms") our_maps+=("$(field map_ms "$out")")
  fi
}
# Aisleriot, with a home of its own so no earlier settings or saved game count.
sol() {
  once aisleriot "" env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
    XDG_DATA_HOME="$WORK/home/.local/share" XDG_CACHE_HOME="$WORK/home/.cache" \
    GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_USE_PORTAL=0 "$SOL" klondike
}
ours() { once tenslots "Ten Slots" "$BIN" --data-dir "$WORK/data"; }
# After a program's exit the display server and the bus settle before the next run,
# so no run pays for the one before it.
next() {
  stop "$PID"
  PID=""
  sleep 1
}

# The runs alternate, so a machine that slows down or speeds up meanwhile weighs on
# both alike. The last run of each is measured alone for its memory: pages of the
# libraries both map would otherwise be shared between them.
for _ in $(seq 2 "$RUNS"); do
  sol
  next
  ours
  next
done
sol
sleep 5
sol_pss=$(pss "$PID")
next

ours
sleep 5
our_pss=$(pss "$PID")
if command -v xdotool >/dev/null; then
  xdotool mousemove --window "$WIN" 4 4 click 1
  sleep 2
else
  sleep 4
fi
our_pss_launcher=$(pss "$PID")
t0=$(ticks "$PID")
sleep 10
t1=$(ticks "$PID")
hz=$(getconf CLK_TCK)

sol_paint=$(median "${sol_paints[@]}")
our_paint=$(median "${our_paints[@]}")
# Each of our runs against the Aisleriot run just before it: a machine that drifts
# weighs on both of a pair alike.
pair_ratios=()
for i in "${!our_paints[@]}"; do
  pair_ratios+=("$(awk -v o="${our_paints[$i]}" -v s="${sol_paints[$i]}" 'BEGIN { printf "%.3f", o / s }')")
done
pair_ratio=$(median "${pair_ratios[@]}")
echo "runs: $RUNS"
echo "Aisleriot first content (ms): ${sol_paints[*]} (map: ${sol_maps[*]})"
echo "Ten Slots first content (ms): ${our_paints[*]} (map: ${our_maps[*]})"
awk -v s="$sol_paint" -v o="$our_paint" -v pr="$pair_ratio" -v sm="$sol_pss" -v om="$our_pss" -v ol="$our_pss_launcher" \
  -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN {
  printf "%-28s %12s %12s %8s %s\n", "figure", "Aisleriot", "Ten Slots", "ratio", "goal"
  printf "%-28s %12.1f %12.1f %8.2f %s\n", "first content, median (ms)", s, o, o / s, "<= 0.33"
  printf "%-28s %12s %12s %8.2f %s\n", "first content, paired runs", "", "", pr, "<= 0.33"
  printf "%-28s %12d %12d %8.2f %s\n", "PSS at 5 s (KiB)", sm, om, om / sm, "<= 0.33"
  printf "%-28s %12s %12d %8.2f %s\n", "PSS in the launcher (KiB)", "", ol, ol / sm, "<= 0.33"
  printf "%-28s %12s %11.1f%% %8s %s\n", "launcher CPU over 10 s", "", (b - a) / hz * 10, "", "0% still, <= 1%"
}'
