#!/usr/bin/env bash
# Without a working audio device the game stops with "Unable to open audio!"
# on standard output and status 1. SDL's disk audio driver pointed at a file
# that cannot be created makes the device fail to open.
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
[ "$status" -eq 1 ]
[ "$(cat game.out)" = "Unable to open audio!" ]
