#!/usr/bin/env bash
# One person and three computer players in VERSUS, the real game under Xvfb:
# the person's keys choose the game in the menu, then the three HARD seats
# play the first level of the first mappack to its end; the level's tape
# replays headless to the same end.
#   e2e_versus.sh GAME EVENT_LOG_LIB SHOT REPLAY SOURCE_DIR
set -euo pipefail
game=$1 eventlib=$2 shot=$3 replay=$4 src=$5
artifacts="$src/tests/artifacts/computer"
mkdir -p "$artifacts"
dir=$(mktemp -d /tmp/korvadel-computer-XXXXXX)
source "$src/tests/e2e/lib.sh"  # start_xvfb, wait_for, count, more_than, tap
EVENTS="$dir/events.log"
XVFB_PID="" GAME_PID="" WIN=""
trap e2e_cleanup EXIT
fail() {
  echo "COMPUTER VERSUS FAILED: $*"
  [ -n "$WIN" ] && "$shot" "$WIN" "$artifacts/versus-failed.png" 2>/dev/null || true
  tail -n 30 "$dir/game.err" 2>/dev/null || true
  exit 1
}

play_data "$dir" "$src"
mkdir -p "$dir/data/levels/1-first-steps"
cp "$src/data/levels/1-first-steps/level1.lev" "$dir/data/levels/1-first-steps/"
printf 'computer_p2=hard\ncomputer_p3=hard\ncomputer_p4=hard\n' >"$dir/data/korvadel-extras.cfg"

start_xvfb || fail "Xvfb did not start"

: >"$dir/events.log"
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$dir/events.log" LD_PRELOAD="$eventlib" \
   exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
GAME_PID=$!
WIN=$(wait_window) || fail "no window appeared"
xdotool windowfocus "$WIN" 2>/dev/null || true
wait_for 30 "the main menu" more_than flip 5 || fail "the main menu did not come up"

# Four players, VERSUS, START.
tap Right; tap Right; tap Right
tap Down; tap Down; tap Down
for _ in 1 2 3 4 5; do tap Left; done
tap Up
tap Return
wait_for 20 "the level" grep -q '^Level loaded: ' "$dir/game.err" || fail "the level did not load"
# A look at the game while the computers play: past the freeze (60 frames).
start=$(count flip)
wait_for 60 "play" more_than flip $((start + 80)) || fail "the game did not run"
"$shot" "$WIN" "$artifacts/versus.png" || fail "no screenshot"
# A computer player leaves through the exit: the mappack (one level) ends.
wait_for 150 "the end score" grep -q '^ENDSCORE:' "$dir/game.err" || fail "nobody finished the level"
out=$(cd "$dir" && "$replay" --check --json data/last.tape 2>&1) || fail "korvadel-replay --check: $out"
echo "$out" | grep -q '"end":"exit"' || fail "the tape does not end at the exit: $out"
echo "$out" | grep -q '"ok":true' || fail "the tape did not replay as recorded: $out"
echo "tape: $out"
kill -9 "$GAME_PID" 2>/dev/null || true
GAME_PID=""
echo "COMPUTER VERSUS OK"
