#!/usr/bin/env bash
# A browser and a native game in one room of korvadel-server on loopback,
# the page in headless chromium (tests/web/browser/net_test.js) coming in
# through the server's WebSocket:
# - a native machine (korvadel-netpeer) hosts a room and plays its script;
#   the page joins by the room's code and stands still; the host goes back
#   to the lobby at a fixed tick;
# - the page hosts a room and starts once the native machine has joined by
#   the code; after a few seconds Escape twice on the page ends the level;
# - two native machines play in a room and the page watches it by the code.
# Each time both tapes of the level replay with --check and end at the same
# tick in the same world, the one the native machine saw; the watching page
# sends the host checksums that agree with its world. All the while
# a flood from another loopback address (tests/web/ws_flood.py) hits the
# WebSocket port: it keeps the page out of nothing, and the server's memory
# does not grow with it.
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
  for f in server.txt server2.txt native/err.txt; do [ -f "$work/$f" ] && { echo "--- $f"; grep -v 'from 127.0.0.2' "$work/$f" | tail -20; }; done
  exit 1
}
# A port free for both UDP (the game) and TCP (the browsers' WebSocket).
free_port() {
  python3 -c '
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
'
}
start_server() {  # LOG: a server of its own on a free port for each case
  port=$(free_port)
  "$server" --port "$port" --max-rooms 4 --seconds 150 >"$1" 2>&1 &
  server_pid=$!
  pids+=($server_pid)
  for _ in $(seq 50); do grep -q "WebSocket on TCP" "$1" 2>/dev/null && break; sleep 0.1; done
  grep -q "WebSocket on TCP" "$1" || fail "the server did not open its WebSocket port"
}
start_server "$work/server.txt"
rss() { awk '/^VmRSS/ {print $2}' "/proc/$server_pid/status"; }
cpu() { awk '{print $14 + $15}' "/proc/$server_pid/stat"; }  # clock ticks

# The native machine in a folder of its own with the shipped first mappack.
native() {  # ARGS...: the native machine (a second one: NATIVE=second)
  local name=${NATIVE:-native}
  rm -rf "$work/$name" && mkdir -p "$work/$name/data/levels"
  cp -r "$src/data/levels/1-first-steps" "$work/$name/data/levels/"
  (cd "$work/$name" && exec "$peer" --name "${name^^}" --server "127.0.0.1:$port" "$@" >out.json 2>err.txt) &
  pids+=($!)
  if [ "$name" = native ]; then native_pid=$!; fi
}

# Both tapes replay and end where the native machine's game ended.
same_world() {  # WHAT
  for _ in $(seq 100); do kill -0 "$native_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$native_pid" || fail "$1: the native machine did not end well: $(cat "$work/native/out.json")"
  local native_tape web_tape native_sum
  native_tape=$(cd "$work/native" && "$replay" --check --json data/last.tape 2>&1) || fail "$1: the native tape does not replay: $native_tape"
  web_tape=$(cd "$work/native" && "$replay" --check --json "$work/web.tape" 2>&1) || fail "$1: the page's tape does not replay: $web_tape"
  echo "native: $native_tape"
  echo "page:   $web_tape"
  sum() { echo "$1" | grep -o '"checksum":"[0-9a-f]*"' | head -n 1; }
  ticks() { echo "$1" | grep -o '"ticks":[0-9]*' | head -n 1; }
  [ -n "$(sum "$native_tape")" ] || fail "$1: no checksum in the native replay"
  [ "$(sum "$native_tape")" = "$(sum "$web_tape")" ] || fail "$1: the page's tape ends in another world than the native one's"
  [ "$(ticks "$native_tape")" = "$(ticks "$web_tape")" ] || fail "$1: the page's tape has another length than the native one's"
  native_sum=$(grep -o '"levels":\[\["[a-z]*",[0-9]*,"[0-9a-f]*"' "$work/native/out.json" | grep -o '"[0-9a-f]*"$' | tr -d '"')
  [ -n "$native_sum" ] && [ "$(sum "$web_tape")" = "\"checksum\":\"$native_sum\"" ] ||
    fail "$1: the tapes do not end in the world the native machine played ($native_sum)"
  echo "$1: a browser and a native machine played one room to the same world: $(sum "$web_tape"), $(ticks "$web_tape")"
}

