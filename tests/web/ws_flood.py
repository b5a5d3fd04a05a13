#!/usr/bin/env python3
"""A flood at korvadel-server's WebSocket port from one loopback address:
connections that say nothing, half a handshake, bytes that are no request,
and after a good handshake frames the server must refuse (unmasked, of a
length of 2^40, text) or a burst of small messages beyond the rate. At most
HOLD connections are open at once; the flood stops after SECONDS or COUNT
connections, whichever comes first. Prints one line of counts.
  ws_flood.py PORT SOURCE_ADDRESS SECONDS COUNT [HOLD]"""
import os
import random
import socket
import sys
import time

port, source, seconds, count = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
hold = int(sys.argv[5]) if len(sys.argv) > 5 else 24
rng = random.Random(7)
REQUEST = (b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
           b"Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")


def frame(opcode, payload, masked=True):
    key = bytes(rng.randrange(256) for _ in range(4))
    head = bytes([0x80 | opcode])
    n = len(payload)
    m = 0x80 if masked else 0
    head += bytes([m | n]) if n < 126 else bytes([m | 126, n >> 8, n & 255])
    if not masked:
        return head + payload
    return head + key + bytes(b ^ key[i % 4] for i, b in enumerate(payload))


KINDS = {
    "silent": lambda: b"",
    "half": lambda: REQUEST[:40],
    "junk": lambda: os.urandom(6000),
    "unmasked": lambda: REQUEST + frame(2, b"\x80\x00junk", masked=False),
    "huge": lambda: REQUEST + bytes([0x82, 0xFF, 0, 0, 1, 0, 0, 0, 0, 0]) + os.urandom(64),
    "text": lambda: REQUEST + frame(1, b"hello"),
    "burst": lambda: REQUEST + b"".join(frame(2, os.urandom(rng.randrange(1, 60))) for _ in range(1500)),
}
counts = {k: 0 for k in KINDS}
opened = refused = 0
live = []
end = time.monotonic() + seconds
while time.monotonic() < end and opened + refused < count:
    kind = rng.choice(list(KINDS))
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.bind((source, 0))
        s.connect_ex(("127.0.0.1", port))
        time.sleep(0.002)
        data = KINDS[kind]()
        if data:
            s.send(data)
        opened += 1
        counts[kind] += 1
    except OSError:
        refused += 1
        s.close()
        continue
    live.append(s)
    while len(live) > hold:
        live.pop(0).close()
for s in live:
    s.close()
print("flood from %s: %d connections (%s), %d not opened" %
      (source, opened, ", ".join("%s %d" % kv for kv in counts.items()), refused))
