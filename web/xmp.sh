#!/usr/bin/env bash
# Builds libxmp (the tracker-module player the page plays the music with)
# for the browser into build-web/xmp/{include,lib}, from Debian's source
# package of it, fetched here at build time (web/source_package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-web/xmp
[ -f "$out/lib/libxmp.a" ] && exit 0
export NODE_PATH=/usr/share/nodejs
dir=$(web/source_package.sh libxmp "$PWD/build-web/xmp-source")
(cd "$dir" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static --disable-depackers --disable-prowizard \
   >/dev/null 2>&1 && emmake make -j"$(nproc 2>/dev/null || echo 2)" >/dev/null 2>&1) ||
  { echo "libxmp did not build for the browser" >&2; exit 1; }
mkdir -p "$out/include" "$out/lib"
cp "$dir/include/xmp.h" "$out/include/"
cp "$dir/lib/libxmp.a" "$out/lib/libxmp.a"
