#!/usr/bin/env bash
# A level end on a real full disk: a 1 MiB tmpfs (in a mount namespace of
# its own, so it needs root and unshare; skipped otherwise) holding a full
# table with its row tapes, filled up to leave 0 to 16 KiB free, then one run
# entering row 7. A refused level end leaves the old table and tapes with one
# line naming the full disk; one that fits leaves the new ones; every row
# keeps its own tape and nothing is left over.
#   full_disk_test.sh COMMIT_DRIVER
set -euo pipefail
driver=$1
if [ "${KORVADEL_IN_NAMESPACE:-}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! unshare -m true 2>/dev/null; then
    echo "needs root and a mount namespace: skipped"
    exit 77
  fi
  KORVADEL_IN_NAMESPACE=1 exec unshare -m "$0" "$@"
fi
mnt=$(mktemp -d /tmp/korvadel-full-disk-XXXXXX)
err=$(mktemp /tmp/korvadel-full-disk-err-XXXXXX)
trap 'umount "$mnt" 2>/dev/null; rm -rf "$mnt" "$err"' EXIT
mount -t tmpfs -o size=1M tmpfs "$mnt"
fail() { echo "FAILED: $*"; exit 1; }
seen=""
for free in 0 4 8 12 16; do
  rm -rf "${mnt:?}"/*
  d=$mnt/w
  mkdir -p "$d/data/levels/pack"
  printf 'diamonds 1\nlevel 1\n##########\n#EEEE....#\n#..O..*.X#\n##########\n' >"$d/data/levels/pack/level1.lev"
  python3 - "$d/data/levels/pack" <<'PY'
import struct, sys
d = sys.argv[1]
img = b''
for r in range(16):
    name = ('R%02d' % (r + 1)).encode()
    img += name + b'\0' * (64 - len(name)) + struct.pack('<i', 160 - 10 * r)
    if r != 3:
        open('%s/level1_0_%d.tape' % (d, r + 1), 'w').write('tape of R%02d' % (r + 1))
open(d + '/level1_0.his', 'wb').write(img)
open(d + '/highscore0.his', 'wb').write(b'\0' * 1088)
PY
  dd if=/dev/zero of="$mnt/filler" bs=4096 2>/dev/null || true
  [ "$free" -eq 0 ] || truncate -s "-$((free * 1024))" "$mnt/filler"
  status=0
  (cd "$d" && "$driver" 105 >/dev/null 2>"$err") || status=$?
  state=$(python3 - "$d/data/levels/pack" <<'PY'
import os, sys
d = sys.argv[1]
img = open(d + '/level1_0.his', 'rb').read()
names = [img[i * 68:i * 68 + 64].split(b'\0')[0].decode() for i in range(16)]
bad = []
for r in range(16):
    f = '%s/level1_0_%d.tape' % (d, r + 1)
    n = names[r]
    if n == 'NEWBIE':
        ok = os.path.exists(f) and open(f, 'rb').read(8) == b'KORVTAPE'
    elif n == 'R04':
        ok = not os.path.exists(f)
    else:
        ok = os.path.exists(f) and open(f).read() == 'tape of ' + n
    if not ok:
        bad.append(r + 1)
left = [x for x in os.listdir(d) if '.next' in x or '.pending' in x or '.tmp' in x]
if bad or left:
    sys.exit('rows without their own tape %s, left over %s' % (bad, left))
print('new' if names[6] == 'NEWBIE' else 'old')
PY
) || fail "$free KiB free: $state"
  echo "$free KiB free: status $status, the $state table and its tapes; $(cat "$err")"
  if [ "$status" -ne 0 ]; then
    [ "$state" = old ] || fail "$free KiB free: refused, yet the table changed"
    [ "$(wc -l <"$err")" -eq 1 ] && grep -q "No space left on device" "$err" || fail "$free KiB free: $(cat "$err")"
  else
    [ "$state" = new ] || fail "$free KiB free: written, yet the table is the old one"
  fi
  seen="$seen $state"
done
case "$seen" in *old*new*) ;; *) fail "expected refused and written level ends, saw:$seen" ;; esac
echo "full disk test passed"
