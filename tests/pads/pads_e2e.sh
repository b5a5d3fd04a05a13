#!/usr/bin/env bash
# The real game with virtual pads (virtual_pads.c, preloaded) under Xvfb.
#   pads_e2e.sh FLOW GAME PADS_LIB EVENT_LOG_LIB SHOT SOURCE_DIR REPLAY
# Flows:
#   versus4  pad 1 sets up the main menu (4 players, VERSUS) and starts; four
#            pads walk four players onto their diamonds; Start and button 0
#            leave for the menu
#   rebind   pad 1 opens the key definition of player 1, binds RIGHT to its
#            button 3; SAVE OPTIONS; after a restart button 3 walks right
#   unplug   a pad walking a player is pulled out: the player stops
# The last screen of each flow is saved as tests/artifacts/pads/FLOW.png.
set -euo pipefail
flow=$1 game=$2 padlib=$3 eventlib=$4 shot=$5 src=$6 replay=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$src/tests/e2e/lib.sh"
artifacts="$src/tests/artifacts/pads"
mkdir -p "$artifacts"
rm -f "$artifacts/$flow.png" "$artifacts/$flow-failed.png"

dir=$(mktemp -d /tmp/korvadel-pads-XXXXXX)
GAME_PID=""
WIN=""
cleanup() {
  exec 3>&-
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  stop_xvfb
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "PADS $flow FAILED: $*"
  [ -n "$WIN" ] && "$shot" "$WIN" "$artifacts/$flow-failed.png" 2>/dev/null || true
  echo "--- standard output (last lines)"; tail -n 30 "$dir/game.out" 2>/dev/null || true
  echo "--- standard error (last lines)"; tail -n 30 "$dir/game.err" 2>/dev/null || true
  echo "--- pad events taken (last lines)"; tail -n 20 "$dir/pads.log" 2>/dev/null || true
  exit 1
}

make_data() {  # PACK: the fixture mappack, four named players, debug on
  play_data "$dir" "$src"
  cp -r "$here/fixtures/$1" "$dir/data/levels/$1"
}

start_game() {  # PADS: the number of virtual pads attached at start
  exec 3>&-
  rm -f "$dir/pads.fifo"
  mkfifo "$dir/pads.fifo"
  : >"$dir/events.log"
  : >"$dir/pads.log"
  (cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_PADS="$1" KORVADEL_PAD_FIFO="$dir/pads.fifo" \
     KORVADEL_PAD_LOG="$dir/pads.log" KORVADEL_EVENT_LOG="$dir/events.log" LD_PRELOAD="$padlib $eventlib" \
     exec "$game" >>"$dir/game.out" 2>>"$dir/game.err") &
  GAME_PID=$!
  exec 3<>"$dir/pads.fifo"  # read-write: never blocks on a game that did not start
  WIN=$(wait_window) || fail "no window appeared"
  wait_for 30 more_than flip 5 || fail "the main menu did not come up"
}

stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

wait_for() {  # SECONDS COMMAND...: until COMMAND succeeds
  local end=$((SECONDS + $1)); shift
  while ! "$@" 2>/dev/null; do
    [ $SECONDS -ge $end ] && return 1
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.02
  done
}
count() { grep -c "^$1\( \|$\)" "$dir/events.log" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
pad_events() { wc -l <"$dir/pads.log"; }
more_pad_events() { [ "$(pad_events)" -gt "$1" ]; }

# pad CMD...: one state change of a virtual pad, taken by the game (changes
# between two pumps coalesce); after a press also a frame shown, so a menu
# pass or a tick has seen it.
pad() {
  local before flips
  before=$(pad_events); flips=$(count flip)
  echo "$*" >&3
  wait_for 10 more_pad_events "$before" || fail "the game did not take '$*'"
  case "$*" in
  *" 0" | detach*) ;;
  *) wait_for 10 more_than flip "$flips" || fail "no frame after '$*'" ;;
  esac
}
# tap KEY SYM: an X key pressed and let go, the release taken by the game
# (SDL key SYM) and a frame shown after it, so the next input comes later.
tap() {
  local ups flips
  ups=$(count "up $2"); flips=$(count flip)
  xdotool key "$1"
  wait_for 10 more_than "up $2" "$ups" || fail "the game did not take the $1 key"
  wait_for 10 more_than flip "$flips" || fail "no frame after the $1 key"
}
# press_button PAD B / push_hat PAD BITS: pressed, taken, let go.
press_button() { pad button "$1" "$2" 1; pad button "$1" "$2" 0; }
push_hat() { pad hat "$1" 0 "$2"; pad hat "$1" 0 0; }
UP=1 RIGHT=2 DOWN=4 LEFT=8

levels_loaded() { grep -c '^Level loaded: ' "$dir/game.err" || true; }
wait_level_loads() {
  wait_for 20 eval '[ "$(levels_loaded)" -ge '"$1"' ]' || fail "level load $1 never came"
}
wait_freeze() {
  local frames
  frames=$(count flip)
  wait_for 60 more_than flip $((frames + 64)) || fail "the level did not get past its freeze"
}
screenshot() { "$shot" "$WIN" "$artifacts/$flow.png" || fail "no screenshot"; }

