#!/usr/bin/env bash
# Network games between real processes on loopback, each in a data
# directory of its own holding tests/net/fixtures/netpack.
#   peers_test.sh CASE PEER RELAY REPLAY FLOOD SERVER
# Cases:
#   two, four    2 / 4 machines play the mappack through: the same level
#                ends, checksums and scores on every machine, and each
#                machine's tapes replay headless to their checksums (two
#                in lockstep, the host's net_mode=lockstep; every other
#                case runs ahead and plays ticks again, as rollback does)
#   relay50, relay150
#                host and joiner through a relay of 50 / 150 ms round trip
#                losing 2 % of the packets: still the same to the end (at
#                150 ms the joiner's predictions of the host miss, and it
#                plays ticks again)
#   killed       one of three machines is killed mid-game and started
#                again: it comes back, catches up, and all three end the same
#   roomkilled   the same in a room of the lobby server: the others are
#                told "<name> DROPPED - WAITING 30 S", it joins by the code
#                again and the game goes on to the same end everywhere
#   levels       a joiner whose level file differs is refused, naming it
#   badlevel     a level of the mappack the loader refuses: the start is
#                refused on the host and the joiner hears why
#   flood        a joiner gets in within a few seconds while a hundred
#                connections from twenty other addresses open and say
#                nothing, half-open ones knock and garbage arrives
#   replayed     old datagrams of the joiner sent again to the host (50 ms
#                round trip, 2 % loss) hold nothing up
#   nobody       a joiner of a port where nobody answers gives up soon
#   room2        host and joiner meet in a room of the lobby server by its
#                code, the joiner through a relay of 250 ms round trip
#                losing 10 %: the same to the end, tapes that replay
#   room4        four machines in one room of the server, the three
#                joiners knocking at once
#   roomcode     a wrong code is refused by the server, naming the code
#   watch        a spectator comes into a room's running game by its code:
#                it plays every frame from the first, ends as the players
#                do, and the host found its checksums its own
#   homes        two homes behind masquerading routers in network
#                namespaces of the test's own play by room code; a direct
#                game between them is refused (skipped, status 77, where
#                namespaces cannot be made)
#   roomflood    a room is opened and joined by code while a connect flood
#                runs at the server, whose memory stays put
#   computer     the host's second seat is played by the computer: its
#                records reach the joiner like a person's, and the same to
#                the end, tapes that replay
set -euo pipefail
case_=$1 peer=$2 relay=$3 replay=$4 flood=${5:-} server=${6:-}
# Ports nobody holds right now (other test runs may share the machine).
free_port() {
  python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])'
}
port=$(free_port)
relay_port=$(free_port)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/korvadel-net-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}" ${relay_pid:-} ${flood_pid:-} ${server_pid:-}; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"  # KEEP=1: the machines' files stay for a look
}
trap cleanup EXIT

fail() {
  echo "NET $case_ FAILED: $*"
  for f in "$work"/*/out.json "$work"/*/err.txt; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done
  exit 1
}

machine() {  # NAME: a data directory with the fixture mappack
  mkdir -p "$work/$1/data/levels"
  cp -r "$src/tests/net/fixtures/netpack" "$work/$1/data/levels/"
}

run_peer() {  # NAME ARGS...: starts a peer in NAME's directory
  local name=$1; shift
  (cd "$work/$name" && exec "$peer" --name "$name" "$@" >out.json 2>err.txt) &
  pids+=($!)
}

wait_all() {  # waits for every peer (60 s at most); 0 when all ended
  local end=$((SECONDS + 60))
  for p in "${pids[@]}"; do
    while kill -0 "$p" 2>/dev/null; do
      [ $SECONDS -ge $end ] && fail "a machine hung"
      sleep 0.1
    done
  done
}

field() {  # FILE KEY: a field of a peer's JSON line
  python3 -c 'import json,sys; print(json.dumps(json.loads(open(sys.argv[1]).read())[sys.argv[2]]))' "$1" "$2"
}

