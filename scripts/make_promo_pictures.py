#!/usr/bin/env python3
"""Writes the two sample pictures of the cross-promotion campaign that
assets/ads-config.example.json points at (assets/promo/icon.png and
banner.png): plain PNGs made with the standard library only."""
import math
import os
import struct
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def icon(x, y):
    # A crate on an orange disc.
    cx, cy, r = 63.5, 63.5, 60
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    if 34 <= x <= 93 and 34 <= y <= 93:
        edge = x < 40 or x > 87 or y < 40 or y > 87 or abs(x - y) < 4 or abs(x + y - 127) < 4
        return (120, 72, 30, 255) if edge else (196, 136, 70, 255)
    return (240, 140, 40, 255)


def banner(x, y):
    # Sky over a green hill.
    hill = 150 + 30 * math.sin(x / 60.0)
    if y > hill:
        return (80, 160, 70, 255)
    t = y / 256.0
    return (int(110 + 90 * t), int(170 + 60 * t), int(235 + 15 * t), 255)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "promo")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "icon.png"), 128, 128, icon)
    png(os.path.join(out, "banner.png"), 512, 256, banner)
