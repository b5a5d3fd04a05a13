#!/usr/bin/env bash
# The figures of docs/network.md's rollback table (a documented command, not
# a test): host and joiner play the fixture mappack through the project's
# lossy relay, the joiner behind it, at 50/150/250 ms round trip and 2 % /
# 10 % loss, in the game's 100 ms ticks, and each row says how often each
# machine played ticks again (a minute's worth), how many at most at once,
# the worst time that took, and the ticks that had to wait for a frame.
#   tests/net/relay_figures.sh BUILD_DIR [lockstep]
set -euo pipefail
build=$(cd "$1" && pwd)
mode=${2:-rollback}
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/korvadel-figures-XXXXXX)
trap 'rm -rf "$work"' EXIT
free_port() {
  python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])'
}
one() {  # RTT LOSS: one game, its two JSON lines in $work/RTT-LOSS
  local rtt=$1 loss=$2 dir="$work/$1-$2" port relay_port relay_pid
  port=$(free_port); relay_port=$(free_port)
  for m in ANN BOB; do
    mkdir -p "$dir/$m/data/levels"
    cp -r "$src/tests/net/fixtures/netpack" "$dir/$m/data/levels/"
  done
  "$build/korvadel-netrelay" "$relay_port" "$port" $((rtt / 2)) "$loss" 7 >"$dir/relay.txt" &
  relay_pid=$!
  local extra=()
  [ "$mode" = lockstep ] && extra=(--lockstep)
  (cd "$dir/ANN" && exec "$build/korvadel-netpeer" --name ANN --host "$port" --machines 2 --script 1 --seed 4242 \
    --right-after 70 "${extra[@]}" >out.json 2>err.txt) &
  local host=$!
  sleep 0.3
  (cd "$dir/BOB" && exec "$build/korvadel-netpeer" --name BOB --join "127.0.0.1:$relay_port" --script 2 \
    --right-after 70 >out.json 2>err.txt) &
  local joiner=$!
  wait "$host" "$joiner" || true
  kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null || true
}
for rtt in 50 150 250; do
  for loss in 2 10; do
    one "$rtt" "$loss" &
  done
  wait
done
echo "network mode: $mode (100 ms ticks, the fixture mappack played through)"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
print("| round trip | loss | rollbacks a minute (host / joiner) | ticks played again a minute | at most at once | worst time | ticks that waited |")
print("|---|---|---|---|---|---|---|")
for rtt in (50, 150, 250):
    for loss in (2, 10):
        d = os.path.join(work, "%d-%d" % (rtt, loss))
        try:
            a = json.load(open(os.path.join(d, "ANN", "out.json")))
            b = json.load(open(os.path.join(d, "BOB", "out.json")))
        except Exception as e:
            print("| %d ms | %d %% | no figures (%s) |" % (rtt, loss, e))
            continue
        per_min = lambda m, k: round(m[k] * 600.0 / max(m["ticks"], 1))
        print("| %d ms | %d %% | %d / %d | %d / %d | %d ticks | %d µs | %d / %d |" % (
            rtt, loss, per_min(a, "rollbacks"), per_min(b, "rollbacks"),
            per_min(a, "resimulated"), per_min(b, "resimulated"),
            max(a["resim_worst_ticks"], b["resim_worst_ticks"]), max(a["ahead_worst_us"], b["ahead_worst_us"]),
            a["stalls"], b["stalls"]))
PY
