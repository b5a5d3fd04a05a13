#!/usr/bin/env bash
# The browser build's part of the test command: builds build-web/, replays
# every committed tape in WebAssembly under Node against the native replayer,
# and plays the page in headless chromium against the native game's
# pictures of the same screens. Needs the native build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "== the browser build (WebAssembly) =="
web/build.sh
compare_log=$(mktemp)
tests/web/replay_compare.sh build/korvadel-replay build-web/korvadel-replay.js >"$compare_log" ||
  { cat "$compare_log"; rm -f "$compare_log"; exit 1; }
tail -1 "$compare_log"
rm -f "$compare_log"

echo "== the page in headless chromium =="
# The driver is an npm package; a machine whose Node came without npm gets
# Debian's.
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq npm >/dev/null
fi
(cd tests/web/browser && [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent)
frames=$(mktemp -d /tmp/korvadel-web-frames-XXXXXX)
# What the page and the native game showed stays in tests/artifacts/web
# when the comparison fails.
trap 'status=$?; if [ $status -ne 0 ]; then mkdir -p tests/artifacts/web && cp "$frames"/*.png tests/artifacts/web/ 2>/dev/null; fi; rm -rf "$frames"' EXIT
seed=7
tests/web/native_frames.sh build/korvadel build/tests/e2e_flows/korvadel-shot build-web/data "$frames"
build/tools/render/korvadel-render --root build-web --level build-web/data/levels/1-first-steps/level1.lev \
  --mode 4 --players 1 --seed $seed --frame 300 --names PLAYER1 --out "$frames/level.png"
tape=$(find tests/tapes/1-first-steps -name '*-1p.tape' | sort | head -1)
node tests/web/browser/page_test.js build-web/site "$frames" "$frames/level.png" $seed "$tape"

echo "== the page and a native machine in one room of korvadel-server =="
tests/web/net_test.sh build/korvadel-server build/korvadel-netpeer build/korvadel-replay build-web/site
