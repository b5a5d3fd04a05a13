#!/usr/bin/env bash
# The X server goes away under a running game (a crash, a log-out): the game
# ends within moments with one line saying why and a status other than 0,
# instead of hanging on the dead connection.
set -euo pipefail
game=$1 src=$2
. "$(dirname "$0")/lib.sh"
dir=$(fresh_data_dir "$src")
pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb
cd "$dir"
SDL_AUDIODRIVER=dummy "$game" >game.out 2>game.err &
pid=$!
wait_window >/dev/null || { echo "no window appeared"; cat game.err; exit 1; }
sleep 1
kill -0 $pid 2>/dev/null || { echo "the game ended on its own:"; cat game.out game.err; exit 1; }

kill -9 "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
start=$(date +%s%N)
# Ten seconds at most: a game that hangs on the dead display never ends.
for _ in $(seq 1 200); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
took=$(( ($(date +%s%N) - start) / 1000000 ))
if kill -0 $pid 2>/dev/null; then
  echo "the game still runs ${took} ms after its display went away"
  ps -o pid,stat,pcpu,cmd -p $pid || true
  cat game.err
  exit 1
fi
status=0
wait $pid || status=$?
pid=""
echo "ended ${took} ms after the display went away, exit status $status"
echo "stderr:"; cat game.err
[ "$status" -ne 0 ] && [ "$status" -lt 128 ]
[ "$(cat game.err)" = "Lost the connection to the X display; the game ends." ]
