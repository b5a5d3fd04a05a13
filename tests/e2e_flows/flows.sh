#!/usr/bin/env bash
# The game played as a user would, under Xvfb with xdotool, on the real binary
# and a fresh data directory holding only the fixture mappack of the flow.
#   flows.sh FLOW GAME EVENT_LOG_LIB SHOT WMCLOSE SOURCE_DIR [REPLAY]
# Flows: speedrun, versus_boulder, level_keys, options_name, window_close,
# tapes (needs REPLAY, the headless replayer).
# The last screen of each flow is saved as tests/artifacts/e2e_flows/FLOW.png.
set -euo pipefail
flow=$1 game=$2 eventlib=$3 shot=$4 wmclose=$5 src=$6 replay=${7:-}
artifacts="$src/tests/artifacts/e2e_flows"
mkdir -p "$artifacts"
rm -f "$artifacts/$flow.png" "$artifacts/$flow-failed.png"

dir=$(mktemp -d /tmp/korvadel-flow-XXXXXX)
# start_xvfb, wait_for, count, more_than and tap.
source "$src/tests/e2e/lib.sh"
EVENTS="$dir/events.log"
XVFB_PID=""
GAME_PID=""
trap e2e_cleanup EXIT

fail() {
  echo "FLOW $flow FAILED: $*"
  [ -n "${WIN:-}" ] && "$shot" "$WIN" "$artifacts/$flow-failed.png" 2>/dev/null || true
  echo "--- standard output (last lines)"; tail -n 40 "$dir/game.out" 2>/dev/null || true
  echo "--- standard error (last lines)"; tail -n 40 "$dir/game.err" 2>/dev/null || true
  exit 1
}

# --- the data directory -----------------------------------------------------
# pack: the fixture mappack; the settings name the players and turn debug on.
make_data() {
  local pack=$1
  play_data "$dir" "$src"
  cp -r "$(dirname "$0")/fixtures/$pack" "$dir/data/levels/$pack"
}

# --- X server and game ------------------------------------------------------
start_game() {
  : >"$dir/events.log"
  (cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$dir/events.log" LD_PRELOAD="$eventlib" \
     exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
  GAME_PID=$!
  WIN=""
  for _ in $(seq 1 150); do
    WIN=$(xdotool search --name '^Korvadel$' 2>/dev/null | head -n 1 || true)
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at start-up"
    sleep 0.2
  done
  [ -n "$WIN" ] || fail "no window appeared"
  xdotool windowfocus "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 5 5 2>/dev/null || true
  # The main menu is up once it shows frame after frame (it polls the
  # keyboard once per frame).
  wait_for 30 "the main menu" more_than flip 5 || fail "the main menu did not come up"
}

# hold KEY SECONDS: the key held down for a while (walking).
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.2
}

# type KEY: one press and release for screens that read key presses.
press() { xdotool key "$1"; sleep 0.25; }

levels_loaded() { grep -c '^Level loaded: ' "$dir/game.err" || true; }
wait_level_loads() {  # N: until N level loads have been reported
  wait_for 20 "level load $1" eval '[ "$(levels_loaded)" -ge '"$1"' ]' || fail "level load $1 never came"
}

# The start-of-level freeze: 60 frames from the level load. Counted in shown
# frames, not in seconds, so a slow machine waits as long as it needs.
wait_freeze() {
  local frames
  frames=$(count flip)
  wait_for 60 "the end of the freeze" more_than flip $((frames + 64)) || fail "the level did not get past its freeze"
}

screenshot() { "$shot" "$WIN" "$artifacts/$flow.png" || fail "no screenshot"; }

# Main menu: the row of a fresh menu is the player row (0). Mode row is 3.
menu_choose() {  # PLAYERS MODE_ID: sets both, then starts the game
  local players=$1 mode=$2 i
  for ((i = 1; i < players; i++)); do tap Right; done
  tap Down; tap Down; tap Down
  for i in 1 2 3 4 5; do tap Left; done       # mode 0, VERSUS (no wrap)
  for ((i = 0; i < mode; i++)); do tap Right; done
  tap Up                                       # START
  screenshot
  tap Return
}

his_record() {  # FILE INDEX: "name score" of a record of a highscore file
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
i = int(sys.argv[2])
r = data[i * 68:(i + 1) * 68]
print(r[:64].split(b'\0')[0].decode('latin-1'), struct.unpack('<i', r[64:68])[0])
PY
}

