#!/usr/bin/env bash
# Builds the browser version into build-web/ with Debian's emscripten:
# the tape replayer for Node and (with web/game.cmake) the game's page.
# Usage: web/build.sh [extra cmake -D options]
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript helpers among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
JOBS=$(nproc 2>/dev/null || echo 2)
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
fi
cmake --build build-web -j"$JOBS"
