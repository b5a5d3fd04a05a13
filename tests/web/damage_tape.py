#!/usr/bin/env python3
"""damage_tape.py IN OUT: writes IN with player 1's held direction turned by
one in every input run from the middle on (none becomes right) and the file
hash made right again, so the tape still reads but no longer replays as
recorded."""
import struct
import sys


def fnv1a(data):
    h = 1469598103934665603
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    data = bytearray(open(sys.argv[1], "rb").read())
    pos = 8 + 2 + 2
    pos += 1 + data[pos]                 # mappack
    pos += 4 + 8 + 1 + 1                 # level, level hash, mode, players
    for _ in range(4):                   # names
        pos += 1 + data[pos]
    pos += 1 + 4 + 16 + 1 + 1 + 1 + 4    # switches .. ticks
    (runs,) = struct.unpack_from("<I", data, pos)
    pos += 4
    if runs == 0:
        sys.exit("the tape has no input runs")
    for r in range(runs // 2, runs):
        run = pos + r * 15
        data[run + 2] = (data[run + 2] % 4) + 1
    struct.pack_into("<Q", data, len(data) - 8, fnv1a(data[:-8]))
    open(sys.argv[2], "wb").write(data)


main()
