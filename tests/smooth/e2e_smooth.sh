#!/usr/bin/env bash
# Smooth motion, the pixel scale and Alt+Return in the real game under Xvfb:
#   e2e_smooth.sh GAME EVENT_LOG_LIB SHOT REPLAY SOURCE_DIR
# The scale is set to 2X from the DISPLAY screen of the extras, Alt+Return
# switches full screen on (the desktop's size) and off (the window's size
# again) in a menu and in play, a level is played with smooth motion on,
# the frames per second are counted, frames are saved in the middle of ticks,
# and the level's tape replays headless to the checksums it recorded.
# Pictures: tests/artifacts/smooth/.
set -euo pipefail
game=$1 eventlib=$2 shot=$3 replay=$4 src=$5
artifacts="$src/tests/artifacts/smooth"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

dir=$(mktemp -d /tmp/korvadel-smooth-XXXXXX)
source "$src/tests/e2e/lib.sh"  # start_xvfb, find_window, wait_for, count, tap
EVENTS="$dir/events.log"
XVFB_PID="" GAME_PID="" WIN=""
trap e2e_cleanup EXIT
fail() {
  echo "SMOOTH E2E FAILED: $*"
  [ -n "$WIN" ] && "$shot" "$WIN" "$artifacts/failed.png" 2>/dev/null || true
  grep -v "Name: -" "$dir/game.err" | tail -n 40 2>/dev/null || true; tail -n 5 "$dir/game.out" 2>/dev/null || true; if ! kill -0 "$GAME_PID" 2>/dev/null; then status=0; wait "$GAME_PID" || status=$?; GAME_PID=""; echo "the game has ended with status $status"; fi
  exit 1
}

play_data "$dir" "$src"
cp -r "$(dirname "$0")/fixtures/smooth" "$dir/data/levels/smooth"
printf 'smooth_motion=on\n' >"$dir/data/korvadel-extras.cfg"

start_xvfb 1280x960 || fail "Xvfb did not start"

: >"$dir/events.log"
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$dir/events.log" LD_PRELOAD="$eventlib" \
   exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
GAME_PID=$!

press() { xdotool key "$1"; sleep 0.3; }

find_window
wait_for 30 "the main menu" more_than flip 5 || fail "the main menu did not come up"

# Main menu, OPTIONS (row 4), then EXTRAS (Up from PLAYER), DISPLAY (row 4),
# PIXEL SCALE (row 2) one to the right.
for _ in 1 2 3 4; do tap Down; done
tap Return; sleep 0.5
press Up; press Return
press Down; press Down; press Down; press Return   # past STYLE and MATCH
press Down; press Right
"$shot" "$WIN" "$artifacts/display_screen.png" || fail "no picture of the DISPLAY screen"

# Alt+Return in a menu: the desktop's size, then the window's again.
press alt+Return; sleep 0.5; find_window
[ "$(window_size)" = "1280x960" ] || fail "full screen is $(window_size), not the desktop's 1280x960"
"$shot" "$WIN" "$artifacts/display_screen_full.png" || true
press alt+Return; sleep 0.5; find_window
[ "$(window_size)" = "640x480" ] || fail "back from full screen the window is $(window_size), not 640x480"
press Down; press Down; press Return          # SAVE
grep -q '^pixel_scale=2x$' "$dir/data/korvadel-extras.cfg" || fail "SAVE did not keep pixel_scale=2x"
press Escape; press Escape; press Escape      # back to the main menu
sleep 0.5

# START with one player in SPEEDRUN (the menu's rows: players, ..., mode 3).
start_speedrun_alone
frames=$(count flip)
wait_for 60 "the end of the freeze" more_than flip $((frames + 200)) || fail "the level did not get past its freeze"

# Two seconds of play with smooth motion on: more frames than the two of
# each tick that the game draws without it (the rate itself is measured by
# the benchmarks, not here).
f0=$(count flip); sleep 2; f1=$(count flip)
fps=$(( (f1 - f0) / 2 ))
echo "smooth motion under Xvfb at 2x: $fps frames a second"
[ "$fps" -gt 20 ] || fail "only $fps frames a second: no more than two a tick"

# Walk right towards the exit, saving frames as it goes; Alt+Return in play.
xdotool keydown Right
for i in 1 2 3 4 5 6; do "$shot" "$WIN" "$artifacts/walk$i.png" || true; sleep 0.037; done
xdotool keyup Right
press alt+Return; sleep 0.6; find_window
[ "$(window_size)" = "1280x960" ] || fail "full screen in play is $(window_size)"
"$shot" "$WIN" "$artifacts/play_full.png" || true
press alt+Return; sleep 0.6; find_window
[ "$(window_size)" = "640x480" ] || fail "back from full screen in play the window is $(window_size)"
xdotool keydown Right; sleep 3; xdotool keyup Right
wait_for 20 "the end score" grep -q '^ENDSCORE:' "$dir/game.err" || fail "the exit was not reached"

out=$(cd "$dir" && "$replay" --check --json data/last.tape 2>&1) || fail "korvadel-replay --check: $out"
echo "$out" | grep -q '"ok":true' || fail "the tape recorded with smooth motion did not replay: $out"
echo "$out" | grep -q '"end":"exit"' || fail "the tape does not end at the exit: $out"
echo "tape: $out"
kill "$GAME_PID"; GAME_PID=""
echo "smooth e2e passed"