# Every machine ended well, with the same levels, scores and world, and
# its last tape replays to the checksum it recorded.
same_everywhere() {
  local first=$1 m why
  # One look at every machine's line (one interpreter, not one per field).
  why=$(python3 - "$work" "$@" <<'PY'
import json, os, sys
work, names = sys.argv[1], sys.argv[2:]
def fail(why):
    print(why)
    sys.exit(1)
lines = {}
for m in names:
    try:
        lines[m] = json.loads(open(os.path.join(work, m, "out.json")).read())
    except Exception:
        fail(m + " said nothing")
    if lines[m].get("ok") is not True:
        fail(m + " did not end well")
host = lines[names[0]]
if not any(l[0] == "exit" for l in host["levels"]):
    fail("no level ended through an exit: %s" % json.dumps(host["levels"]))
for m in names[1:]:
    l = lines[m]
    if l["rollback"] != host["rollback"]:
        fail(m + " played another network mode than the host")
    if l["levels"] != host["levels"]:
        fail("%s ended its levels otherwise: %s vs %s" % (m, json.dumps(l["levels"]), json.dumps(host["levels"])))
    if l["totals"] != host["totals"]:
        fail(m + " scored otherwise")
    if l["final"] != host["final"]:
        fail(m + " ended in another world")
PY
  ) || fail "$why"
  for m in "$@"; do
    local out
    out=$(cd "$work/$m" && "$replay" --check --json data/last.tape 2>&1) || fail "the tape of $m does not replay: $out"
  done
  for m in "$@"; do
    echo "$m: $(cat "$work/$m/out.json")"
  done
}

start_server() {  # the lobby server on $port, its log in server.txt
  "$server" --port "$port" --max-rooms 8 --seconds 100 >"$work/server.txt" 2>&1 &
  server_pid=$!
  sleep 0.2
}

stop_server() {
  kill "$server_pid"; wait "$server_pid" || true
  server_pid=
}

wait_code() {  # the room code the host wrote (10 s at most)
  local end=$((SECONDS + 10))
  while [ ! -s "$work/code" ]; do
    [ $SECONDS -ge $end ] && fail "the host got no room code"
    sleep 0.05
  done
  cat "$work/code"
}

common=(--mode 0 --seed 4242 --right-after 70)
case "$case_" in
two)
  machine ANN; machine BOB
  run_peer ANN --host "$port" --machines 2 --players 1 --script 1 --tick-ms 50 --lockstep "${common[@]}"
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$port" --players 1 --script 2 --tick-ms 50 --right-after 70 --command 20:F11
  wait_all
  same_everywhere ANN BOB
  [ "$(field "$work/BOB/out.json" rollback)" = 0 ] || fail "the host's lockstep did not hold for the joiner"
  [ "$(field "$work/BOB/out.json" resimulated)" = 0 ] || fail "a lockstep game played ticks again"
  ;;
computer)
  machine ANN; machine BOB
  run_peer ANN --host "$port" --machines 2 --players 2 --computer 2:4 --script 1 --tick-ms 50 "${common[@]}"
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$port" --players 1 --script 2 --tick-ms 50 --right-after 70
  wait_all
  same_everywhere ANN BOB
  moves=$(field "$work/ANN/out.json" computer_moves)
  [ "$moves" -gt 20 ] || fail "the computer seat hardly moved: $moves"
  [ "$(field "$work/BOB/out.json" computer_moves)" = "$moves" ] || fail "the joiner saw other computer records"
  [ "$(field "$work/BOB/out.json" computer_moves)" != "0" ] || fail "no computer records reached the joiner"
  # It plays to win: the first level ends through the exit before tick 70,
  # where the scripts start to hold right (which finds the exit too).
  python3 -c 'import json,sys; l=json.loads(sys.argv[1]); sys.exit(0 if l[0][0] == "exit" and l[0][1] < 70 else 1)' \
    "$(field "$work/ANN/out.json" levels)" || fail "the first level was not won by the computer: $(field "$work/ANN/out.json" levels)"
  ;;
four)
  machine ANN; machine BOB; machine CY; machine DEE
  run_peer ANN --host "$port" --machines 4 --script 1 --tick-ms 50 "${common[@]}"
  sleep 0.3
  for m in BOB CY DEE; do
    run_peer "$m" --join "127.0.0.1:$port" --script "${#m}$m" --tick-ms 50 --right-after 70
  done
  wait_all
  same_everywhere ANN BOB CY DEE
  ;;
