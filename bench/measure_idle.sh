#!/usr/bin/env bash
# Idle processor time of the game in a real window on a virtual X display while the
# table waits for a person: for "Start Game", for the draw, with the leave dialog
# open, and while a won hand's panel is shown (goal: at most 1% of one core each).
# Usage: bench/measure_idle.sh [path/to/build]   (the build holds tenslots and bench/idle_cpu)
# Needs the Debian package xvfb.
set -euo pipefail

BUILD=$(realpath "${1:-build}")
[ -x "$BUILD/tenslots" ] && [ -x "$BUILD/bench/idle_cpu" ] ||
  { echo "no tenslots or bench/idle_cpu in $BUILD" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/tenslots-idle-XXXXXX)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number: no lock file and no socket.
for _ in $(seq 1 50); do
  N=$((90 + RANDOM % 400))
  [ -e "/tmp/.X$N-lock" ] || [ -e "/tmp/.X11-unix/X$N" ] || break
done
Xvfb ":$N" -screen 0 720x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 200); do
  [ -S "/tmp/.X11-unix/X$N" ] && break
  sleep 0.05
done
DISPLAY=":$N" "$BUILD/bench/idle_cpu" "$BUILD/tenslots"
