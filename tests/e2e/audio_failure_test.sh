#!/usr/bin/env bash
# Without a working audio device the game stops with "Unable to open audio!"
# on standard output and status 1, and says on standard error how to play
# without sound. SDL's disk audio driver pointed at a file that cannot be
# created makes the device fail to open. With audio=off in the extras file
# the same machine runs the game silently: it is still in its menu when
# stopped a few seconds later. An installed game (its data beside its
# binary, its saves in the home) names the file in its save folder, which
# is there by then, and the command it gives makes the next start silent.
set -euo pipefail
game=$1 src=$2
. "$(dirname "$0")/lib.sh"
dir=$(fresh_data_dir "$src")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/audio.raw \
  timeout 30 "$game" >game.out 2>game.err || status=$?
echo "exit status $status"
echo "stdout: $(cat game.out)"
echo "stderr: $(cat game.err)"
[ "$status" -eq 1 ]
[ "$(cat game.out)" = "Unable to open audio!" ]
grep -qxF 'To play without sound, put the line audio=off in data/korvadel-extras.cfg (echo audio=off >> data/korvadel-extras.cfg)' game.err
[ "$(grep -c . game.err)" -eq 1 ]

printf 'audio=off\n' >data/korvadel-extras.cfg
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/dir/audio.raw \
  timeout -s TERM 4 "$game" >game.out 2>game.err || status=$?
echo "with audio=off: exit status $status"
echo "stdout: $(cat game.out)"
echo "stderr: $(cat game.err)"
[ "$status" -eq 124 ]
! grep -q 'Unable to open audio' game.out
[ ! -s game.err ]
[ "$(cat data/korvadel-extras.cfg)" = "audio=off" ]
[ ! -e data/korvadel.cfg ]

# Installed: share/korvadel beside bin/, started from an empty directory
# with a home that has no save folder yet.
inst=$dir/inst home=$dir/home elsewhere=$dir/elsewhere
mkdir -p "$inst/bin" "$inst/share" "$home" "$elsewhere"
cp "$game" "$inst/bin/korvadel"
cp -r "$dir/data" "$inst/share/korvadel"
rm -f "$inst/share/korvadel/korvadel-extras.cfg"
installed() {
  (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk \
     SDL_DISKAUDIOFILE=/nonexistent/dir/audio.raw timeout "$@" "$inst/bin/korvadel" >"$dir/inst.out" 2>"$dir/inst.err")
}
status=0
installed 30 || status=$?
echo "installed: exit status $status"
echo "stderr: $(cat "$dir/inst.err")"
saves=$home/.local/share/korvadel
[ "$status" -eq 1 ]
[ "$(cat "$dir/inst.err")" = "To play without sound, put the line audio=off in $saves/korvadel-extras.cfg (echo audio=off >> $saves/korvadel-extras.cfg)" ]
[ -d "$saves" ]
command=$(sed -n 's/.*(\(echo audio=off >> .*\))$/\1/p' "$dir/inst.err")
(cd "$elsewhere" && sh -c "$command")
[ "$(cat "$saves/korvadel-extras.cfg")" = "audio=off" ]
status=0
installed -s TERM 4 || status=$?
echo "installed with audio=off: exit status $status"
[ "$status" -eq 124 ]
[ ! -s "$dir/inst.err" ]
