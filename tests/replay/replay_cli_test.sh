#!/usr/bin/env bash
# korvadel-replay as a program: tapes that replay (exit 0, their lines and
# their JSON), a tape whose level changed (exit 1), tapes that cannot be read
# at all (exit 2, one line each naming the file and the reason).
#   replay_cli_test.sh REPLAY SOURCE_DIR
set -euo pipefail
replay=$1 src=$2
fixtures=$src/tests/replay/fixtures
dir=$(mktemp -d /tmp/korvadel-replay-cli-XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data"
cp -r "$fixtures/levels" "$dir/data/levels"
cp "$fixtures"/*.tape "$dir/"
cd "$dir"
fail() { echo "FAILED: $*"; exit 1; }

# Good tapes: one line each, then the JSON keys the issue names.
out=$("$replay" --check exit.tape dead4.tape coop_menu.tape) || fail "good tapes: status $?: $out"
[ "$(echo "$out" | wc -l)" -eq 3 ] || fail "three lines expected: $out"
echo "$out" | grep -q '^exit.tape: mappack taped level 1 mode VERSUS players 1 ticks 33 end exit scores 1 checksum [0-9a-f]\{16\} ok$' \
  || fail "exit line: $out"
echo "$out" | grep -q '^dead4.tape: .* mode VERSUS players 4 .* end dead scores 0 0 0 0 ' || fail "dead line: $out"
json=$("$replay" --check --json coop_menu.tape) || fail "json status"
python3 - "$json" <<'PY' || fail "json: $json"
import json, sys
o = json.loads(sys.argv[1])
assert set(o) >= {"file", "mappack", "level", "mode", "players", "ticks", "scores", "checksum", "ok"}, o
assert o["file"] == "coop_menu.tape" and o["mappack"] == "taped" and o["mode"] == "COOP", o
assert o["players"] == 2 and o["scores"] == [0, 0] and o["ok"] is True, o
assert len(o["checksum"]) == 16, o
PY
# Without --check the replay is shown but not judged by the status.
"$replay" exit.tape >/dev/null || fail "plain replay status"

# One input run changed (player 1 stands where he walked): the tape fails
# alone, after a good tape and before one, each time with its own ticks and
# why, and the good tape beside it still passes.
python3 - exit.tape stands.tape <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
pos = 12
def skip_text():
    global pos
    pos += 1 + b[pos]
skip_text(); pos += 4 + 8 + 2
for _ in range(4):
    skip_text()
pos += 1 + 4 + 16 + 3
ticks, runs = struct.unpack_from('<II', b, pos); pos += 8
for _ in range(runs):
    if b[pos + 2] != 0:
        b[pos + 2] = 0
        break
    pos += 2 + 13
else:
    sys.exit("no run where player 1 walks")
h = 1469598103934665603
for c in b[:-8]:
    h = ((h ^ c) * 1099511628211) % (1 << 64)
b[-8:] = struct.pack('<Q', h)
open(sys.argv[2], 'wb').write(b)
PY
bad_line='stands.tape: mappack taped level 1 mode VERSUS players 1 ticks 33 end running scores 0 checksum [0-9a-f]\{16\} MISMATCH'
bad_why='stands.tape: the replay played all 33 ticks without the tape'"'"'s end (exit after 33)'
for order in "stands.tape" "exit.tape stands.tape" "stands.tape exit.tape" "dead4.tape stands.tape coop_menu.tape"; do
  set +e
  # shellcheck disable=SC2086
  out=$("$replay" --check $order); st=$?
  # shellcheck disable=SC2086
  json=$("$replay" --check --json $order)
  set -e
  [ "$st" -eq 1 ] || fail "changed run ($order): status $st: $out"
  echo "$out" | grep -q "^$bad_line\$" || fail "changed run ($order): line: $out"
  echo "$out" | grep -qxF "$bad_why" || fail "changed run ($order): why: $out"
  [ "$(echo "$out" | grep -c ' ok$')" -eq $(($(echo "$order" | wc -w) - 1)) ] || fail "changed run ($order): good ones: $out"
  python3 - "$json" <<'PY' || fail "changed run ($order): json: $json"
import json, sys
for line in sys.argv[1].splitlines():
    o = json.loads(line)
    if o["file"] == "stands.tape":
        assert o["ok"] is False and o["ticks"] == 33 and o["end"] == "running", o
        assert o["tick"] == 33 and "without the tape's end (exit after 33)" in o["why"], o
    else:
        assert o["ok"] is True, o
PY
done

# The level changed since the tape was recorded: refused, status 1.
cp -r data/levels/taped data/levels/keep
printf '\n' >>data/levels/taped/level1.lev
set +e
err=$("$replay" --check exit.tape 2>&1 >/dev/null); st=$?
set -e
[ "$st" -eq 1 ] || fail "changed level: status $st"
[ "$err" = "exit.tape: level changed since the tape was recorded" ] || fail "changed level: $err"
# With --json it still gives its line, as every file does.
set +e
json=$("$replay" --check --json exit.tape 2>/dev/null); st=$?
set -e
[ "$st" -eq 1 ] || fail "changed level, json: status $st"
[ "$json" = '{"file":"exit.tape","ok":false,"why":"level changed since the tape was recorded"}' ] \
  || fail "changed level, json: $json"
rm -rf data/levels/taped && mv data/levels/keep data/levels/taped


# Tapes that cannot be read: status 2 and one line each.
: >empty.tape
head -c 40 exit.tape >cut.tape
printf 'not a tape at all, just words\n' >words.tape
head -c 8 exit.tape >magic.tape; printf '\x09\x00\x00\x00' >>magic.tape; tail -c +13 exit.tape >>magic.tape
mkdir dir.tape
mkfifo fifo.tape
ln -s /dev/zero zero.tape
# Flags the format does not have (all 16 set), the checksum made good again.
python3 - exit.tape flags.tape <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[10:12] = b'\xff\xff'
h = 1469598103934665603
for c in b[:-8]:
    h = ((h ^ c) * 1099511628211) % (1 << 64)
b[-8:] = struct.pack('<Q', h)
open(sys.argv[2], 'wb').write(b)
PY
bad="empty.tape cut.tape words.tape magic.tape missing.tape dir.tape fifo.tape zero.tape flags.tape"
set +e
# shellcheck disable=SC2086
err=$(timeout 20 "$replay" --check $bad exit.tape 2>&1 >/dev/null); st=$?
# shellcheck disable=SC2086
json=$(timeout 20 "$replay" --check --json $bad exit.tape 2>/dev/null); st2=$?
set -e
[ "$st" -eq 2 ] && [ "$st2" -eq 2 ] || fail "bad tapes: status $st, with --json $st2 (124: it hung)"
want="empty.tape: empty
cut.tape: truncated
words.tape: not a tape (wrong magic)
magic.tape: made by a newer version of the game
missing.tape: No such file or directory
dir.tape: Is a directory
fifo.tape: not a regular file
zero.tape: not a regular file
flags.tape: unknown flags (made by a newer version of the game?)"
[ "$err" = "$want" ] || fail "bad tape lines:
$err"
python3 - "$json" "$want" <<'PY' || fail "bad tapes, json: $json"
import json, sys
lines = sys.argv[1].splitlines()
want = sys.argv[2].splitlines()
assert len(lines) == len(want) + 1, lines
for line, w in zip(lines, want):
    o = json.loads(line)
    name, why = w.split(": ", 1)
    assert o == {"file": name, "ok": False, "why": why}, (o, w)
assert json.loads(lines[-1])["ok"] is True, lines[-1]
PY
set +e
"$replay" >/dev/null 2>&1; st=$?
"$replay" --bogus exit.tape >/dev/null 2>&1; st2=$?
set -e
[ "$st" -eq 2 ] && [ "$st2" -eq 2 ] || fail "usage errors: $st $st2"
echo "replay cli passed"
