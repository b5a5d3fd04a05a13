#!/usr/bin/env bash
# engine_holds_no_world.sh ENGINE_OBJECT...
# Fails when an engine object keeps writable data as large as one layer of
# the grid (256 KiB) or more: a world (several MiB), a copy of one or a
# grid layer held by the engine itself instead of the world it is handed.
set -euo pipefail
[ $# -gt 0 ] || { echo "engine_holds_no_world: no engine objects" >&2; exit 1; }
limit=$((256 * 1024))
found=$(nm -S --defined-only "$@" | awk 'NF == 4 && $3 ~ /^[BbDd]$/ {print $2, $4}')
[ -n "$found" ] || { echo "engine_holds_no_world: nm found no data symbols" >&2; exit 1; }
large=""
largest=0
while read -r size name; do
  bytes=$((16#$size))
  [ "$bytes" -gt "$largest" ] && largest=$bytes
  [ "$bytes" -ge "$limit" ] && large+="$(echo "$name" | c++filt) ($bytes bytes)"$'\n'
done <<<"$found"
if [ -n "$large" ]; then
  echo "engine_holds_no_world: the engine keeps data as large as a grid layer:" >&2
  printf '%s' "$large" >&2
  exit 1
fi
echo "engine_holds_no_world: the largest writable engine data is $largest bytes"