# Main menu with pad 1: PLAYERS right to the count, down to the mode row,
# left to VERSUS, right to the mode, up to START, button 0.
pad_menu_choose() {  # PLAYERS MODE_ID
  local i
  for ((i = 1; i < $1; i++)); do push_hat 0 $RIGHT; done
  push_hat 0 $DOWN; push_hat 0 $DOWN; push_hat 0 $DOWN
  for i in 1 2 3 4 5; do push_hat 0 $LEFT; done
  for ((i = 0; i < $2; i++)); do pad axis 0 0 32767; pad axis 0 0 0; done
  push_hat 0 $UP
  press_button 0 0
}

check_tape() {  # REASON: data/last.tape replays headless to that end
  local out
  out=$(cd "$dir" && "$replay" --check --json data/last.tape 2>&1) || fail "korvadel-replay --check: $out"
  echo "$out" | grep -q "\"end\":\"$1\"" || fail "the tape ends otherwise than $1: $out"
  echo "$out" | grep -q '"ok":true' || fail "the tape did not replay as recorded: $out"
  echo "tape: $out"
}

start_xvfb || fail "Xvfb did not start"
case "$flow" in
versus4)
  make_data four; start_game 4
  grep -q '^pads found: 4$' "$dir/game.out" || fail "the four pads were not listed"
  grep -q '^pad 4: .*, 6 axes, 16 buttons, 1 hats$' "$dir/game.out" || fail "pad 4 was not described"
  pad_menu_choose 4 0
  wait_level_loads 1
  wait_freeze
  # Each pad its own way, hat, stick, hat, stick, to the end of its row.
  pad hat 0 0 $RIGHT; pad axis 1 0 30000; pad hat 2 0 $RIGHT; pad axis 3 0 20000
  frames=$(count flip)
  wait_for 20 more_than flip $((frames + 20)) || fail "no frames while walking"
  pad hat 0 0 0; pad axis 1 0 0; pad hat 2 0 0; pad axis 3 0 0
  screenshot
  for p in 0 1 2 3; do
    [ "$(grep -c "^Player$p got diamond" "$dir/game.err")" -eq 1 ] || fail "player $((p + 1)) did not collect a diamond"
  done
  # Start asks whether to go back to the menu; button 0 says yes.
  press_button 0 7
  sleep 0.3
  press_button 0 0
  wait_for 20 eval 'grep -q "\"end\":\"menu\"" <(cd "$dir" && "$replay" --json data/last.tape 2>&1)' ||
    fail "the game did not go back to the menu"
  check_tape menu
  ;;
rebind)
  make_data corridor; start_game 1
  for _ in 1 2 3 4; do push_hat 0 $DOWN; done   # OPTIONS
  press_button 0 0
  press_button 0 0                               # PLAYER
  press_button 0 0                               # PLAYER 1
  press_button 0 0                               # SET KEYS
  tap Left 276                                   # LEFT: the Left key
  press_button 0 3                               # RIGHT: the pad's button 3
  tap Up 273
  tap Down 274
  tap Control_R 305
  press_button 0 10                              # PREVIOUS ITEM: button 10
  press_button 0 11                              # NEXT ITEM: button 11
  press_button 0 1                               # player menu: leave as F11
  press_button 0 1                               # player choice: leave
  push_hat 0 $DOWN; push_hat 0 $DOWN; push_hat 0 $DOWN   # SAVE OPTIONS
  press_button 0 0
  cfg="$dir/data/korvadel-extras.cfg"
  b3=$((0x10000 | 3 << 2))
  wait_for 10 grep -qx "player1_next_item=$((0x10000 | 11 << 2))" "$cfg" || fail "korvadel-extras.cfg was not written"
  screenshot
  grep -qx "player1_right=$b3" "$cfg" || fail "player1_right is not PAD1 BUTTON 3: $(grep player1_ "$cfg")"
  grep -qx "player1_left=276" "$cfg" || fail "player1_left is not the Left key"
  grep -qx "player1_next_item=$((0x10000 | 11 << 2))" "$cfg" || fail "player1_next_item is not button 11"
  [ "$(wc -l <"$dir/data/korvadel.cfg")" -eq 9 ] || fail "korvadel.cfg is not nine lines"
  stop_game
  # A new start: the saved binding walks player 1 down the corridor into the
  # exit (SPEEDRUN, one player). The debug line the save dropped goes back.
  echo debug=1 >>"$dir/data/korvadel.cfg"
  start_game 1
  pad_menu_choose 1 2
  wait_level_loads 1
  wait_freeze
  pad button 0 3 1
  wait_level_loads 2
  pad button 0 3 0
  check_tape exit
  ;;
unplug)
  make_data corridor; start_game 1
  pad_menu_choose 1 2
  wait_level_loads 1
  wait_freeze
  frames=$(count flip)
  pad hat 0 0 $RIGHT
  wait_for 10 more_than flip $((frames + 6)) || fail "no frames while walking"
  pad detach 0
  # Walking on for 20 more ticks would reach the exit eleven cells along.
  frames=$(count flip)
  wait_for 20 more_than flip $((frames + 40)) || fail "no frames after the pad was pulled"
  screenshot
  [ "$(levels_loaded)" -eq 1 ] || fail "the player walked on into the exit"
  # The keys still work: the player walks the rest of the corridor.
  xdotool keydown Right; wait_level_loads 2; xdotool keyup Right
  check_tape exit
  ;;
*)
  echo "unknown flow $flow"; exit 2
  ;;
esac
stop_game
echo "pads $flow passed"
