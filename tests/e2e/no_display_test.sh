#!/usr/bin/env bash
# No display to open a window on (DISPLAY unset, or naming no X server): the
# game says so in one line and ends with status 1 instead of sitting in its
# menu unseen. The dummy driver, asked for by name, still runs the game.
set -euo pipefail
game=$1 src=$2
. "$(dirname "$0")/lib.sh"
dir=$(fresh_data_dir "$src")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
line="No display to open the window on (set DISPLAY, or SDL_VIDEODRIVER=dummy to run without one)"
fail() { echo "FAILED: $*"; exit 1; }

# A display number nobody serves: one past the last lock file in /tmp.
unused=99
while [ -e "/tmp/.X$unused-lock" ] || [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done

for how in "unset" ":$unused"; do
  status=0
  if [ "$how" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      timeout 20 "$game" >game.out 2>game.err || status=$?
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$how" SDL_AUDIODRIVER=dummy \
      timeout 20 "$game" >game.out 2>game.err || status=$?
  fi
  [ "$status" -eq 1 ] || fail "DISPLAY $how: status $status (124: it ran on unseen)"
  [ "$(grep -cxF "$line" game.err)" -eq 1 ] || fail "DISPLAY $how: stderr: $(cat game.err)"
  [ ! -s game.out ] || fail "DISPLAY $how: stdout: $(cat game.out)"
done

# Asked for by name, the dummy driver is no missing display: the game
# starts and waits in its menu until it is ended.
status=0
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$game" >game.out 2>game.err || status=$?
[ "$status" -eq 124 ] || fail "dummy driver: status $status: $(cat game.err)"
! grep -qF "$line" game.err || fail "dummy driver: $(cat game.err)"
echo "no display test passed"