relay50 | relay150)
  rtt=${case_#relay}
  machine ANN; machine BOB
  "$relay" "$relay_port" "$port" $((rtt / 2)) 2 7 >"$work/relay.txt" &
  relay_pid=$!
  # Both run ahead: the predictions miss, the game itself stays the same
  # on both. At 50 ms the ticks are 50 ms too (a shorter run; the round
  # trip is still a whole tick).
  extra=()
  [ "$rtt" = 50 ] && extra=(--tick-ms 50)
  run_peer ANN --host "$port" --machines 2 --script 1 "${extra[@]}" "${common[@]}"
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$relay_port" --script 2 --right-after 70 "${extra[@]}"
  wait_all
  kill "$relay_pid"; wait "$relay_pid" || true
  same_everywhere ANN BOB
  cat "$work/relay.txt"
  if [ "$rtt" = 150 ]; then
    [ "$(field "$work/BOB/out.json" rollbacks)" -gt 0 ] || fail "BOB's predictions never missed"
    [ "$(field "$work/BOB/out.json" resim_worst_ticks)" -le 8 ] || fail "BOB played more than 8 ticks again at once"
  fi
  python3 -c 'import json,sys
for m in sys.argv[2:]:
    l = json.load(open(sys.argv[1] + "/" + m + "/out.json"))
    print("%s: %d rollbacks, %d ticks played again, at most %d at once in %d us" %
          (m, l["rollbacks"], l["resimulated"], l["resim_worst_ticks"], l["ahead_worst_us"]))' "$work" ANN BOB
  ;;
killed)
  # CY is killed mid-game: the others are told and play on; CY's game is
  # started again once the host has noticed, joins under its name, catches
  # up from every frame so far and the game goes on to the same end.
  machine ANN; machine BOB; machine CY
  run_peer ANN --host "$port" --machines 3 --script 1 --tick-ms 50 "${common[@]}"
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$port" --script 2 --tick-ms 50 --right-after 70
  run_peer CY --join "127.0.0.1:$port" --script 3 --tick-ms 50 --right-after 70
  cy=${pids[-1]}
  sleep 1.5
  kill -9 "$cy"
  killed_at=$SECONDS
  sleep 5.5
  pids=("${pids[@]:0:2}")
  run_peer CY --join "127.0.0.1:$port" --script 3 --tick-ms 50 --right-after 70
  wait_all
  same_everywhere ANN BOB CY
  echo "CY killed, back $((SECONDS - killed_at)) s later at the end of the game"
  ;;
roomkilled)
  start_server
  machine ANN; machine BOB; machine CY
  run_peer ANN --server "127.0.0.1:$port" --room "$work/code" --machines 3 --script 1 --tick-ms 50 "${common[@]}"
  code=$(wait_code)
  run_peer BOB --server "127.0.0.1:$port" --code "$code" --script 2 --tick-ms 50 --right-after 70
  run_peer CY --server "127.0.0.1:$port" --code "$code" --script 3 --tick-ms 50 --right-after 70
  cy=${pids[-1]}
  sleep 1.5
  kill -9 "$cy"
  killed_at=$SECONDS
  # Started again once the server and the host have given the old
  # connection up (five seconds of silence).
  sleep 5.5
  pids=("${pids[@]:0:2}")
  run_peer CY --server "127.0.0.1:$port" --code "$code" --script 3 --tick-ms 50 --right-after 70
  wait_all
  stop_server
  same_everywhere ANN BOB CY
  for m in ANN BOB; do
    notices=$(field "$work/$m/out.json" notices)
    echo "$notices" | grep -q '"CY DROPPED - WAITING 30 S"' || fail "$m was not told CY dropped: $notices"
    echo "$notices" | grep -q '"CY IS BACK"' || fail "$m was not told CY is back: $notices"
  done
  [ "$(grep -c "room $code: 127.0.0.1 joined as slot" "$work/server.txt")" -eq 3 ] || fail "CY did not join the room again"
  echo "CY killed, back in room $code $((SECONDS - killed_at)) s later at the end of the game"
  ;;
levels)
  machine ANN; machine BOB
  sed -i 's/^diamonds 2$/diamonds 3/' "$work/BOB/data/levels/netpack/level1.lev"
  run_peer ANN --host "$port" --machines 2 --script 1
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$port" --script 2
  wait_all
  [ "$(field "$work/BOB/out.json" message)" = '"REFUSED: LEVEL 1 OF netpack DIFFERS FROM THE HOST'"'"'S"' ] ||
    fail "BOB says $(field "$work/BOB/out.json" message)"
  [ "$(field "$work/ANN/out.json" message)" = '"BOB REFUSED: LEVEL 1 OF netpack DIFFERS FROM THE HOST'"'"'S"' ] ||
    fail "ANN says $(field "$work/ANN/out.json" message)"
  echo "refused: $(field "$work/BOB/out.json" message)"
  ;;
