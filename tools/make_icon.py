#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the application icon: a text sheet with a green tick, 32 x 32 pixels,
24-bit colour, written as a PNG with zlib only (no imaging library needed).

Usage: tools/make_icon.py app/icons/shodovac.png
"""
import struct
import sys
import zlib

SIZE = 32
SUB = 4  # samples per pixel edge, for smooth edges

BACKGROUND = (31, 78, 140)
SHEET = (250, 250, 250)
FOLD = (200, 208, 220)
LINE = (120, 130, 150)
BADGE = (46, 160, 67)
TICK = (255, 255, 255)


def colour_at(x, y):
    """The colour of the point (x, y), in pixel units."""
    # The tick badge lies over everything else.
    cx, cy, r = 22.5, 22.5, 8.0
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        if near_segment(x, y, (18.3, 22.8), (21.3, 25.8), 1.5) or near_segment(
            x, y, (21.3, 25.8), (26.8, 19.3), 1.5
        ):
            return TICK
        return BADGE
    # The sheet with its folded top right corner.
    if 6 <= x <= 24 and 3 <= y <= 29:
        if x - 18 > y - 3:  # cut off corner
            return BACKGROUND
        if x >= 18 and y <= 9 and x - 18 <= y - 3:
            return FOLD
        for line_y in (11, 15, 19, 23):
            if line_y <= y <= line_y + 1.2 and 9 <= x <= (21 if line_y == 11 else 17):
                return LINE
        return SHEET
    return BACKGROUND


def near_segment(x, y, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= width * width


def pixel(px, py):
    total = [0, 0, 0]
    for sy in range(SUB):
        for sx in range(SUB):
            c = colour_at(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
            for i in range(3):
                total[i] += c[i]
    return bytes(round(v / (SUB * SUB)) for v in total)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "app/icons/shodovac.png"
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    # Colour type 2 (RGB), 8 bits per sample: 24-bit colour.
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
