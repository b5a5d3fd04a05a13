#!/usr/bin/env bash
# Measures the pace of play: starts the game under a private Xvfb at a size
# of your choosing, pinned to two cores, chooses four players in BOMBERDASH
# on the first mappack, lets 600 ticks go by and reports the mean and the
# 95th percentile of the tick length (two shown frames each), measured
# between the frames shown half-way through the ticks and between the
# frames shown at their starts.
#   tools/pacing/measure.sh [--size WxH] [--ticks N] [--busy] [--cores LIST]
# --busy keeps the same two cores busy with two spinning processes.
# Run from the repository root after building (./run bench builds it too);
# KORVADEL_GAME names another game binary to measure.
set -euo pipefail
cd "$(dirname "$0")/../.."
size=1920x1080 ticks=600 busy=0 cores=0,1
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --ticks) ticks=$2; shift 2 ;;
    --busy) busy=1; shift ;;
    --cores) cores=$2; shift 2 ;;
    *) echo "usage: $0 [--size WxH] [--ticks N] [--busy] [--cores LIST]" >&2; exit 2 ;;
  esac
done
w=${size%x*} h=${size#*x}
game=${KORVADEL_GAME:-$PWD/build/korvadel} lib=$PWD/build/tools/pacing/korvadel_flip_times.so
[ -x "$game" ] && [ -f "$lib" ] || { echo "build the game first (cmake --build build)" >&2; exit 2; }

dir=$(mktemp -d /tmp/korvadel-pace-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$dir"
}
trap cleanup EXIT
cp -r data "$dir/data"
rm -f "$dir/data/korvadel.cfg" "$dir/data/korvadel-extras.cfg"
printf 'screen_width=%s\nscreen_height=%s\nfullscreen=0\nsound_volume=0\nmusic_volume=0\n' "$w" "$h" >"$dir/data/korvadel.cfg"

fifo=$dir/xvfb.fifo
mkfifo "$fifo"
taskset -c "$cores" Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$num"
if [ "$busy" = 1 ]; then
  for _ in 1 2; do taskset -c "$cores" sh -c 'while :; do :; done' & pids+=($!); done
fi
(cd "$dir" && SDL_AUDIODRIVER=dummy KORVADEL_FLIP_LOG="$dir/flips" LD_PRELOAD="$lib" \
   exec taskset -c "$cores" "$game" >"$dir/out" 2>"$dir/err") &
pids+=($!)
game_pid=$!  # the subshell becomes taskset and then the game
for _ in $(seq 1 150); do
  win=$(xdotool search --name '^Korvadel$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "${win:-}" ] || { echo "no window" >&2; exit 1; }
sleep 1
key() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.25; }
key Right; key Right; key Right   # four players
key Down; key Down   # START (the mode stays BOMBERDASH)
: >"$dir/flips"
key Return
# Skip the first two seconds of play (the level start), then measure.
sleep 2
start=$(wc -l <"$dir/flips")
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat" 2>/dev/null || echo 0; }
cpu0=$(cpu_ticks) wall0=$(date +%s.%N)
need=$((start + 2 * ticks + 1))
for _ in $(seq 1 $((ticks / 5 + 60))); do
  [ "$(wc -l <"$dir/flips")" -ge "$need" ] && break
  sleep 1
done
cpu1=$(cpu_ticks) wall1=$(date +%s.%N)
rss=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || echo 0)
python3 - "$dir/flips" "$start" "$ticks" "$size" "$busy" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
begins = [int(r[0]) for r in rows]
ends = [int(r[1]) for r in rows]
start, ticks = int(sys.argv[2]), int(sys.argv[3])
def series(flips, k):
    return flips[start + k:start + 2 * ticks + 2:2][:ticks + 1]
if min(len(series(begins, 0)), len(series(begins, 1))) < ticks + 1:
    sys.exit("only %d frames were shown" % (len(begins) - start))
# The tick's first frame comes right after its step; the second follows it
# by less than half a tick (it is shown half-way through).
a, b = series(begins, 0), series(begins, 1)
gap = sum(y - x for x, y in zip(a, b)) / len(a) / 1000.0
k_first, k_second = (0, 1) if gap < 50 else (1, 0)
def report(name, t):
    d = sorted((y - x) / 1000.0 for x, y in zip(t, t[1:]))
    mean = sum(d) / len(d)
    p95 = d[int(0.95 * (len(d) - 1))]
    print("  %-22s mean %.2f ms p95 %.2f ms max %.2f ms over 105 ms: %d"
          % (name, mean, p95, d[-1], sum(1 for x in d if x > 105)))
print("size %s busy %s ticks %d, tick lengths between" % (sys.argv[4], sys.argv[5], ticks))
report("half-way frames:", series(begins, k_second))
report("first frames:", series(begins, k_first))
print("  (the times a frame's flip begins; when the flips end:)")
report("half-way frames:", series(ends, k_second))
report("first frames:", series(ends, k_first))
cost = sorted((e - b) / 1000.0 for b, e in zip(begins[start:], ends[start:]))
print("  a flip takes %.2f ms, p95 %.2f ms" % (sum(cost) / len(cost), cost[int(0.95 * (len(cost) - 1))]))
PY
# The game's share of the two cores while it was measured, and its peak memory.
python3 -c "
import os, sys
cpu = (float(sys.argv[2]) - float(sys.argv[1])) / os.sysconf('SC_CLK_TCK')
wall = float(sys.argv[4]) - float(sys.argv[3])
print('  the game used %.1f %% of the two cores (renderer %s), peak memory %.1f MiB' % (50.0 * cpu / wall, sys.argv[6], int(sys.argv[5]) / 1024.0))
" "$cpu0" "$cpu1" "$wall0" "$wall1" "$rss" "${SDL_RENDER_DRIVER:-default}"
