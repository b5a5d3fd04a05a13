#!/usr/bin/env bash
# The manual pages: every program the package installs has one, each names
# all the others under SEE ALSO, groff reads them without a warning, and
# the game's page tells a newcomer of the extras file, audio=off, the EXTRAS
# screens, pads, tapes and network play, with the commands that turn sound
# off by hand.
#   man_pages_test.sh SOURCE_DIR
set -euo pipefail
src=$1
man=$src/packaging/man
fail() { echo "MAN PAGES: $*"; exit 1; }

# The programs: the game and the tools packaging/install.cmake installs.
tools=$(sed -n 's/^set(korvadel_tools \(.*\))$/\1/p' "$src/packaging/install.cmake")
[ -n "$tools" ] || fail "no tool list in packaging/install.cmake"
programs="korvadel $tools"
for p in $programs; do
  page=$man/$p.6
  [ -f "$page" ] || fail "no manual page for $p"
  warnings=$(groff -t -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$p.6: $warnings"
  see=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$page" | sed 's/\\-/-/g')
  for q in $programs; do
    [ "$q" = "$p" ] && continue
    echo "$see" | grep -q "^\.BR $q (6)" || fail "$p.6 does not name $q under SEE ALSO"
  done
done

text=$(sed 's/\\-/-/g' "$man/korvadel.6")
for want in 'korvadel-extras.cfg' 'audio=off' '^\.SH EXTRAS' 'DISPLAY' 'PLAYERS' 'CONTROLLERS' '^\.SH PADS' \
            '^\.SH TAPES' 'last.tape' '^\.SH NETWORK PLAY' '^\.SH WITHOUT SOUND' \
            '^mkdir -p "${XDG_DATA_HOME:-$HOME/.local/share}/korvadel"$' \
            '^echo audio=off >> "${XDG_DATA_HOME:-$HOME/.local/share}/korvadel/korvadel-extras.cfg"$'; do
  echo "$text" | grep -q -- "$want" || fail "korvadel.6 lacks $want"
done

# The commands the page gives work in an empty home.
home=$(mktemp -d /tmp/korvadel-man-XXXXXX)
trap 'rm -rf "$home"' EXIT
commands=$(echo "$text" | sed -n '/^\.SH WITHOUT SOUND/,/^\.SH FILES/p' | sed -n '/^\.nf$/,/^\.fi$/p' | grep -v '^\.' | head -2)
(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin sh -c "$commands")
[ "$(cat "$home/.local/share/korvadel/korvadel-extras.cfg")" = "audio=off" ] || fail "the page's commands did not write audio=off"
echo "man pages passed"