badlevel)
  # Level 2 has no exit on both machines: the host refuses the start,
  # naming the level and the loader's reason, and the joiner hears it.
  machine ANN; machine BOB
  for m in ANN BOB; do sed -i 's/X/./g' "$work/$m/data/levels/netpack/level2.lev"; done
  run_peer ANN --host "$port" --machines 2 --script 1
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$port" --script 2
  wait_all
  said='LEVEL 2 OF netpack: Number of map exits must be at least one.'
  [ "$(field "$work/ANN/out.json" message)" = "\"$said\"" ] || fail "ANN says $(field "$work/ANN/out.json" message)"
  python3 -c 'import json,sys; sys.exit(0 if sys.argv[2] in json.load(open(sys.argv[1]))["heard"] else 1)' \
    "$work/BOB/out.json" "$said" || fail "BOB heard $(field "$work/BOB/out.json" heard)"
  echo "refused: $said"
  ;;
flood)
  machine ANN; machine BOB
  run_peer ANN --host "$port" --machines 2 --script 1 --tick-ms 50 "${common[@]}"
  sleep 0.3
  "$flood" "$port" 20 5 5 >"$work/flood.txt" &
  flood_pid=$!
  sleep 2
  run_peer BOB --join "127.0.0.1:$port" --script 2 --tick-ms 50 --right-after 70
  wait_all
  wait "$flood_pid" || fail "the flood did not run"
  flood_pid=
  same_everywhere ANN BOB
  joined=$(field "$work/BOB/out.json" joined_ms)
  [ "$joined" -ge 1 ] && [ "$joined" -le 5000 ] || fail "BOB took $joined ms to reach the lobby"
  grep -q ' [1-9][0-9]* opened' "$work/flood.txt" || fail "the flood opened no connection: $(cat "$work/flood.txt")"
  cat "$work/flood.txt"
  echo "BOB reached the lobby after $joined ms"
  ;;
replayed)
  machine ANN; machine BOB
  "$relay" "$relay_port" "$port" 25 2 7 30 >"$work/relay.txt" &
  relay_pid=$!
  run_peer ANN --host "$port" --machines 2 --script 1 --tick-ms 50 "${common[@]}"
  sleep 0.3
  run_peer BOB --join "127.0.0.1:$relay_port" --script 2 --tick-ms 50 --right-after 70
  wait_all
  kill "$relay_pid"; wait "$relay_pid" || true
  same_everywhere ANN BOB
  cat "$work/relay.txt"
  # Once the network library took the old acknowledgements for long round
  # trips and held our packets back: the joiner waited near a second in all.
  for m in ANN BOB; do
    waited=$(field "$work/$m/out.json" waited_ms)
    [ "$waited" -le 500 ] || fail "$m waited $waited ms for frames in all"
  done
  ;;
nobody)
  machine BOB
  started=$SECONDS
  run_peer BOB --join "127.0.0.1:$port" --script 2
  wait_all
  [ "$(field "$work/BOB/out.json" message)" = "\"NO ANSWER FROM 127.0.0.1:$port\"" ] ||
    fail "BOB says $(field "$work/BOB/out.json" message)"
  [ $((SECONDS - started)) -le 10 ] || fail "BOB took $((SECONDS - started)) s to give up"
  ;;
room2 | room4)
  start_server
  if [ "$case_" = room2 ]; then
    machine ANN; machine BOB
    "$relay" "$relay_port" "$port" 125 10 7 >"$work/relay.txt" &
    relay_pid=$!
    run_peer ANN --server "127.0.0.1:$port" --room "$work/code" --machines 2 --script 1 --tick-ms 50 "${common[@]}"
    code=$(wait_code)
    run_peer BOB --server "127.0.0.1:$relay_port" --code "$code" --script 2 --tick-ms 50 --right-after 70
    wait_all
    same_everywhere ANN BOB
    [ "$(field "$work/BOB/out.json" rollbacks)" -gt 0 ] || fail "BOB's predictions never missed"
  else
    machine ANN; machine BOB; machine CY; machine DEE
    run_peer ANN --server "127.0.0.1:$port" --room "$work/code" --machines 4 --script 1 --tick-ms 50 "${common[@]}"
    code=$(wait_code)
    # The three joiners knock at the server in the same few milliseconds.
    for m in BOB CY DEE; do
      run_peer "$m" --server "127.0.0.1:$port" --code "$code" --script "${#m}$m" --tick-ms 50 --right-after 70
    done
    wait_all
    same_everywhere ANN BOB CY DEE
  fi
  stop_server
  grep -q "room $code opened" "$work/server.txt" || fail "the server's log has no room $code"
  echo "room $code: $(grep -c "room $code" "$work/server.txt") log lines"
  ;;
