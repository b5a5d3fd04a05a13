#!/usr/bin/env bash
# Builds the browser version into build-web/ with Debian's emscripten:
# the tape replayer for Node (build-web/korvadel-replay.js) and the game's
# page (build-web/site/: index.html, page.js, korvadel.js, .wasm, .data).
# Needs the native build's picture tool (build/korvadel-webpictures).
# Usage: web/build.sh [extra cmake -D options]
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript helpers among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
JOBS=$(nproc 2>/dev/null || echo 2)
cmake --build build --target korvadel-webpictures -j"$JOBS" >/dev/null
web/stage_data.sh build/korvadel-webpictures build-web/data
web/xmp.sh
web/enet.sh
xmp=()
if [ -f build-web/xmp/lib/libxmp.a ]; then xmp=(-DKORVADEL_XMP_DIR="$PWD/build-web/xmp"); fi
if [ -f build-web/enet/lib/libenet.a ]; then xmp+=(-DKORVADEL_ENET_DIR="$PWD/build-web/enet"); fi
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${xmp[@]}" "$@" >/dev/null
elif [ ${#xmp[@]} -gt 0 ]; then
  cmake -B build-web "${xmp[@]}" >/dev/null
fi
# The staged data goes into the game's .data file at its link.
rm -f build-web/site/korvadel.js
cmake --build build-web -j"$JOBS"
