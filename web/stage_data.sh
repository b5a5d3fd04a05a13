#!/usr/bin/env bash
# stage_data.sh PICTURES_TOOL OUT: copies the game's shipped data (the files
# the repository tracks, none of a player's saves) to OUT, with every
# picture also as raw pixels (PICTURES_TOOL, the native
# korvadel-webpictures), and the page's own files beside OUT in site/.
set -euo pipefail
tool=$(realpath "$1")
out=$2
cd "$(dirname "$0")/.."
rm -rf "$out" && mkdir -p "$out"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z data | tar --null -T - -cf - | tar -xf - -C "$out" --strip-components=1
else
  (cd data && tar --exclude='*.his' --exclude='*.tape' --exclude=korvadel.cfg --exclude=korvadel-extras.cfg \
      -cf - .) | tar -xf - -C "$out"
fi
find "$out/gfx" -name '*.png' -o -name '*.jpg' | sort | xargs "$tool"
site=$(dirname "$out")/site
mkdir -p "$site"
cp web/index.html web/page.js "$site/"
cp data/gfx/logo.png "$site/logo.png"