watch)
  start_server
  machine ANN; machine BOB; machine CY
  run_peer ANN --server "127.0.0.1:$port" --room "$work/code" --machines 2 --script 1 --tick-ms 20 \
    --started "$work/started" "${common[@]}"
  code=$(wait_code)
  run_peer BOB --server "127.0.0.1:$port" --code "$code" --script 2 --tick-ms 20 --right-after 70
  # Well into the first level: a tick is 20 ms here, the level 90 ticks.
  end=$((SECONDS + 10))
  while [ ! -e "$work/started" ]; do
    [ $SECONDS -ge $end ] && fail "the host started no game"
    sleep 0.05
  done
  sleep 0.4
  run_peer CY --server "127.0.0.1:$port" --code "$code" --watch --tick-ms 20
  wait_all
  stop_server
  same_everywhere ANN BOB CY
  grep -q "room $code: 127.0.0.1 watches as spectator 4" "$work/server.txt" || fail "the server saw no spectator"
  [ "$(field "$work/CY/out.json" hurried)" -gt 5 ] || fail "CY came in at the start, not into a running game"
  [ "$(field "$work/ANN/out.json" watcher_sums)" -gt 2 ] || fail "the host compared none of CY's checksums"
  ;;
homes)
  # Two homes behind routers that let connections out and none in (an
  # nftables masquerade each), the server on the "internet" between them,
  # all in network namespaces of this test's own, torn down at the end.
  # Through the server the homes play a level by room code; a direct game
  # from one home to the other is refused by the router, as at home.
  if [ "$(id -u)" -ne 0 ] || ! command -v nft >/dev/null || ! ip netns add "kv$$probe" 2>/dev/null; then
    echo "SKIPPED: network namespaces and nftables are not to be had here (root, ip netns and nft are needed)"
    exit 77
  fi
  ip netns del "kv$$probe"
  ns_s=kv$$srv ns_ra=kv$$ra ns_rb=kv$$rb ns_ha=kv$$ha ns_hb=kv$$hb
  namespaces=($ns_s $ns_ra $ns_rb $ns_ha $ns_hb)
  for n in "${namespaces[@]}"; do ip netns add "$n"; ip -n "$n" link set lo up; done
  link() {  # NS_A IF_A ADDR_A NS_B IF_B ADDR_B (ADDR_A "-": none, a bridge's port)
    ip link add "$2" netns "$1" type veth peer name "$5" netns "$4"
    [ "$3" = - ] || ip -n "$1" addr add "$3" dev "$2"
    ip -n "$1" link set "$2" up
    ip -n "$4" addr add "$6" dev "$5"; ip -n "$4" link set "$5" up
  }
  # The internet (documentation ranges only): one segment, a bridge in the
  # server's namespace, with the server and the two routers' outer sides.
  ip -n "$ns_s" link add inet type bridge
  ip -n "$ns_s" addr add 203.0.113.1/24 dev inet
  ip -n "$ns_s" link set inet up
  link "$ns_s" kva$$ - "$ns_ra" wan 203.0.113.2/24
  link "$ns_s" kvb$$ - "$ns_rb" wan 203.0.113.3/24
  ip -n "$ns_s" link set kva$$ master inet
  ip -n "$ns_s" link set kvb$$ master inet
  link "$ns_ra" lan 192.0.2.1/26 "$ns_ha" eth0 192.0.2.2/26
  link "$ns_rb" lan 192.0.2.65/26 "$ns_hb" eth0 192.0.2.66/26
  ip -n "$ns_ra" route add default via 203.0.113.1
  ip -n "$ns_rb" route add default via 203.0.113.1
  for r in "$ns_ra" "$ns_rb"; do
    ip netns exec "$r" sysctl -qw net.ipv4.ip_forward=1
    ip netns exec "$r" nft -f - <<'NFT'
