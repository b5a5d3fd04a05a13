#!/usr/bin/env bash
# The browser build's part of the test command: builds build-web/ and
# replays every committed tape in WebAssembly under Node against the
# native replayer (build/korvadel-replay).
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "== the browser build (WebAssembly) =="
web/build.sh
tests/web/replay_compare.sh build/korvadel-replay build-web/korvadel-replay.js | tail -1