# check_his FILE NAME SCORE: 1088 bytes, record 0 is NAME/SCORE, the other
# fifteen are empty ("-", -1) with nothing but zeros after each name.
check_his() {
  local f="$dir/data/levels/$1"
  [ -f "$f" ] || fail "$1 was not written"
  [ "$(stat -c %s "$f")" -eq 1088 ] || fail "$1 holds $(stat -c %s "$f") bytes, not 1088"
  [ "$(his_record "$f" 0)" = "$2 $3" ] || fail "$1 record 0 is '$(his_record "$f" 0)', not '$2 $3'"
  python3 - "$f" <<'PY' || fail "$1 is not 15 empty records after the first"
import struct, sys
data = open(sys.argv[1], 'rb').read()
for i in range(1, 16):
    r = data[i * 68:(i + 1) * 68]
    assert r[:64] == b'-' + b'\0' * 63, i
    assert struct.unpack('<i', r[64:68])[0] == -1, i
PY
}

# check_tape FILE REASON SCORE: the tape (data-relative) replays headless,
# checkpoint by checkpoint, to the end the game recorded: the reason, player
# 1's score and the end checksum.
check_tape() {
  local f="$dir/data/$1" out
  wait_for 10 "tape $1" test -s "$f" || fail "$1 was not written"
  out=$(cd "$dir" && "$replay" --check --json "data/$1" 2>&1) || fail "korvadel-replay --check $1: $out"
  echo "$out" | grep -q "\"end\":\"$2\"" || fail "$1 ends otherwise than $2: $out"
  echo "$out" | grep -q "\"scores\":\[$3\]" || fail "$1 does not score $3: $out"
  echo "$out" | grep -q '"ok":true' || fail "$1 did not replay as recorded: $out"
  echo "tape $1: $out"
}

close_and_expect_0() {  # closes the window; the game ends with status 0
  "$wmclose" "$WIN"
  for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end after the window was closed"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status, not 0"
}

# --- the flows ----------------------------------------------------------------
case "$flow" in
speedrun)
  # One player, SPEEDRUN, two levels: walk onto the diamond and into the exit,
  # then into the exit of level 2. Both level tables, the mappack table and
  # the end-score screen.
  make_data twolevels; start_xvfb || fail "Xvfb did not start"; start_game
  menu_choose 1 2
  wait_level_loads 1
  wait_freeze
  hold Right 1.2
  wait_level_loads 2
  wait_freeze
  hold Right 1.2
  wait_for 20 "end score" grep -q '^ENDSCORE:' "$dir/game.err" || fail "no end-score screen"
  sleep 0.5
  screenshot
  grep -q '^1 ANN 2$' "$dir/game.err" || fail "the end score does not list ANN with 2"
  [ "$(grep -c '^Player0 got diamond' "$dir/game.err")" -eq 1 ] || fail "the diamond of level 1 was not collected once"
  check_his twolevels/level1_2.his ANN 1
  check_his twolevels/level2_2.his ANN 0
  check_his twolevels/highscore2.his ANN 2
  sleep 3
  press Return
  close_and_expect_0
  ;;
versus_boulder)
  # Two players, VERSUS: each digs up under its boulder and steps back down;
  # the falling boulders kill both and the level starts again.
  make_data boulders; start_xvfb || fail "Xvfb did not start"; start_game
  menu_choose 2 0
  wait_level_loads 1
  wait_freeze
  xdotool keydown Up w; sleep 0.8; xdotool keyup Up w; sleep 0.3
  xdotool keydown Down s; sleep 0.8; xdotool keyup Down s
  wait_level_loads 2
  sleep 0.3
  screenshot
  [ "$(grep -c '^Level loaded: boulders/level1.lev' "$dir/game.err")" -eq 2 ] || fail "level 1 was not loaded again"
  # Both died where they stood back under their boulders (row 3).
  grep -Eq '^Player0  died at [1357]x3$' "$dir/game.err" || fail "player 1 was not killed under a boulder"
  grep -Eq '^Player1  died at [1357]x3$' "$dir/game.err" || fail "player 2 was not killed under a boulder"
  close_and_expect_0
  ;;
level_keys)
  # F10 skips to level 2, F9 goes back to level 1, F11 restarts it.
  make_data twolevels; start_xvfb || fail "Xvfb did not start"; start_game
  menu_choose 1 4
  wait_level_loads 1
  sleep 1
  press F10; wait_level_loads 2
  press F9; wait_level_loads 3
  press F10; wait_level_loads 4
  press F11; wait_level_loads 5
  sleep 0.5
  screenshot
  got=$(grep '^Level loaded: ' "$dir/game.err" | sed 's/^Level loaded: //' | tr '\n' ' ')
  want="twolevels/level1.lev twolevels/level2.lev twolevels/level1.lev twolevels/level2.lev twolevels/level2.lev "
  [ "$got" = "$want" ] || fail "levels loaded: '$got', not '$want'"
  close_and_expect_0
  ;;
