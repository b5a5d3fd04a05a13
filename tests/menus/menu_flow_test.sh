#!/usr/bin/env bash
# The real game under Xvfb with a fresh data directory, driven with xdotool:
# start a one-player game from the main menu, go back to the menu with
# Escape and Return, open the quit box with Escape and quit with Return.
# The game must end with exit status 0.
#   menu_flow_test.sh GAME STRIP_TOOL SOURCE_DIR
set -euo pipefail
game=$1 strip=$2 src=$3
. "$src/tests/e2e/lib.sh"
dir=$(fresh_data_dir "$src")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$dir"
}
trap cleanup EXIT
start_xvfb
cd "$dir"

fail() {
  echo "FAIL: $*"
  echo "--- game stdout"; tail -n 20 game.out || true
  echo "--- game stderr"; tail -n 20 game.err || true
  exit 1
}

SDL_AUDIODRIVER=dummy "$game" >game.out 2>game.err &
pid=$!
win=$(wait_window) || fail "no window appeared"
xdotool mousemove --window "$win" 20 20 >/dev/null 2>&1 || true
xdotool windowfocus "$win" >/dev/null 2>&1 || true

# Main menu rows of a 640 x 480 window with 16-pixel glyphs: row i starts at
# y = 200 + 18 i. A strip across the middle of a row changes when the row's
# colour does, that is when the selection comes or goes.
row_y() { echo $((200 + 18 * $1)); }
strip_of() { "$strip" "$win" 120 "$(row_y "$1")" 400 16; }

# A key held for a moment shorter than one menu pass (at least 75 ms): the
# menu sees it held in one pass or in none, never in two.
tap() {
  xdotool keydown "$1"
  sleep 0.03
  xdotool keyup "$1"
  sleep 0.35
}

# tap KEY until the strip of row ROW differs from what it was.
tap_until_row_changes() {
  local key=$1 row=$2 before now
  before=$(strip_of "$row")
  for _ in $(seq 1 40); do
    tap "$key"
    now=$(strip_of "$row")
    [ "$now" != "$before" ] && return 0
  done
  return 1
}

# Wait for the menu to be drawn and settle.
menu_row0=""
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its menu appeared"
  s=$(strip_of 0)
  if [ "${s%%-*}" != "0" ] && [ "$s" = "$menu_row0" ]; then break; fi
  menu_row0=$s
  sleep 0.2
done
[ "${menu_row0%%-*}" != "0" ] || fail "the main menu did not appear"

tap_until_row_changes Down 0 || fail "Down did not leave the player row"
tap_until_row_changes Down 1 || fail "Down did not leave the mappack row"
start_row=$(strip_of 2)
tap_until_row_changes Return 2 || fail "Return on START did not start the game"
echo "game started"

sleep 2
kill -0 "$pid" 2>/dev/null || fail "the game ended during play"
xdotool key Escape
sleep 1
xdotool key Return

# Back in the menu: the player row is selected again and looks as it did.
back=0
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended instead of going back to the menu"
  if [ "$(strip_of 0)" = "$menu_row0" ] && [ "$(strip_of 2)" != "$start_row" ]; then back=1; break; fi
  sleep 0.2
done
[ "$back" -eq 1 ] || fail "Escape and Return in the game did not lead back to the menu"
echo "back in the menu"

sleep 0.5
xdotool key Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Escape in the menu ended the game without asking"
xdotool key Return

for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Return in the quit box did not end the game"
status=0
wait "$pid" || status=$?
pid=""
echo "exit status $status"
[ "$status" -eq 0 ]
