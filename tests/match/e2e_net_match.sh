#!/usr/bin/env bash
# A network game with STYLE MODERN on both machines, two real windows each
# on an Xvfb display of its own (as tests/net/windows_test.sh drives them):
# ANN hosts, BOB joins, both walk into the exits of the two levels. After
# each level both show the result box; BOB's key does not go on, ANN's
# (the host's) does, on both machines; the end is the podium on both, and
# the last level's tapes replay to the same world.
#   e2e_net_match.sh GAME SHOT REPLAY EVENT_LOG_LIB
set -euo pipefail
game=$1 shot=$2 replay=$3 eventlib=$4
# A port nobody holds right now (other test runs may share the machine).
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
src=$(cd "$(dirname "$0")/../.." && pwd)
artifacts="$src/tests/artifacts/match"
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/korvadel-netmatch-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "NET MATCH FAILED: $*"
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
  cp -r "$src/tests/match/fixtures/netpack" "$d/data/levels/"
  printf 'name_player1=%s\nname_player2=P2\nname_player3=P3\nname_player4=P4\nscreen_width=640\nscreen_height=480\nfullscreen=0\nsound_volume=0\nmusic_volume=0\ndebug=1\n' \
    "$m" >"$d/data/korvadel.cfg"
  printf 'audio=off\nstyle=modern\nnet_port=%s\nnet_address=127.0.0.1\n' "$port" >"$d/data/korvadel-extras.cfg"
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

machine ANN
machine BOB
to_network_screen ANN
key ANN Return                           # HOST GAME
to_network_screen BOB
key BOB Down Return                      # JOIN GAME
sleep 1.5
key ANN Down Left Left Left Left Left    # GAMEMODE: VERSUS
sleep 1
key ANN Down Down Return                 # START
wait_line ANN 10 "^Level loaded: netpack/level1.lev"
wait_line BOB 10 "^Level loaded: netpack/level1.lev"
# The curtain and the start-of-level freeze, then down to the corridor's
# floor and along it through the diamonds into the exit.
sleep 4
both Down 0.4
both Right 4
wait_line ANN 10 "^LEVEL RESULT"
wait_line BOB 10 "^LEVEL RESULT"
# The joiner's own key does not go on: the host still shows its box.
key BOB Return
sleep 1
[ "$(loads ANN 2)" = 0 ] || fail "BOB's key ended the host's result box"
shot_of ANN net_result_host
shot_of BOB net_result_join
key ANN Return
wait_line ANN 10 "^Level loaded: netpack/level2.lev"
wait_line BOB 10 "^Level loaded: netpack/level2.lev"
sleep 4
both Right 2
wait_line ANN 15 "^LEVEL RESULT"
key ANN Return
wait_line ANN 15 "^PODIUM:"
wait_line BOB 15 "^PODIUM:"
wins=$(grep '^PODIUM:' "$work/ANN/game.err" | awk '{ print $3 + $5 }')
[ "$wins" = 2 ] || fail "the host's podium has $wins level wins: $(grep '^PODIUM:' "$work/ANN/game.err")"
[ "$(grep '^PODIUM:' "$work/ANN/game.err")" = "$(grep '^PODIUM:' "$work/BOB/game.err")" ] || fail "the podiums differ"
sleep 1.5
shot_of BOB net_podium_join
key ANN Return
key BOB Return
wait_line ANN 10 "^network game: "
wait_line BOB 10 "^network game: "
grep "^network game: " "$work/ANN/game.err" "$work/BOB/game.err"

# Both recorded the same last level, and each tape replays as recorded.
sums=()
for m in ANN BOB; do
  out=$(cd "$work/$m" && "$replay" --check --json data/last.tape 2>&1) || fail "$m's tape does not replay: $out"
  echo "$m: $out"
  echo "$out" | grep -q '"end":"exit"' || fail "$m's last level did not end through an exit"
  sums+=("$(echo "$out" | grep -o '"checksum":"[0-9a-f]*"' | head -n 1)")
done
[ "${sums[0]}" = "${sums[1]}" ] || fail "the tapes end in different worlds: ${sums[*]}"
# Level 1 at the start and again when the mappack closes; level 2 once.
for m in ANN BOB; do
  [ "$(loads $m 1)" -eq 2 ] && [ "$(loads $m 2)" -eq 1 ] || fail "$m loaded the levels otherwise"
done
echo "NET MATCH passed"
