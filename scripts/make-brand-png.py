#!/usr/bin/env python3
"""Draws the brand banner (1024 x 294 PNG) from plain geometry: a dark field, a ducking curve
drawn as a glowing band, and stepped plinth blocks. Standard library only."""
import math, struct, sys, zlib

W, H = 1024, 294

def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)

def duck(phase):
    # One cycle of a smooth duck: full cut to 7 %, smooth return to 72 %.
    if phase < 0.07:
        return 1.0
    return 1.0 - smooth((phase - 0.07) / 0.65)

rows = []
for y in range(H):
    row = bytearray([0])
    for x in range(W):
        # background: deep blue-grey vertical gradient
        g = y / (H - 1)
        r, gg, b = 18 + 10 * g, 22 + 12 * g, 30 + 16 * g
        # four ducking cycles across the banner
        phase = (x / W * 4.0) % 1.0
        level = 60 + 150 * (1.0 - duck(phase) * 0.8)
        d = abs(y - (H - level))
        glow = math.exp(-d * d / 30.0)
        r += 230 * glow; gg += 160 * glow; b += 70 * glow
        # plinth steps along the floor
        if y > H - 40 and (x // 128) % 2 == 0:
            r, gg, b = r * 0.6 + 90, gg * 0.6 + 70, b * 0.6 + 40
        row += bytes((min(255, int(r)), min(255, int(gg)), min(255, int(b)), 255))
    rows.append(bytes(row))

def chunk(tag, data):
    c = struct.pack(">I", len(data)) + tag + data
    return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1] if len(sys.argv) > 1 else "RIZURozoriOfficial.png", "wb").write(png)
