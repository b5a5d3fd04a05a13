#!/usr/bin/env bash
# The level editor under Xvfb, driven with xdotool mouse and keys: a new
# mappack from the chooser, a small level drawn on the empty map until the
# live check has nothing left to say, saved as level 1 and as the next level,
# checked clean and test-played; then closing the window with unsaved
# changes asks first (cancel, yes, and in a second run no).
set -euo pipefail
edit=$1 levelcheck=$2 wmclose=$3 src=$4
. "$src/tests/e2e/lib.sh"

# The editor opens a 1280 x 800 window: the X screen must be larger.
start_big_xvfb() {
  local fifo num
  fifo=$(mktemp -u /tmp/korvadel-xvfb-XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$num" XVFB_PID
}

dir=$(mktemp -d /tmp/korvadel-edit-e2e-XXXXXX)
trap 'stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
mkdir -p "$dir/data/levels"
for d in gfx sounds music; do ln -s "$src/data/$d" "$dir/data/$d"; done
start_big_xvfb
cd "$dir"
log=$dir/edit.log

fail() { echo "FAIL: $*"; echo "--- editor log:"; cat "$log"; exit 1; }

start_editor() {
  : >"$log"
  KORVADEL_EDIT_LOG=1 SDL_AUDIODRIVER=dummy "$edit" "$@" 2>"$log" &
  pid=$!
  win=""
  for _ in $(seq 1 150); do
    win=$(xdotool search --name '^Korvadel level editor$' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || fail "no editor window"
  seen=0
}

# wait_for PATTERN: waits up to 30 s for a new log line matching PATTERN.
wait_for() {
  for _ in $(seq 1 300); do
    if tail -n +$((seen + 1)) "$log" | grep -q -- "$1"; then
      seen=$(grep -n -- "$1" "$log" | tail -n 1 | cut -d: -f1)
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the editor ended while waiting for: $1"
    sleep 0.1
  done
  fail "no log line: $1"
}

click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; sleep 0.05; }
keys() { xdotool key --window "$win" "$@"; sleep 0.05; }
# Palette element i and map cell (x, y) of a 12 x 8 map in a 1280 x 800 window.
element() { click $((4 + ($1 % 3) * 34 + 17)) $((24 + ($1 / 3) * 34 + 17)); }
cell() { click $((349 + 32 * $1)) $((288 + 32 * $2)); }
field() { click 1000 $((48 + 20 * $1 + 8)); }

# close_and_answer FILE KEY: a window close, the question about FILE, the
# answer, and the editor ends well.
close_and_answer() {
  "$wmclose" "$win"
  wait_for "asked SAVE THE CHANGES TO $1?"
  keys "$2"
  wait "$pid" || fail "the editor ended with a failure"
  pid=""
}

# A new mappack from the chooser.
start_editor
sleep 0.5
click 100 95
xdotool type --window "$win" "9-made-here"
keys Return
wait_for "new level data/levels/9-made-here/level1.lev"
[ -d data/levels/9-made-here ] || fail "no mappack folder"

# A 12 x 8 map: width and height typed into the side panel.
field 3; keys BackSpace BackSpace; xdotool type --window "$win" "12"; keys Return
field 4; keys BackSpace BackSpace; xdotool type --window "$win" "8"; keys Return
field 0; keys BackSpace BackSpace BackSpace BackSpace; xdotool type --window "$win" "Ed Tester"; keys Return
wait_for "finding Number of map entrys must at least four."

element 6
cell 1 1; cell 10 1; cell 1 6; cell 10 6
wait_for "finding Number of map exits must be at least one."
element 7
cell 5 3
# A new level wants no diamonds, which leaves the exit open from the start.
wait_for "finding the diamond target is 0, so every exit is open from the start (in VERSUS, COOP, RACE, BOMBERDASH)"

# Two diamonds, a target of three, then the target the map can give.
element 4
cell 3 3; cell 7 4
click 1264 76; click 1264 76; click 1264 76
wait_for "finding only 2 diamonds can be reached, the target is 3"
click 1240 76
wait_for "findings 0"

keys ctrl+s
wait_for "saved data/levels/9-made-here/level1.lev"
"$levelcheck" data/levels/9-made-here || fail "levelcheck found problems"
grep -qx "leveldesigner=Ed Tester" data/levels/9-made-here/level1.lev || fail "designer not saved"
grep -qx "diamonds 2" data/levels/9-made-here/level1.lev || fail "diamonds not saved"
[ "$(grep -c '' data/levels/9-made-here/level1.lev)" -eq 11 ] || fail "not 3 values and 8 rows"

# Save as the next level, then play it in COOP with two players.
keys ctrl+shift+s
wait_for "saved data/levels/9-made-here/level2.lev"
grep -qx "level 2" data/levels/9-made-here/level2.lev || fail "level 2 not numbered"
"$levelcheck" data/levels/9-made-here || fail "levelcheck found problems in the mappack"
keys F6; keys F7
keys F5
wait_for "testplay started 1 2"
sleep 1
keys Escape
wait_for "testplay ended"
saved=$(cat data/levels/9-made-here/level2.lev)

# An unsaved change, then a close: cancel keeps the editor, yes saves and ends.
element 5
cell 2 2
"$wmclose" "$win"
wait_for "asked SAVE THE CHANGES TO level2.lev?"
keys Escape
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "cancel ended the editor"
close_and_answer level2.lev y
[ "$(sed -n 6p data/levels/9-made-here/level2.lev)" = "#.O........#" ] || fail "the change was not saved: $(cat data/levels/9-made-here/level2.lev)"
"$levelcheck" data/levels/9-made-here || fail "levelcheck found problems after the last save"

# Second run: open level 1, change it, close, answer no: the file stays.
before=$(md5sum <data/levels/9-made-here/level1.lev)
start_editor data/levels/9-made-here/level1.lev
wait_for "opened data/levels/9-made-here/level1.lev"
element 5
cell 4 4
close_and_answer level1.lev n
[ "$(md5sum <data/levels/9-made-here/level1.lev)" = "$before" ] || fail "answering no changed the file"
echo "editor end-to-end: all steps passed"
