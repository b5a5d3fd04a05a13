#!/usr/bin/env python3
"""How a window's picture is drawn, for the end-to-end scripts:

    png_blocks.py FILE.png SCALE   prints "W H SHARE LIT": the picture's size,
                                   the share (0..1) of its SCALE x SCALE
                                   squares, laid from the middle as the menus
                                   centre a magnified picture, whose pixels
                                   are all one colour, and the share of
                                   pixels that are not black.

Reads the 8-bit RGB or RGBA pictures korvadel-shot writes (no interlace)."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read(64 * 1024 * 1024)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG picture")
    pos, idat, w, h, channels = 8, [], 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0 or w * h > 64 * 1024 * 1024:
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures without interlace")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([bytes(line[x * channels:x * channels + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: png_blocks.py FILE.png SCALE")
    w, h, rows = read_png(sys.argv[1])
    s = int(sys.argv[2])
    ox, oy = (w - (w // s) * s) // 2, (h - (h // s) * s) // 2
    squares = uniform = 0
    for y in range(oy, oy + (h // s) * s, s):
        for x in range(ox, ox + (w // s) * s, s):
            first = rows[y][x]
            squares += 1
            uniform += all(rows[y + j][x + i] == first for j in range(s) for i in range(s))
    lit = sum(p != b"\0\0\0" for row in rows for p in row)
    print(w, h, f"{uniform / max(squares, 1):.4f}", f"{lit / max(w * h, 1):.4f}")


main()
