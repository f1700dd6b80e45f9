#!/usr/bin/env bash
# Idle processor time of the game in a real window on a virtual X display while the
# table waits for a person: for "Start Game", for the draw, with the leave dialog
# open, and while a won hand's panel is shown (goal: at most 1% of one core each).
# Usage: bench/measure_idle.sh [path/to/build]   (the build holds tenslots and bench/idle_cpu)
# Needs the Debian package xvfb.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$HERE/xvfb.sh"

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

start_xvfb "$WORK"
"$BUILD/bench/idle_cpu" "$BUILD/tenslots"
