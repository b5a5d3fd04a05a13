#!/usr/bin/env bash
# The menus at the pixel scale in the real game under Xvfb:
#   menu_scale_e2e.sh GAME EVENT_LOG_LIB SHOT SOURCE_DIR
# A 1280 x 960 window on a 1920 x 1080 desktop. The main menu comes up at
# 1x; PIXEL SCALE on the DISPLAY screen of the extras redraws the screen at
# once at 2x (every pixel a 2 x 2 square), 3X stays at 2x (the window holds
# no more), Alt+Return gives the desktop's 1920 x 1080 at 2x and back, 1X
# draws at 1x again; with 2X saved the main menu is at 2x, a game starts,
# Escape and Return leave it, and the main menu is at 2x again.
# Pictures: tests/artifacts/menuscale/.
set -euo pipefail
game=$1 eventlib=$2 shot=$3 src=$4
artifacts="$src/tests/artifacts/menuscale"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png
blocks="$(dirname "$0")/png_blocks.py"

dir=$(mktemp -d /tmp/korvadel-menuscale-XXXXXX)
source "$src/tests/e2e/lib.sh"  # play_data, start_xvfb, find_window, wait_for, count, tap
EVENTS="$dir/events.log"
XVFB_PID="" GAME_PID="" WIN=""
trap e2e_cleanup EXIT
fail() {
  echo "MENU SCALE E2E FAILED: $*"
  [ -n "$WIN" ] && "$shot" "$WIN" "$artifacts/failed.png" 2>/dev/null || true
  tail -n 20 "$dir/game.err" 2>/dev/null || true
  if [ -n "$GAME_PID" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
    status=0; wait "$GAME_PID" || status=$?; GAME_PID=""; echo "the game has ended with status $status"
  fi
  exit 1
}

play_data "$dir" "$src"
sed -i 's/^screen_width=.*/screen_width=1280/; s/^screen_height=.*/screen_height=960/' "$dir/data/korvadel.cfg"
cp -r "$src/tests/smooth/fixtures/smooth" "$dir/data/levels/smooth"

start_xvfb 1920x1080 || fail "Xvfb did not start"

: >"$EVENTS"
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_EVENT_LOG="$EVENTS" LD_PRELOAD="$eventlib" \
   exec "$game" >"$dir/game.out" 2>"$dir/game.err") &
GAME_PID=$!

is_size() { find_window; [ "$(window_size)" = "$1" ]; }
# 1 when the log holds a picture after its first N key presses.
flip_after() { awk -v n="$1" '/^down /{d++} /^flip$/{if (d > n) f=1} END{exit !f}' "$EVENTS"; }
# A key (or a chord such as alt+Return) for a sub-menu, held until the game
# has taken it, then the picture it draws for it. A window just made again
# may not have the keyboard yet: a press nobody took is pressed again.
press() {
  local keys downs ups
  keys=$(($(tr -cd + <<<"$1" | wc -c) + 1))
  for _ in 1 2 3; do
    downs=$(count down); ups=$(count up)
    xdotool keydown "$1"
    if wait_for 3 "key $1 down" more_than down $((downs + keys - 1)); then
      xdotool keyup "$1"
      wait_for 10 "key $1 up" more_than up $((ups + keys - 1)) || fail "the game did not take the release of $1"
      wait_for 10 "a picture after $1" flip_after $((downs + keys - 1)) || fail "no picture after $1"
      return 0
    fi
    xdotool keyup "$1"
  done
  fail "the game did not take the key $1"
}
# Two whole passes of the main menu after its last key.
passes() {
  local flips; flips=$(count flip)
  wait_for 10 "two passes" more_than flip $((flips + 2)) || fail "the main menu stopped drawing"
}
# shot NAME SCALE SIZE: the window is SIZE and drawn at SCALE (every pixel an
# s x s square; at 1 the squares of 2 are not all one colour).
shot() {
  local name=$1 scale=$2 want=$3 file="$artifacts/$1.png" w h share lit
  [ "$(window_size)" = "$want" ] || fail "$name: the window is $(window_size), not $want"
  # Without a window manager the full-screen window keeps the window's
  # place and reaches past the screen, where X cannot read it.
  xdotool windowmove --sync "$WIN" 0 0 2>/dev/null || xdotool windowmove "$WIN" 0 0
  "$shot" "$WIN" "$file" || fail "$name: no picture"
  read -r w h share lit < <(python3 "$blocks" "$file" "$((scale > 1 ? scale : 2))")
  [ "${w}x${h}" = "$want" ] || fail "$name: a picture of ${w}x${h}"
  awk -v l="$lit" 'BEGIN { exit !(l > 0.2) }' || fail "$name: nearly black ($lit lit)"
  if [ "$scale" -gt 1 ]; then
    awk -v s="$share" 'BEGIN { exit !(s >= 0.999) }' || fail "$name: only $share of the ${scale}x squares are one colour"
  else
    awk -v s="$share" 'BEGIN { exit !(s < 0.9) }' || fail "$name: drawn in squares ($share), not at 1x"
  fi
  echo "$name: ${w}x${h}, ${scale}x squares one colour: $share"
}

find_window
wait_for 30 "the main menu" more_than flip 5 || fail "the main menu did not come up"
passes
shot main_1x 1 1280x960

# OPTIONS (row 4), EXTRAS (Up from PLAYER), DISPLAY (row 4), PIXEL SCALE (row 2).
for _ in 1 2 3 4; do tap Down; done
tap Return                                     # the options wait for a key once drawn
press Up; press Return
press Down; press Down; press Down; press Return   # past STYLE and MATCH
press Down
shot display_1x 1 1280x960
press Right                                    # 2X
shot display_2x 2 1280x960
press Right                                    # 3X: the window holds 2x
shot display_3x_at_2x 2 1280x960

# Alt+Return: the desktop's 1920 x 1080 (still 2x: 3x would need 1440 rows).
press alt+Return
wait_for 10 "full screen" is_size 1920x1080 || fail "full screen is $(window_size), not the desktop's 1920x1080"
# Drawn again once the new window has settled (X may drop the picture
# drawn while it is being made).
press Up; press Down
shot display_full 2 1920x1080
press alt+Return
wait_for 10 "the window" is_size 1280x960 || fail "back from full screen the window is $(window_size)"
press Up; press Down
shot display_window 2 1280x960

press Left; press Left                         # 1X
shot display_back_1x 1 1280x960
press Right                                    # 2X, saved
press Down; press Down; press Return           # SAVE
grep -q '^pixel_scale=2x$' "$dir/data/korvadel-extras.cfg" || fail "SAVE did not keep pixel_scale=2x"
press Escape; press Escape; press Escape       # back to the main menu
passes
shot main_2x 2 1280x960

# START with one player in SPEEDRUN, then Escape and Return: the menu again.
start_speedrun_alone
frames=$(count flip)
wait_for 30 "play" more_than flip $((frames + 20)) || fail "the level is not drawn"
"$shot" "$WIN" "$artifacts/play_2x.png" || true
xdotool key Escape
sleep 0.5                                      # the question is up
frames=$(count flip)
xdotool key Return
wait_for 20 "the main menu again" more_than flip $((frames + 10)) || fail "no main menu after the game"
passes
shot main_2x_after_game 2 1280x960
kill -0 "$GAME_PID" || fail "the game ended"
echo "menu scale e2e passed"
