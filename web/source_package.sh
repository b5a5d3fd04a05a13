#!/usr/bin/env bash
# Fetches and unpacks Debian's source package NAME into DIR (emptied first)
# and prints the unpacked folder. Where the machine's package lists name no
# source packages, a source entry is added beside each of its binary ones
# (root or sudo). Nothing fetched here is kept in the repository.
# Usage: web/source_package.sh NAME DIR
set -euo pipefail
name=$1 dir=$2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! apt-cache showsrc "$name" 2>/dev/null | grep -q "^Package: $name\$"; then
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
rm -rf "$dir" && mkdir -p "$dir"
(cd "$dir" && apt-get source -qq "$name" >/dev/null)
found=$(find "$dir" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -1)
[ -n "$found" ] || { echo "$name's source package could not be unpacked" >&2; exit 1; }
echo "$found"
