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
two_windows_name="NET MATCH" two_windows_artifacts=match
two_windows_pack=tests/match/fixtures/netpack two_windows_extras=$'style=modern\n'
. "$(dirname "$0")/../net/two_windows.sh"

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