options_name)
  # OPTIONS, PLAYER, PLAYER 1, NAME: type ZOE, Return; back; SAVE OPTIONS.
  make_data twolevels; start_xvfb || fail "Xvfb did not start"; start_game
  for _ in 1 2 3 4; do tap Down; done         # OPTIONS
  tap Return
  sleep 0.5
  press Return                                 # PLAYER
  press Return                                 # PLAYER 1
  press Down; press Down                       # NAME
  press z; press o; press e; press Return
  press Return                                 # BACK (the selection moved there)
  press Up                                     # player choice: row 5, BACK
  press Return
  press Down; press Down; press Down           # SAVE OPTIONS
  press Return
  sleep 0.5
  screenshot
  want=$'name_player1=ZOE\nname_player2=BOB\nname_player3=CY\nname_player4=DEE\nscreen_width=640\nscreen_height=480\nfullscreen=0\nsound_volume=0\nmusic_volume=0'
  [ "$(cat "$dir/data/korvadel.cfg")" = "$want" ] || fail "korvadel.cfg holds: $(cat "$dir/data/korvadel.cfg")"
  [ "$(wc -l <"$dir/data/korvadel.cfg")" -eq 9 ] || fail "korvadel.cfg is not nine lines"
  [ "$(tail -c 1 "$dir/data/korvadel.cfg" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line has no newline"
  close_and_expect_0
  ;;
tapes)
  # The tape of every level that ends replays headless to the same end: the
  # level left through its exit (also kept beside its highscore table), the
  # level started over with F11, the level left for the menu.
  make_data twolevels; start_xvfb || fail "Xvfb did not start"; start_game
  menu_choose 1 2
  wait_level_loads 1
  wait_freeze
  hold Right 1.2
  wait_level_loads 2
  check_tape last.tape exit 1
  check_tape levels/twolevels/level1_2_1.tape exit 1
  cp "$dir/data/last.tape" "$dir/exit.tape"
  wait_freeze
  hold Left 0.6
  press F11; wait_level_loads 3
  check_tape last.tape F11 0
  wait_freeze
  press Escape; press Return
  wait_for 20 "the main menu" eval '[ "$(levels_loaded)" -eq 3 ] && more_than flip "$(count flip)"' || true
  sleep 0.5
  check_tape last.tape menu 0
  # The highscore browser marks the run of level 1 in SPEEDRUN and plays
  # its tape in the game's own display.
  loads=$(levels_loaded)
  for _ in 1 2 3 4 5; do tap Down; done        # HIGHSCORE
  tap Return
  sleep 0.5
  tap Down; tap Right; tap Right               # GAMEMODE: SPEEDRUN
  # The browser has made the tables it shows by now; from here on nothing
  # may be written.
  sleep 0.5
  touch "$dir/exit.tape"; sleep 1.1
  press space
  wait_level_loads $((loads + 1))
  sleep 1.5
  screenshot
  sleep 4
  [ "$(levels_loaded)" -eq $((loads + 1)) ] || fail "watching the tape loaded more than its level"
  press Escape
  watched=$(cd "$dir/data" && find . -type f -newer "$dir/exit.tape" | sort)
  [ -z "$watched" ] || fail "watching the tape wrote files: $watched"
  # Replaying writes nothing: no tape and no highscore file changes.
  before=$(cd "$dir/data" && find . -type f -newer "$dir/exit.tape" | sort)
  (cd "$dir" && "$replay" --check exit.tape >/dev/null) || fail "the kept exit tape no longer replays"
  after=$(cd "$dir/data" && find . -type f -newer "$dir/exit.tape" | sort)
  [ "$before" = "$after" ] || fail "replaying wrote files: $after"
  close_and_expect_0
  ;;
window_close)
  # The window closed in the middle of a level: exit status 0.
  make_data twolevels; start_xvfb || fail "Xvfb did not start"; start_game
  menu_choose 1 4
  wait_level_loads 1
  sleep 4
  screenshot
  close_and_expect_0
  ;;
*)
  echo "unknown flow $flow"; exit 2
  ;;
esac
echo "flow $flow passed"
