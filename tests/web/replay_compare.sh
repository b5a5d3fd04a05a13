#!/usr/bin/env bash
# replay_compare.sh NATIVE_REPLAY WEB_REPLAY_JS
# Replays every committed tape with the native replayer and with the
# WebAssembly one under Node, on scratch copies of the levels they were
# played on (the rule tapes' own under tests/tapes/rules/data, else the
# shipped ones), and wants the same report from both, line for line (ticks,
# end, scores, checksum, verdict), every tape replaying natively, and the
# same exit status; then the same for a damaged copy of every tenth tape,
# which must fail alike in both.
set -uo pipefail
native=$(realpath "$1") || exit 1
web=$(realpath "$2") || exit 1
root=$(cd "$(dirname "$0")/../.." && pwd)
node=(node --no-experimental-fetch)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fails=0

# run_group NAME LEVELS TAPE...: both replayers over the tapes in one process
# each, in fresh copies of LEVELS; WANT_OK=1 wants every tape to replay.
run_group() {
  local name=$1 levels=$2
  shift 2
  [ $# -gt 0 ] || return 0
  local side st_n st_w
  for side in native web; do
    rm -rf "$scratch/$side" && mkdir -p "$scratch/$side/data"
    cp -r "$levels" "$scratch/$side/data/levels"
  done
  (cd "$scratch/native" && "$native" --check --json "$@" >"$scratch/$name.native" 2>&1); st_n=$?
  (cd "$scratch/web" && "${node[@]}" "$web" --check --json "$@" >"$scratch/$name.web" 2>&1); st_w=$?
  local lines
  lines=$(wc -l <"$scratch/$name.native")
  if ! cmp -s "$scratch/$name.native" "$scratch/$name.web" || [ $st_n -ne $st_w ]; then
    echo "DIFFERENT ($name): native status $st_n, web status $st_w"
    diff "$scratch/$name.native" "$scratch/$name.web" | head -20
    fails=$((fails + 1))
  else
    echo "same ($name): $# tapes, $lines lines, status $st_n"
  fi
  if [ "${WANT_OK:-0}" = 1 ] && { [ $st_n -ne 0 ] || grep -q '"ok":false' "$scratch/$name.native"; }; then
    echo "  ($name: not every tape replays natively)"
    grep '"ok":false' "$scratch/$name.native" | head -5
    fails=$((fails + 1))
  fi
  if [ "${WANT_OK:-0}" = 0 ] && grep -q '"ok":true' "$scratch/$name.native"; then
    echo "  ($name: a damaged tape still replays)"
    fails=$((fails + 1))
  fi
}

mapfile -t shipped < <(find "$root/tests/tapes" -path "$root/tests/tapes/rules" -prune -o -name '*.tape' -print | sort)
mapfile -t rules < <(find "$root/tests/tapes/rules" -name '*.tape' 2>/dev/null | sort)
WANT_OK=1 run_group shipped "$root/data/levels" "${shipped[@]}"
WANT_OK=1 run_group rules "$root/tests/tapes/rules/data/levels" "${rules[@]}"

# Every tenth tape with one input run changed.
damage() {
  local out=$1 i=0 tape
  shift
  mkdir -p "$out"
  for tape in "$@"; do
    if [ $((i % 10)) -eq 0 ]; then
      local pack
      pack=$(basename "$(dirname "$tape")")
      mkdir -p "$out/$pack"
      python3 "$root/tests/web/damage_tape.py" "$tape" "$out/$pack/$(basename "$tape")" || fails=$((fails + 1))
    fi
    i=$((i + 1))
  done
}
damage "$scratch/damaged-shipped" "${shipped[@]}"
damage "$scratch/damaged-rules" "${rules[@]}"
mapfile -t bad_shipped < <(find "$scratch/damaged-shipped" -name '*.tape' | sort)
mapfile -t bad_rules < <(find "$scratch/damaged-rules" -name '*.tape' | sort)
WANT_OK=0 run_group damaged-shipped "$root/data/levels" "${bad_shipped[@]}"
WANT_OK=0 run_group damaged-rules "$root/tests/tapes/rules/data/levels" "${bad_rules[@]}"

total=$(( ${#shipped[@]} + ${#rules[@]} ))
echo "$total tapes and $(( ${#bad_shipped[@]} + ${#bad_rules[@]} )) damaged copies replayed natively and in WebAssembly: $fails differences"
[ "$total" -gt 0 ] && [ "$fails" -eq 0 ]
