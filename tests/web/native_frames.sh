#!/usr/bin/env bash
# native_frames.sh GAME SHOT DATA OUT: plays the page test's key sequence
# in the native game under a private X server, from a scratch copy of DATA
# (the staged data of the browser build), and saves the frames the page test
# compares: OUT/menu.png at the start and OUT/options.png after Down four
# times and Return, each taken once the window has stopped changing.
set -euo pipefail
game=$(realpath "$1") shot=$(realpath "$2") data=$(realpath "$3") out=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/lib.sh"
mkdir -p "$out"
out=$(realpath "$out")
dir=$(mktemp -d /tmp/korvadel-web-native-XXXXXX)
trap 'e2e_cleanup' EXIT
start_xvfb 1024x768

# steady NAME: saves the window once two looks 0.3 s apart are the same.
steady() {
  local last="" now i
  for i in $(seq 1 60); do
    "$shot" "$WIN" "$dir/look.png"
    now=$(md5sum <"$dir/look.png")
    if [ "$now" = "$last" ]; then cp "$dir/look.png" "$out/$1.png"; return 0; fi
    last=$now
    sleep 0.3
  done
  echo "the native window never stood still for $1" >&2
  return 1
}

keys() { for k in "$@"; do xdotool key --window "$WIN" --delay 150 "$k"; sleep 0.25; done; }

run_game() {
  rm -rf "$dir/play" && mkdir -p "$dir/play" && cp -r "$data" "$dir/play/data"
  (cd "$dir/play" && SDL_AUDIODRIVER=dummy exec "$game") >/dev/null 2>&1 &
  GAME_PID=$!
  WIN=$(wait_window) || { echo "no native window" >&2; return 1; }
  sleep 0.5
}

run_game
steady menu
keys Down Down Down Down Return
steady options
kill -9 "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
