#!/usr/bin/env bash
# A first-to-3 match with STYLE MODERN, the real game under Xvfb: ANN (a
# person, idle) and BOB (a HARD computer seat) play SPEEDRUN on a mappack of
# four short levels. The pause and the help hold the game; BOB wins the
# first three levels, each level's result box is answered with Return, the
# match ends before the fourth level with the podium, every level has its
# times table with BOB's run marked as the computer's (its time the tape's
# ticks of play), and every level's tape replays headless with --check.
# A second run opens the menu on what START kept and dies in a level.
#   e2e_match.sh GAME EVENT_LOG_LIB SHOT REPLAY SOURCE_DIR
set -euo pipefail
game=$1 eventlib=$2 shot=$3 replay=$4 src=$5
artifacts="$src/tests/artifacts/match"
mkdir -p "$artifacts"
dir=$(mktemp -d /tmp/korvadel-match-XXXXXX)
source "$src/tests/e2e/lib.sh"  # start_xvfb, wait_for, count, more_than, tap
EVENTS="$dir/events.log"
XVFB_PID="" GAME_PID="" WIN=""
trap e2e_cleanup EXIT
fail() {
  echo "MATCH FAILED: $*"
  [ -n "$WIN" ] && "$shot" "$WIN" "$artifacts/match-failed.png" 2>/dev/null || true
  tail -n 30 "$dir/game.err" 2>/dev/null || true
  exit 1
}

play_data "$dir" "$src"
cp -r "$src/tests/match/fixtures/matchpack" "$dir/data/levels/"
printf 'style=modern\nmatch_length=first_to_3\ncomputer_p2=hard\n' >"$dir/data/korvadel-extras.cfg"

start_xvfb || fail "Xvfb did not start"
: >"$EVENTS"
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$EVENTS" LD_PRELOAD="$eventlib" \
   exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
GAME_PID=$!
WIN=$(wait_window) || fail "no window appeared"
xdotool windowfocus "$WIN" 2>/dev/null || true
wait_for 30 "the main menu" more_than flip 5 || fail "the main menu did not come up"

# Two players, SPEEDRUN, START.
tap Right
tap Down; tap Down; tap Down
for _ in 1 2 3 4 5; do tap Left; done
tap Right; tap Right
tap Up
tap Return

# P pauses and F1 shows the help, during the opening freeze of level 1:
# while either shows, nothing is drawn (no tick runs); any key goes on.
wait_for 20 "level 1" grep -q '^Level loaded: matchpack/level1.lev' "$dir/game.err" || fail "level 1 did not load"
for key in p F1; do
  tap "$key"
  flips=$(count flip)
  "$shot" "$WIN" "$artifacts/held_$key.png" || fail "no screenshot"
  sleep 1
  [ "$(count flip)" = "$flips" ] || fail "the game ran on while $key held it"
  tap space
  wait_for 10 "play after $key" more_than flip "$flips" || fail "the game did not go on after $key"
done

results() { grep -c '^LEVEL RESULT: winner 1 ' "$dir/game.err" || true; }
results_at_least() { [ "$(results)" -ge "$1" ]; }
for level in 1 2 3; do
  wait_for 60 "level $level's result" results_at_least "$level" || fail "no result box after level $level"
  [ "$level" = 1 ] && { "$shot" "$WIN" "$artifacts/result.png" || fail "no screenshot"; }
  tap Return
done
wait_for 20 "the podium" grep -q '^PODIUM:' "$dir/game.err" || fail "no podium after three wins"
"$shot" "$WIN" "$artifacts/podium.png" || fail "no screenshot"
grep -q '^PODIUM: BOB 3 ANN 0$' "$dir/game.err" || fail "podium: $(grep '^PODIUM:' "$dir/game.err")"
! grep -q '^Level loaded: matchpack/level4.lev' "$dir/game.err" || fail "the match went on after three wins"
tap Return
wait_for 20 "the menu again" grep -q '^Level loaded: matchpack/level1.lev' "$dir/game.err" || true

for level in 1 2 3; do
  times="$dir/data/levels/matchpack/level${level}_2.times"
  [ -f "$times" ] || fail "no times file for level $level"
  [ "$(head -n 1 "$times")" = "korvadel times 1" ] || fail "level $level: $(cat "$times")"
  [ "$(wc -l <"$times")" = 2 ] || fail "level $level: $(cat "$times")"
  tail -n 1 "$times" | grep -Eq '^[1-9][0-9]* 1 BOB$' || fail "level $level: $(cat "$times")"
  out=$(cd "$dir" && "$replay" --check --json "data/levels/matchpack/level${level}_2_1.tape" 2>&1) || fail "level $level: korvadel-replay --check: $out"
  echo "$out" | grep -q '"end":"exit"' || fail "level $level's tape does not end at the exit: $out"
  echo "$out" | grep -q '"ok":true' || fail "level $level's tape did not replay as recorded: $out"
  # The time is the tape's ticks after the 30 of the opening freeze.
  tape_ticks=$(echo "$out" | sed -n 's/.*"ticks":\([0-9]*\).*/\1/p')
  [ "$(tail -n 1 "$times" | cut -d' ' -f1)" = "$((tape_ticks - 30))" ] || fail "level $level: $(cat "$times") after a tape of $tape_ticks ticks"
  echo "level $level: $(tail -n 1 "$times"); tape $out"
done
kill -9 "$GAME_PID" 2>/dev/null || true
GAME_PID=""

# START kept the menu's choices; the next run opens on them: from two
# players, matchpack and SPEEDRUN, Left once on each row gives one player,
# deathpack and COOP (from the defaults it would give four players and
# RACE). Its one level drops a boulder on the entry: after the moment of
# the death the result box names nobody, and the tape replays to the death.
cfg="$dir/data/korvadel-extras.cfg"
for line in menu_players=2 menu_mappack=matchpack menu_mode=speedrun; do
  grep -qx "$line" "$cfg" || fail "START did not keep $line: $(cat "$cfg")"
done
cp -r "$src/tests/match/fixtures/deathpack" "$dir/data/levels/"
: >"$dir/game.err"
: >"$EVENTS"
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$EVENTS" LD_PRELOAD="$eventlib" \
   exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
GAME_PID=$!
wait_for 30 "the main menu again" more_than flip 5 || fail "the main menu did not come up again"
WIN=$(wait_window) || fail "no window appeared"
xdotool windowfocus "$WIN" 2>/dev/null || true
tap Left
tap Down; tap Left
tap Down; tap Down; tap Left
tap Up
tap Return
wait_for 20 "the death level" grep -q '^Level loaded: deathpack/level1.lev' "$dir/game.err" || fail "deathpack was not chosen"
wait_for 30 "the death" grep -q '^LEVEL RESULT: winner -1 ' "$dir/game.err" || fail "no result box after the death"
"$shot" "$WIN" "$artifacts/death.png" || fail "no screenshot"
out=$(cd "$dir" && "$replay" --check --json data/last.tape 2>&1) || fail "the death's tape: korvadel-replay --check: $out"
echo "$out" | grep -q '"end":"dead"' || fail "the tape does not end in the death: $out"
echo "$out" | grep -q '"mode":"COOP","players":1' || fail "the menu did not open on what START kept: $out"
echo "$out" | grep -q '"ok":true' || fail "the death's tape did not replay as recorded: $out"
echo "death: tape $out"
kill -9 "$GAME_PID" 2>/dev/null || true
GAME_PID=""
echo "MATCH OK"
