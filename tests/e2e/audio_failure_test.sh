#!/usr/bin/env bash
# Without a working audio device the game stops with "Unable to open audio!"
# on standard output and status 1, and says on standard error how to play
# without sound. SDL's disk audio driver pointed at a file that cannot be
# created makes the device fail to open. With audio=off in the extras file
# the same machine runs the game silently: it is still in its menu when
# stopped a few seconds later.
set -euo pipefail
game=$1 src=$2
. "$(dirname "$0")/lib.sh"
dir=$(fresh_data_dir "$src")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/audio.raw \
  timeout 30 "$game" >game.out 2>game.err || status=$?
echo "exit status $status"
echo "stdout: $(cat game.out)"
echo "stderr: $(cat game.err)"
[ "$status" -eq 1 ]
[ "$(cat game.out)" = "Unable to open audio!" ]
grep -q 'audio=off in data/korvadel-extras.cfg' game.err
[ "$(grep -c . game.err)" -eq 1 ]

printf 'audio=off\n' >data/korvadel-extras.cfg
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/audio.raw \
  timeout -s TERM 4 "$game" >game.out 2>game.err || status=$?
echo "with audio=off: exit status $status"
echo "stdout: $(cat game.out)"
echo "stderr: $(cat game.err)"
[ "$status" -eq 124 ]
! grep -q 'Unable to open audio' game.out
[ ! -s game.err ]
[ "$(cat data/korvadel-extras.cfg)" = "audio=off" ]
[ ! -e data/korvadel.cfg ]