page() {  # MODE FILE
  rm -f "$work/web.tape"
  node "$src/tests/web/browser/net_test.js" "$1" "$site" "$port" "$2" "$work/web.tape" ||
    { mkdir -p "$src/tests/artifacts/web"; cp "$work/web.tape.png" "$src/tests/artifacts/web/net-page-$1.png" 2>/dev/null; \
      fail "the page did not play the room's game ($1)"; }
}

before=$(rss) cpu_before=$(cpu)
python3 "$src/tests/web/ws_flood.py" "$port" 127.0.0.2 12 6000 >"$work/flood.txt" 2>&1 &
flood_pid=$!
pids+=($flood_pid)

# The page joins the native machine's room.
native --room "$work/code" --machines 2 --mappack 1-first-steps --mode 0 --level 1 --seed 4242 --script 1 --ticks-max 60
for _ in $(seq 100); do [ -s "$work/code" ] && break; sleep 0.1; done
[ -s "$work/code" ] || fail "the native host got no room code"
page join "$work/code"
grep -q "websocket from 127.0.0.1 opened" "$work/server.txt" || fail "the page did not come through the WebSocket"
same_world "the page joining"

wait "$flood_pid" || fail "the flood did not run: $(cat "$work/flood.txt")"
after=$(rss) cpu_after=$(cpu)
[ $((after - before)) -le 16384 ] || fail "the server grew from $before kB to $after kB under the flood"
for why in "refused: too many from that address" "closed: an unmasked frame" "closed: a message longer than" \
           "closed: a text message" "refused: the request is longer than"; do
  grep -q "websocket from 127.0.0.2 $why" "$work/server.txt" || fail "no flood connection was $why"
done
cat "$work/flood.txt"
echo "server: $before kB before the flood, $after kB after, $(( (cpu_after - cpu_before) * 1000 / $(getconf CLK_TCK) )) ms" \
  "of processor time for the flood and the game"

# The page hosts; the native machine joins by the code the server gave.
start_server "$work/server2.txt"
node "$src/tests/web/browser/net_test.js" host "$site" "$port" "$work/server2.txt" "$work/web.tape" >"$work/host-page.txt" 2>&1 &
page_pid=$!
pids+=($page_pid)
code=
for _ in $(seq 300); do
  code=$(grep -o ' room [0-9A-Z]\{4\} opened by ' "$work/server2.txt" | head -1 | cut -d' ' -f3 || true)
  [ -n "$code" ] && break
  sleep 0.1
done
[ -n "$code" ] || { cat "$work/host-page.txt"; fail "the page hosted no room"; }
native --code "$code" --script 2
wait "$page_pid" || { cat "$work/host-page.txt"; mkdir -p "$src/tests/artifacts/web"; \
  cp "$work/web.tape.png" "$src/tests/artifacts/web/net-page-host.png" 2>/dev/null; fail "the page did not host the room's game"; }
cat "$work/host-page.txt"
grep -q "websocket from 127.0.0.1 opened" "$work/server2.txt" || fail "the hosting page did not come through the WebSocket"
same_world "the page hosting"

# The page watches two native machines play.
start_server "$work/server3.txt"
rm -f "$work/code"
native --room "$work/code" --machines 2 --mappack 1-first-steps --mode 0 --level 1 --seed 99 --script 1 --ticks-max 130
for _ in $(seq 100); do [ -s "$work/code" ] && break; sleep 0.1; done
[ -s "$work/code" ] || fail "the native host got no room code"
NATIVE=second native --code "$(cat "$work/code")" --script 2
page watch "$work/code"
grep -q "watches as spectator" "$work/server3.txt" || fail "the server saw the page watch no room"
same_world "the page watching"
sums=$(grep -o '"watcher_sums":[0-9]*' "$work/native/out.json" | cut -d: -f2)
[ "${sums:-0}" -gt 2 ] || fail "the host compared none of the watching page's checksums"
echo "the page watching: the host compared $sums of its checksums, all the same"
