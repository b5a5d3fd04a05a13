#!/usr/bin/env bash
# engine_alone.sh PROGRAM ENGINE_OBJECT...
# Fails when PROGRAM (built from the engine's objects and a main of its own)
# needs a shared library beyond the C and C++ run time (and the sanitizers'
# own in their build), or when an engine object needs a symbol that neither
# another engine object defines nor a system library gives (one that the
# program's main or another layer would have to define).
set -euo pipefail
program=$1
shift
fail() { echo "engine_alone: $*" >&2; exit 1; }
[ -x "$program" ] || fail "no program $program"
[ $# -gt 0 ] || fail "no engine objects"

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no shared libraries in $program"
while read -r lib; do
  case "$lib" in
    libc.so.*|libm.so.*|libstdc++.so.*|libgcc_s.so.*|ld-linux*|libasan.so.*|libubsan.so.*|libdl.so.*|libpthread.so.*) ;;
    *) fail "$program needs $lib" ;;
  esac
done <<<"$needed"

# What the program takes from the shared libraries (data such as stderr is
# copied into it, so defined there), and what the linker itself provides.
imports=$( (nm -D "$program" | awk '{print $NF}' | sed 's/@.*//'
            printf '%s\n' _GLOBAL_OFFSET_TABLE_ __dso_handle __cpu_model) | sort -u)
[ -n "$imports" ] || fail "nm found no imports in $program"

defined=$(nm --defined-only "$@" | awk 'NF == 3 {print $3}' | sort -u)
wanted=$(nm --undefined-only "$@" | awk 'NF == 2 && $1 != "w" {print $2}' | sort -u)
[ -n "$defined" ] || fail "nm found no symbols in the engine objects"
outside=$(comm -23 <(echo "$wanted") <(echo "$defined"))
upward=$(comm -23 <(echo "$outside") <(echo "$imports") || true)
if [ -n "$upward" ]; then
  echo "engine_alone: the engine needs symbols from outside it and the system libraries:" >&2
  echo "$upward" | c++filt >&2
  exit 1
fi
echo "engine_alone: $(echo "$outside" | wc -l) outside symbols, all from the system libraries"
