#!/usr/bin/env bash
# replay_compare.sh NATIVE_REPLAY WEB_REPLAY_JS
# Replays every committed tape with the native replayer and with the
# WebAssembly one under Node, each in a scratch copy of the tape's mappack,
# and wants the same report from both, byte for byte (ticks, end, scores,
# checksum, verdict) and the same exit status; then the same for a damaged
# copy of every tenth tape, which must fail alike in both.
set -uo pipefail
native=$(realpath "$1") || exit 1
web=$(realpath "$2") || exit 1
root=$(cd "$(dirname "$0")/../.." && pwd)
node=(node --no-experimental-fetch)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The levels a tape replays on: the rule tapes' own (tests/tapes/rules/data),
# else the shipped ones.
levels_of() {
  local tape=$1 pack
  pack=$(basename "$(dirname "$tape")")
  case "$tape" in
    "$root"/tests/tapes/rules/*) echo "$root/tests/tapes/rules/data/levels/$pack" ;;
    *) echo "$root/data/levels/$pack" ;;
  esac
}

# Runs one tape (path $1, replayed on the levels of the tape at $3) with
# both replayers; $2 says what it is.
compare() {
  local tape=$1 what=$2 levels pack
  levels=$(levels_of "$3")
  pack=$(basename "$(dirname "$tape")")
  local out_n out_w st_n st_w
  for side in native web; do
    rm -rf "$scratch/$side" && mkdir -p "$scratch/$side/data/levels/$pack"
    cp "$levels"/level*.lev "$scratch/$side/data/levels/$pack/" 2>/dev/null
  done
  out_n=$(cd "$scratch/native" && "$native" --check --json "$tape" 2>&1); st_n=$?
  last_status=$st_n
  out_w=$(cd "$scratch/web" && "${node[@]}" "$web" --check --json "$tape" 2>&1); st_w=$?
  if [ "$out_n" != "$out_w" ] || [ $st_n -ne $st_w ]; then
    echo "DIFFERENT ($what) $tape"
    echo "  native ($st_n): $out_n"
    echo "  web    ($st_w): $out_w"
    return 1
  fi
  echo "same ($what, status $st_n): $(basename "$(dirname "$tape")")/$(basename "$tape")"
  return 0
}

fails=0 count=0 damaged=0 last_status=0
while IFS= read -r tape; do
  count=$((count + 1))
  compare "$tape" "as recorded" "$tape" || fails=$((fails + 1))
  # As recorded, every tape must replay (a level not found fails alike in both).
  [ "$last_status" -eq 0 ] || { echo "  (it does not replay natively either)"; fails=$((fails + 1)); }
  if [ $((count % 10)) -eq 1 ]; then
    pack=$(basename "$(dirname "$tape")")
    mkdir -p "$scratch/damaged/$pack"
    bad="$scratch/damaged/$pack/$(basename "$tape")"
    python3 "$root/tests/web/damage_tape.py" "$tape" "$bad" || { fails=$((fails + 1)); continue; }
    damaged=$((damaged + 1))
    compare "$bad" "damaged" "$tape" || fails=$((fails + 1))
    # A damaged tape that still passes would show nothing.
    [ "$last_status" -ne 0 ] || {
      echo "the damaged copy of $tape still passes"; fails=$((fails + 1)); }
  fi
done < <(find "$root/tests/tapes" -name '*.tape' | sort)

echo "$count tapes and $damaged damaged copies replayed natively and in WebAssembly: $fails differences"
[ "$count" -gt 0 ] && [ "$fails" -eq 0 ]
