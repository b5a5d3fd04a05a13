#!/usr/bin/env bash
# The Debian package as a player gets it: checked by lintian and the desktop
# and AppStream validators, its dependencies against the libraries its
# programs link, then unpacked into a scratch root and played from an
# unrelated directory with a fake home on SDL's dummy drivers, keys played in
# by a preloaded script. The saves must land in the home (or below
# XDG_DATA_HOME), the installed files must stay as they were.
#   installed_test.sh PACKAGE.deb KEY_SCRIPT_LIB SOURCE_DIR
set -euo pipefail
deb=$(realpath "$1") keylib=$(realpath "$2") src=$(realpath "$3")
work=$(mktemp -d /tmp/korvadel-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "PACKAGE TEST FAILED: $*"
  for f in "$work"/run*.err; do
    [ -f "$f" ] && { echo "--- $f (last lines)"; grep -v '^key script' "$f" | tail -n 15; }
  done
  exit 1
}

echo "== lintian"
lintian --allow-root --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

echo "== unpacked, validated, dependencies"
root=$work/root
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/korvadel
[ -x "$game" ] || fail "no usr/games/korvadel in the package"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the desktop entry does not validate"
grep -qx 'Path=/usr/share/korvadel' "$root"/usr/share/applications/korvadel.desktop && [ -d "$root/usr/share/korvadel/gfx" ] ||
  fail "the menu entry does not start the game in its installed data"
# The one warning let through: the id is the package's name, not a reverse
# domain name, as the project has no domain of its own yet.
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 || true
! grep -E '^[EW]:' "$work/appstream.txt" | grep -qv 'cid-desktopapp-is-not-rdns' ||
  { cat "$work/appstream.txt"; fail "the AppStream metadata does not validate"; }
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/korvadel.png
  [ "$(file -b "$icon" | grep -o '[0-9]* x [0-9]*')" = "$size x $size" ] || fail "icon ${size}x${size}: $(file -b "$icon")"
done
# The data is what the repository tracks under data/, not whatever the
# working copy's folder holds (a player's own mappack, highscores, tapes).
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  shipped=$(cd "$root/usr/share/korvadel" && find . -type f | sed 's|^\./|data/|' | sort)
  tracked=$(cd "$src" && git ls-files data | while read -r f; do [ -f "$f" ] && echo "$f"; done | sort)
  [ "$shipped" = "$tracked" ] || fail "the packaged data is not the tracked data/: $(diff <(echo "$tracked") <(echo "$shipped") | head -5)"
fi
for prog in "$root"/usr/games/*; do
  [ -f "$root/usr/share/man/man6/$(basename "$prog").6.gz" ] || fail "no manual page for $(basename "$prog")"
done
# Every library package dpkg-shlibdeps finds in the programs is declared.
declared=$(dpkg-deb -f "$deb" Depends)
mkdir -p "$work/shlibs/debian" && touch "$work/shlibs/debian/control"
found=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root"/usr/games/* 2>/dev/null | sed 's/^shlibs:Depends=//')
for pkg in $(echo "$found" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | sort -u); do
  echo "$declared" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep -qx "$pkg" || fail "Depends lacks $pkg (declared: $declared)"
done

(cd "$root" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/installed.sum"

# play N KEYS [VAR=VALUE...]: one run of the installed game from an empty
# directory, only HOME (and what is given) in its environment.
elsewhere=$work/elsewhere home=$work/home
mkdir -p "$elsewhere" "$home"
play() {
  local n=$1 keys=$2; shift 2
  printf '%s\n' "$keys" >"$work/run$n.keys"
  local status=0
  (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     KORVADEL_KEY_SCRIPT="$work/run$n.keys" LD_PRELOAD="$keylib" "$@" "$game" >"$work/run$n.out" 2>"$work/run$n.err") ||
    status=$?
  [ "$status" -eq 0 ] || fail "run $n ended with status $status"
}
# Key numbers of SDL: Up, Down, Right, Left, Return.
U=273 D=274 R=275 L=276 RET=13
tap() { printf '%s down %s\n0 up %s\n' "${2:-3}" "$1" "$1"; }
taps() { local key=$1 n=$2 i; for ((i = 0; i < n; i++)); do tap "$key"; done; }

# his FILE: "name score" of record 0 of a highscore file of 1088 bytes.
his() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) == 1088, len(data)
print(data[:64].split(b'\0')[0].decode('latin-1'), struct.unpack('<i', data[64:68])[0])
PY
}

saves=$home/.local/share/korvadel

echo "== options saved into the home"
play 1 "$(tap $D 10; taps $D 3; tap $RET; taps $D 3; tap $RET; echo '10 quit')"
want=$'name_player1=PLAYER1\nname_player2=PLAYER2\nname_player3=PLAYER3\nname_player4=PLAYER4\nscreen_width=640\nscreen_height=480\nfullscreen=0\nsound_volume=96\nmusic_volume=64'
[ "$(cat "$saves/korvadel.cfg" 2>/dev/null)" = "$want" ] || fail "$saves/korvadel.cfg holds: $(cat "$saves/korvadel.cfg" 2>&1)"

echo "== highscores of an installed mappack below XDG_DATA_HOME"
play 2 "$(tap $D 10; taps $D 4; tap $RET; echo '10 quit')" XDG_DATA_HOME="$work/xdg"
[ "$(his "$work/xdg/korvadel/levels/1-first-steps/level1_0.his")" = "- -1" ] || fail "browsing made no empty table below XDG_DATA_HOME"
[ -f "$work/xdg/korvadel/levels/1-first-steps/highscore0.his" ] || fail "no mappack table below XDG_DATA_HOME"
[ ! -e "$saves/levels" ] || fail "run 2 wrote into the home though XDG_DATA_HOME was set"

echo "== a level of the player's own mappack played to a highscore"
mkdir -p "$saves/levels"
cp -r "$src/tests/e2e_flows/fixtures/twolevels" "$saves/levels/"
echo "debug=1" >>"$saves/korvadel.cfg"
# One player, the last mappack (the player's own sorts after the installed
# ones, whose names begin with their number; Right stops at the last),
# SPEEDRUN, START; then Right held: onto the diamond and into the exit.
play 3 "$(tap $D 10; taps $R 20; taps $D 2; taps $L 5; taps $R 2; tap $U; tap $RET
          echo "20 down $R"; echo "60 up $R"; echo '5 quit')"
grep -q '^Level loaded: twolevels/level1.lev' "$work/run3.err" || fail "the user's mappack was not played (or the user's settings not read)"
[ "$(his "$saves/levels/twolevels/level1_2.his")" = "PLAYER1 1" ] || fail "level 1's table: $(his "$saves/levels/twolevels/level1_2.his" 2>&1)"
for tape in last.tape levels/twolevels/level1_2_1.tape; do
  [ -s "$saves/$tape" ] || fail "no $tape in the home"
done

echo "== nothing written anywhere else"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into its working directory: $(ls -A "$elsewhere")"
(cd "$root" && find . -type f -print0 | sort -z | xargs -0 sha256sum) | cmp -s - "$work/installed.sum" ||
  fail "the installed files changed"
[ "$(cd "$root" && find . -newer "$work/installed.sum" | head -n 1)" = "" ] || fail "something was added to the installed tree"
echo "package test passed ($(du -k "$deb" | cut -f1) KB package)"
