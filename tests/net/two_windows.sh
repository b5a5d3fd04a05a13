# The two-window harness of the network's end-to-end runs (sourced): two real
# game windows, each on an Xvfb display of its own, their keys sent with
# xdotool and taken through the event log, pictures with korvadel-shot.
# The caller sets game, shot, replay and eventlib (its arguments) and
#   two_windows_name       the name its failure line starts with
#   two_windows_artifacts  the folder below tests/artifacts for its pictures
#   two_windows_pack       the fixture mappack below the source tree
#   two_windows_extras     extra lines of korvadel-extras.cfg ("" for none)
# then calls machine NAME for each machine and drives them with key, hold,
# both, wait_line, loads, shot_of and to_network_screen.
# A port nobody holds right now (other test runs may share the machine).
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
src=$(cd "$(dirname "$0")/../.." && pwd)
artifacts="$src/tests/artifacts/$two_windows_artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/korvadel-twowin-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$two_windows_name FAILED: $*"
  for m in ANN BOB; do
    [ -n "${WIN[$m]:-}" ] && DISPLAY=${DISP[$m]} "$shot" "${WIN[$m]}" "$artifacts/failed_$m.png" 2>/dev/null || true
    echo "--- $m standard error"; tail -n 30 "$work/$m/game.err" 2>/dev/null || true
  done
  exit 1
}

declare -A DISP WIN GPID

machine() {  # NAME: data directory, settings, display, game
  local m=$1 d="$work/$1" fifo num
  mkdir -p "$d/data/levels" "$d/data/music"
  cp -r "$src/data/gfx" "$src/data/sounds" "$d/data/"
  cp -r "$src/$two_windows_pack" "$d/data/levels/"
  printf 'name_player1=%s\nname_player2=P2\nname_player3=P3\nname_player4=P4\nscreen_width=640\nscreen_height=480\nfullscreen=0\nsound_volume=0\nmusic_volume=0\ndebug=1\n' \
    "$m" >"$d/data/korvadel.cfg"
  printf 'audio=off\n%snet_port=%s\nnet_address=127.0.0.1\n' "$two_windows_extras" "$port" >"$d/data/korvadel-extras.cfg"
  fifo="$d/xvfb.fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 20 num <"$fifo" || fail "Xvfb did not start"
  DISP[$m]=":$num"
  : >"$d/events.log"
  (cd "$d" && DISPLAY=":$num" KORVADEL_EVENT_LOG="$d/events.log" LD_PRELOAD="$eventlib" \
     exec "$game" >"$d/game.out" 2>"$d/game.err") &
  GPID[$m]=$!
  pids+=($!)
  for _ in $(seq 1 150); do
    WIN[$m]=$(DISPLAY=":$num" xdotool search --name '^Korvadel$' 2>/dev/null | head -n 1 || true)
    [ -n "${WIN[$m]}" ] && break
    sleep 0.2
  done
  [ -n "${WIN[$m]}" ] || fail "no window for $m"
  DISPLAY=":$num" xdotool windowfocus "${WIN[$m]}" 2>/dev/null || true
}

count() { grep -c "^$2\( \|$\)" "$work/$1/events.log" 2>/dev/null || true; }

until_more() {  # NAME WHAT COUNT: until the game's event log has more of WHAT
  local end=$((SECONDS + 20))
  while [ "$(count "$1" "$2")" -le "$3" ]; do
    [ $SECONDS -ge $end ] && fail "$1 did not take its $2"
    sleep 0.02
  done
}

key() {  # NAME KEY...: each pressed until the game took it, then released
  local m=$1 downs ups; shift
  for k in "$@"; do
    downs=$(count "$m" down); ups=$(count "$m" up)
    DISPLAY=${DISP[$m]} xdotool keydown "$k"
    until_more "$m" down "$downs"
    DISPLAY=${DISP[$m]} xdotool keyup "$k"
    until_more "$m" up "$ups"
    sleep 0.15
  done
}

hold() {  # NAME KEY SECONDS
  DISPLAY=${DISP[$1]} xdotool keydown "$2"
  sleep "$3"
  DISPLAY=${DISP[$1]} xdotool keyup "$2"
}

both() {  # KEY SECONDS: held on both machines at once
  local h
  hold ANN "$1" "$2" &
  h=$!
  hold BOB "$1" "$2"
  wait "$h"
}

shot_of() { DISPLAY=${DISP[$1]} "$shot" "${WIN[$1]}" "$artifacts/$2.png" || fail "no picture of $1"; }

wait_line() {  # NAME SECONDS PATTERN: until the game's standard error has it
  local end=$((SECONDS + $2))
  until grep -q "$3" "$work/$1/game.err" 2>/dev/null; do
    [ $SECONDS -ge $end ] && fail "$1 never said '$3'"
    kill -0 "${GPID[$1]}" 2>/dev/null || fail "$1's game ended"
    sleep 0.1
  done
}

loads() { grep -c "^Level loaded: netpack/level$2.lev" "$work/$1/game.err" 2>/dev/null || true; }

to_network_screen() {  # NAME: main menu → OPTIONS → EXTRAS → NETWORK
  until_more "$1" flip 5   # the main menu is up
  key "$1" Down Down Down Down Return   # OPTIONS
  key "$1" Up Return                     # EXTRAS, the last row
  key "$1" Down Down Down Down Down Down Return  # NETWORK, after STYLE, MATCH, AUDIO, DISPLAY, PLAYERS, CONTROLLERS
}
