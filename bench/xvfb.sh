# Sourced by the measuring scripts: start_xvfb DIR [WxHxD] starts a virtual X display
# (720x1000x24 unless told) on a free number, logging to DIR/xvfb.log, and exports
# DISPLAY; XVFB_PID is its process.
# need_game_and_xvfb BIN stops the script with a message when either is missing.
need_game_and_xvfb() {
  [ -x "$1" ] || { echo "no game binary at $1" >&2; exit 1; }
  command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }
}

start_xvfb() {
  local n
  # A free display number: no lock file and no socket.
  for _ in $(seq 1 50); do
    n=$((90 + RANDOM % 400))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 "${2:-720x1000x24}" -nolisten tcp >"$1/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  export DISPLAY=":$n"
}
