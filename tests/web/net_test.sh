#!/usr/bin/env bash
# A browser and a native game in one room: korvadel-server on loopback, a
# native machine (korvadel-netpeer) hosts a room and plays its script, the
# page in headless chromium joins by the room's code through the server's
# WebSocket (tests/web/browser/net_test.js) and stands still. The host goes
# back to the lobby at a fixed tick; both tapes of the level replay with
# --check, and they end at the same tick in the same world, the one the
# host saw. All the while a flood from another loopback address
# (tests/web/ws_flood.py) hits the WebSocket port: it keeps the page out
# of nothing, and the server's memory does not grow with it.
#   tests/web/net_test.sh SERVER NETPEER REPLAY SITE
set -euo pipefail
server=$(realpath "$1") peer=$(realpath "$2") replay=$(realpath "$3") site=$(realpath "$4")
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/korvadel-webnet-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${KORVADEL_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in server.txt host/err.txt; do [ -f "$work/$f" ] && { echo "--- $f"; tail -20 "$work/$f"; }; done
  exit 1
}
# A port free for both UDP (the game) and TCP (the browsers' WebSocket).
port=$(python3 -c '
import socket
for _ in range(50):
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); u.bind(("127.0.0.1", 0)); p = u.getsockname()[1]
    t = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        t.bind(("127.0.0.1", p)); print(p); break
    except OSError:
        pass
    finally:
        t.close(); u.close()
')
"$server" --port "$port" --max-rooms 4 --seconds 120 >"$work/server.txt" 2>&1 &
server_pid=$!
pids+=($server_pid)
for _ in $(seq 50); do grep -q "WebSocket on TCP" "$work/server.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "WebSocket on TCP" "$work/server.txt" || fail "the server did not open its WebSocket port"

# The host: the shipped first mappack, its player walking as script 1 says.
mkdir -p "$work/host/data/levels"
cp -r "$src/data/levels/1-first-steps" "$work/host/data/levels/"
(cd "$work/host" && exec "$peer" --name HOST --server "127.0.0.1:$port" --room "$work/code" --machines 2 \
   --mappack 1-first-steps --mode 0 --level 1 --seed 4242 --script 1 --ticks-max 100 >out.json 2>err.txt) &
host_pid=$!
pids+=($host_pid)
for _ in $(seq 100); do [ -s "$work/code" ] && break; sleep 0.1; done
[ -s "$work/code" ] || fail "the host got no room code"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$server_pid/status"; }
cpu() { awk '{print $14 + $15}' "/proc/$server_pid/stat"; }  # clock ticks
before=$(rss) cpu_before=$(cpu)
python3 "$src/tests/web/ws_flood.py" "$port" 127.0.0.2 12 6000 >"$work/flood.txt" 2>&1 &
flood_pid=$!
pids+=($flood_pid)
node "$src/tests/web/browser/net_test.js" "$site" "$port" "$work/code" "$work/web.tape" || { mkdir -p "$src/tests/artifacts/web"; cp "$work/web.tape.png" "$src/tests/artifacts/web/net-page.png" 2>/dev/null; false; } || fail "the page did not play the room's game"
for _ in $(seq 100); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.1; done
wait "$host_pid" || fail "the host did not end well: $(cat "$work/host/out.json")"
grep -q "websocket from 127.0.0.1 opened" "$work/server.txt" || fail "the page did not come through the WebSocket"
wait "$flood_pid" || fail "the flood did not run: $(cat "$work/flood.txt")"
after=$(rss) cpu_after=$(cpu)
[ $((after - before)) -le 16384 ] || fail "the server grew from $before kB to $after kB under the flood"
for why in "refused: too many from that address" "closed: an unmasked frame" "closed: a message longer than" \
           "closed: a text message" "refused: the request is longer than"; do
  grep -q "websocket from 127.0.0.2 $why" "$work/server.txt" || fail "no flood connection was $why"
done
cat "$work/flood.txt"
echo "server: $before kB before the flood, $after kB after, $(( (cpu_after - cpu_before) * 1000 / $(getconf CLK_TCK) )) ms" \
  "of processor time for the whole run"


host_tape=$(cd "$work/host" && "$replay" --check --json data/last.tape 2>&1) || fail "the host's tape does not replay: $host_tape"
web_tape=$(cd "$work/host" && "$replay" --check --json "$work/web.tape" 2>&1) || fail "the page's tape does not replay: $web_tape"
echo "host: $host_tape"
echo "page: $web_tape"
sum() { echo "$1" | grep -o '"checksum":"[0-9a-f]*"' | head -n 1; }
ticks() { echo "$1" | grep -o '"ticks":[0-9]*' | head -n 1; }
[ -n "$(sum "$host_tape")" ] || fail "no checksum in the host's replay"
[ "$(sum "$host_tape")" = "$(sum "$web_tape")" ] || fail "the page's tape ends in another world than the host's"
[ "$(ticks "$host_tape")" = "$(ticks "$web_tape")" ] || fail "the page's tape has another length than the host's"
host_sum=$(grep -o '"levels":\[\["[a-z]*",[0-9]*,"[0-9a-f]*"' "$work/host/out.json" | grep -o '"[0-9a-f]*"$' | tr -d '"')
[ -n "$host_sum" ] && [ "$(sum "$web_tape")" = "\"checksum\":\"$host_sum\"" ] || fail "the tapes do not end in the host's world ($host_sum)"
echo "a browser and a native machine played one room to the same world: $(sum "$web_tape"), $(ticks "$web_tape")"
