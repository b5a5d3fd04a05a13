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

# play_data DIR SOURCE_DIR: DIR/data with the shipped pictures and sounds,
# an empty music folder and levels/, and settings that name the players
# ANN, BOB, CY and DEE at 640 x 480, silent, with debug lines on (the end-to-
# end scripts read those). The caller adds its mappacks.
play_data() {
  local dir=$1 src=$2
  mkdir -p "$dir/data/levels" "$dir/data/music"
  cp -r "$src/data/gfx" "$src/data/sounds" "$dir/data/"
  printf 'name_player1=ANN\nname_player2=BOB\nname_player3=CY\nname_player4=DEE\nscreen_width=640\nscreen_height=480\nfullscreen=0\nsound_volume=0\nmusic_volume=0\ndebug=1\n' \
    >"$dir/data/korvadel.cfg"
}

# start_xvfb: starts a private X server, exports DISPLAY and XVFB_PID.
start_xvfb() {
  local fifo size=${1:-1024x768}
  fifo=$(mktemp -u /tmp/korvadel-xvfb-XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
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

# The end of a run (trap e2e_cleanup EXIT): the game killed, Xvfb stopped,
# the run's scratch directory $dir gone.
e2e_cleanup() {
  [ -n "${GAME_PID:-}" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  stop_xvfb
  [ -n "${dir:-}" ] && rm -rf "$dir"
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

# find_window: WIN is the game's newest window (a window made again after
# Alt+Return is listed last); the script's fail after 10 s without one.
find_window() {
  WIN=""
  for _ in $(seq 1 100); do
    WIN=$(xdotool search --name '^Korvadel$' 2>/dev/null | tail -n 1 || true)
    [ -n "$WIN" ] && return 0
    sleep 0.1
  done
  fail "no window"
}
# window_size: WxH of WIN.
window_size() { xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p'; }

# The game's input as the preloaded event log (tests/e2e_flows/event_log.c)
# sees it: EVENTS names the log, GAME_PID is the game, and the script's fail
# reports and ends it.

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds; 1 on time-out or
# when the game has ended.
wait_for() {
  local limit=$1; shift 2
  local end=$((SECONDS + limit))
  while ! "$@" 2>/dev/null; do
    [ $SECONDS -ge $end ] && return 1
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.02
  done
}

count() { grep -c "^$1\( \|$\)" "$EVENTS" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }

# tap KEY: pressed until the game has taken the press from its queue, then
# released at once, so a game that acts on held keys once per pass (the main
# menu, the players) acts exactly once.
tap() {
  local downs ups
  downs=$(count down); ups=$(count up)
  xdotool keydown "$1"
  wait_for 10 "key $1 down" more_than down "$downs" || fail "the game did not take the key $1"
  xdotool keyup "$1"
  wait_for 10 "key $1 up" more_than up "$ups" || fail "the game did not take the release of $1"
}

# start_speedrun_alone: from the main menu's first row, one player in
# SPEEDRUN (rows: players, ..., game mode) and START, until the level is
# loaded (the game's stderr in $dir/game.err).
start_speedrun_alone() {
  tap Down; tap Down; tap Down
  for _ in 1 2 3 4 5; do tap Left; done
  tap Right; tap Right
  tap Up
  tap Return
  wait_for 20 "the level" grep -q '^Level loaded: ' "$dir/game.err" || fail "the level did not load"
}
