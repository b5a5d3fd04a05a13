#!/usr/bin/env bash
# Builds ENet (the network library of network games) for the browser into
# build-web/enet/{include,lib}, from Debian's source package of it, fetched
# here at build time (web/source_package.sh). In the browser emscripten
# carries its UDP datagrams over a WebSocket to the server's port, which
# korvadel-server answers.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-web/enet
[ -f "$out/lib/libenet.a" ] && exit 0
export NODE_PATH=/usr/share/nodejs
dir=$(web/source_package.sh enet "$PWD/build-web/enet-source")
objs=()
for c in callbacks compress host list packet peer protocol unix; do
  emcc -O2 -I"$dir/include" -DHAS_POLL=1 -DHAS_FCNTL=1 -DHAS_INET_PTON=1 -DHAS_INET_NTOP=1 -DHAS_MSGHDR_FLAGS=1 \
       -DHAS_SOCKLEN_T=1 -DHAS_GETADDRINFO=1 -DHAS_GETNAMEINFO=1 -c "$dir/$c.c" -o "$dir/$c.o" ||
    { echo "ENet did not build for the browser" >&2; exit 1; }
  objs+=("$dir/$c.o")
done
mkdir -p "$out/include" "$out/lib"
cp -r "$dir/include/enet" "$out/include/"
rm -f "$out/lib/libenet.a"
emar rcs "$out/lib/libenet.a" "${objs[@]}"
