#!/usr/bin/env bash
# Builds libxmp (the tracker-module player the page plays the music with)
# for the browser into build-web/xmp/{include,lib}, from Debian's source
# package of it, fetched here at build time (nothing of it is kept in the
# repository). Where the machine's package lists name no source packages,
# a source entry is added beside each of its binary ones (root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-web/xmp
[ -f "$out/lib/libxmp.a" ] && exit 0
export NODE_PATH=/usr/share/nodejs
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! apt-cache showsrc libxmp 2>/dev/null | grep -q '^Package: libxmp'; then
  list=/etc/apt/sources.list.d/korvadel-source-packages.sources
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$list" ] && continue
    grep -q '^Types:.*deb' "$f" || continue
    sed -n '/^Types:/,/^$/p' "$f" | sed 's/^Types: deb$/Types: deb-src/'
    echo
  done | $sudo tee "$list" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/korvadel-source-packages.list >/dev/null || true
  fi
  $sudo apt-get update -qq
fi
src=$PWD/build-web/xmp-source
rm -rf "$src" && mkdir -p "$src"
(cd "$src" && apt-get source -qq libxmp >/dev/null)
dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name 'libxmp-*' | head -1)
[ -n "$dir" ] || { echo "libxmp's source package could not be unpacked" >&2; exit 1; }
(cd "$dir" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static --disable-depackers --disable-prowizard \
   >/dev/null 2>&1 && emmake make -j"$(nproc 2>/dev/null || echo 2)" >/dev/null 2>&1) ||
  { echo "libxmp did not build for the browser" >&2; exit 1; }
mkdir -p "$out/include" "$out/lib"
cp "$dir/include/xmp.h" "$out/include/"
cp "$dir/lib/libxmp.a" "$out/lib/libxmp.a"
