#!/usr/bin/env bash
# The real game under Xvfb with a fresh data directory: its window appears,
# a window manager's close request ends it with status 0.
set -euo pipefail
game=$1 wmclose=$2 src=$3
. "$(dirname "$0")/lib.sh"
dir=$(fresh_data_dir "$src")
trap 'stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb
cd "$dir"
SDL_AUDIODRIVER=dummy "$game" >game.out 2>game.err &
pid=$!
win=$(wait_window) || { echo "no window appeared"; cat game.err; kill $pid; exit 1; }
sleep 1
if ! kill -0 $pid 2>/dev/null; then
  echo "the game ended on its own:"; cat game.out game.err; exit 1
fi
"$wmclose" "$win"
status=0
for _ in $(seq 1 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "the game did not end after the close request"; kill -9 $pid; exit 1
fi
wait $pid || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
