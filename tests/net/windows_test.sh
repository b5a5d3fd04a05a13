#!/usr/bin/env bash
# Two real game windows, each on an Xvfb display of its own, driven with
# xdotool: ANN hosts through OPTIONS → EXTRAS → NETWORK → HOST GAME, BOB
# joins through the same screens; ANN picks VERSUS and starts; both walk
# their players down the corridor into the exits of both levels of the
# mappack; the end score comes up on both and they come back to the lobby.
# Both tapes replay headless to their checksums, and they are the same.
#   windows_test.sh GAME SHOT REPLAY EVENT_LOG_LIB
# The screens are kept as tests/artifacts/net/{lobby_host,lobby_join,game_host,game_join}.png.
set -euo pipefail
game=$1 shot=$2 replay=$3 eventlib=$4
two_windows_name="NET WINDOWS" two_windows_artifacts=net
two_windows_pack=tests/net/fixtures/netpack two_windows_extras=""
. "$(dirname "$0")/two_windows.sh"

machine ANN
machine BOB
to_network_screen ANN
key ANN Return                           # HOST GAME
to_network_screen BOB
key BOB Down Return                      # JOIN GAME
sleep 1.5
key ANN Down Left Left Left Left Left    # GAMEMODE: VERSUS
sleep 1
shot_of ANN lobby_host
shot_of BOB lobby_join
key ANN Down Down Return                 # START
wait_line ANN 10 "^Level loaded: netpack/level1.lev"
wait_line BOB 10 "^Level loaded: netpack/level1.lev"
# The curtain and the start-of-level freeze, then down to the corridor's
# floor and along it through the diamonds into the exit.
sleep 4
both Down 0.4
shot_of ANN game_host
shot_of BOB game_join
both Right 4
wait_line ANN 10 "^Level loaded: netpack/level2.lev"
wait_line BOB 10 "^Level loaded: netpack/level2.lev"
sleep 4
both Right 2
wait_line ANN 15 "^ENDSCORE:"
wait_line BOB 15 "^ENDSCORE:"
sleep 3.5
key ANN Return
key BOB Return
wait_line ANN 10 "^network game: "
wait_line BOB 10 "^network game: "
sleep 1
shot_of ANN lobby_after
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
echo "NET WINDOWS passed"