table ip home {
  chain nat { type nat hook postrouting priority 100; oifname "wan" masquerade; }
  chain forward { type filter hook forward priority 0; policy drop;
    ct state established,related accept; iifname "lan" oifname "wan" accept; }
  chain input { type filter hook input priority 0; policy drop;
    ct state established,related accept; iifname "lo" accept; iifname "lan" accept; }
}
NFT
  done
  ip -n "$ns_ha" route add default via 192.0.2.1
  ip -n "$ns_hb" route add default via 192.0.2.65
  teardown() { for n in "${namespaces[@]}"; do ip netns del "$n" 2>/dev/null || true; done; }
  trap 'cleanup; teardown' EXIT
  inside() { local n=$1; shift; ip netns exec "$n" "$@"; }
  machine ANN; machine BOB
  (cd "$work" && exec ip netns exec "$ns_s" "$server" --port 7781 --seconds 100 >"$work/server.txt" 2>&1) &
  server_pid=$!
  sleep 0.3
  (cd "$work/ANN" && exec ip netns exec "$ns_ha" "$peer" --name ANN --server 203.0.113.1:7781 --room "$work/code" \
     --machines 2 --script 1 --tick-ms 50 "${common[@]}" >out.json 2>err.txt) &
  pids+=($!)
  code=$(wait_code)
  (cd "$work/BOB" && exec ip netns exec "$ns_hb" "$peer" --name BOB --server 203.0.113.1:7781 --code "$code" \
     --script 2 --tick-ms 50 --right-after 70 >out.json 2>err.txt) &
  pids+=($!)
  wait_all
  same_everywhere ANN BOB
  grep -q "room $code opened by 203.0.113.2" "$work/server.txt" || fail "the server saw ANN elsewhere: $(cat "$work/server.txt")"
  # Direct: ANN hosts at home, BOB tries ANN's router from outside.
  pids=()
  (cd "$work/ANN" && exec ip netns exec "$ns_ha" "$peer" --name ANN --host 7781 --machines 2 --script 1 \
     --ticks-max 20 >direct.json 2>&1) &
  ann=$!
  sleep 0.3
  (cd "$work/BOB" && exec ip netns exec "$ns_hb" "$peer" --name BOB --join 203.0.113.2:7781 --script 2 >out.json 2>err.txt) &
  pids+=($!)
  wait_all
  kill "$ann" 2>/dev/null || true
  [ "$(field "$work/BOB/out.json" message)" = '"NO ANSWER FROM 203.0.113.2:7781"' ] ||
    fail "a direct game through the router was not refused: BOB says $(field "$work/BOB/out.json" message)"
  echo "room $code between two homes played; the direct game was refused by the router"
  ;;
roomflood)
  # The server under a connect flood from twenty addresses: a room is
  # opened and joined by code during it, the game plays through, and the
  # server's memory does not grow with the connections. Under the address
  # sanitizer freed blocks are held back in its quarantine, which would be
  # counted as growth: keep it small for this measurement.
  [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=1"
  start_server
  machine ANN; machine BOB
  rss() { awk '/^VmRSS/ {print $2}' "/proc/$server_pid/status"; }
  cpu() { awk '{print $14 + $15}' "/proc/$server_pid/stat"; }  # clock ticks
  before=$(rss) cpu_before=$(cpu)
  "$flood" "$port" 20 5 6 >"$work/flood.txt" &
  flood_pid=$!
  sleep 1
  run_peer ANN --server "127.0.0.1:$port" --room "$work/code" --machines 2 --script 1 --tick-ms 50 "${common[@]}"
  code=$(wait_code)
  run_peer BOB --server "127.0.0.1:$port" --code "$code" --script 2 --tick-ms 50 --right-after 70
  wait_all
  wait "$flood_pid" || fail "the flood did not run"
  flood_pid=
  same_everywhere ANN BOB
  after=$(rss) cpu_after=$(cpu)
  stop_server
  grep -q ' [1-9][0-9]* opened' "$work/flood.txt" || fail "the flood opened no connection: $(cat "$work/flood.txt")"
  [ $((after - before)) -le 16384 ] || fail "the server grew from $before kB to $after kB"
  cat "$work/flood.txt"
  echo "server: $before kB before the flood, $after kB after, $(( (cpu_after - cpu_before) * 1000 / $(getconf CLK_TCK) )) ms" \
    "of processor time for the whole run; $(grep -c 'said nothing\|too many' "$work/server.txt") connections cut"
  ;;
roomcode)
  start_server
  machine BOB
  run_peer BOB --server "127.0.0.1:$port" --code zz9z --script 2
  wait_all
  [ "$(field "$work/BOB/out.json" message)" = '"REFUSED: NO ROOM ZZ9Z ON THE SERVER"' ] ||
    fail "BOB says $(field "$work/BOB/out.json" message)"
  stop_server
  grep -q "refused 127.0.0.1: NO ROOM ZZ9Z" "$work/server.txt" || fail "the server did not log the refusal"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "NET $case_ passed"
