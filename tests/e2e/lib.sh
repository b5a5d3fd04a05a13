# Shared helpers of the end-to-end scripts: a fresh data directory, a private
# X server, waiting for the game's window.

# fresh_data_dir SOURCE_DIR: prints a new directory holding a copy of the
# shipped data/ without saved settings or highscores.
fresh_data_dir() {
  local src=$1 dir
  dir=$(mktemp -d /tmp/korvadel-e2e-XXXXXX)
  cp -r "$src/data" "$dir/data"
  rm -f "$dir/data/korvadel.cfg"
  find "$dir/data/levels" -name '*.his' -delete 2>/dev/null || true
  echo "$dir"
}

# start_xvfb: starts a private X server, exports DISPLAY and XVFB_PID.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u /tmp/korvadel-xvfb-XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local num
  read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$num"
  export XVFB_PID
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# wait_window: prints the id of the game's window (waits up to 30 s).
wait_window() {
  local id=""
  for _ in $(seq 1 150); do
    id=$(xdotool search --name '^Korvadel$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
