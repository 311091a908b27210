#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the application icon: a text sheet with a green tick on a blue square.

One description on a 32 x 32 grid gives the scalable SVG and a PNG at each size
(24-bit colour, written with zlib only: no imaging library needed). The PNGs are
fitted to their pixel grid: straight edges fall on pixel borders and the text
lines are whole pixels thick. At 16 px the sheet holds three thicker lines
instead of four thin ones, which would blur into grey, and the badge and its
tick are larger. The output is the same at every run.

The Windows icon (app/windows/shodovac.ico) holds the same pictures at
ICO_SIZES, put together by icotool (Debian's icoutils): the 256 px one as PNG,
as Windows Vista and later read it, the others as bitmaps, which every program
that reads icons takes.

Usage: tools/make_icon.py [FOLDER [ICO]]    (default app/icons and
app/windows/shodovac.ico; writes shodovac.svg and shodovac-N.png for each N in
SIZES into FOLDER, and the .ico)
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
# The sizes that Windows asks an icon for, at 100 % to 200 % scaling.
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)
GRID = 32  # the design's units per icon edge

BACKGROUND = (31, 78, 140)
SHEET = (250, 250, 250)
FOLD = (200, 208, 220)
LINE = (120, 130, 150)
BADGE = (46, 160, 67)
TICK = (255, 255, 255)


def design(size):
    """The layers, bottom first, in grid units, as drawn at SIZE pixels (None:
    the scalable picture). Each is (kind, colour, geometry)."""
    if size is not None and size < 24:
        lines, thickness = ((10, 21), (14, 17), (18, 17)), 2.0
        badge, tick, tick_width = (22, 22, 9.5), ((17.5, 22.5), (20.5, 25.5), (26.5, 18.5)), 4.0
    else:
        lines, thickness = ((11, 21), (15, 17), (19, 17), (23, 17)), 1.2
        badge, tick, tick_width = (22.5, 22.5, 8.0), ((18.3, 22.8), (21.3, 25.8), (26.8, 19.3)), 3.0
    return [
        ("rect", BACKGROUND, (0, 0, GRID, GRID)),
        # The sheet with its top right corner folded over.
        ("polygon", SHEET, ((6, 3), (18, 3), (24, 9), (24, 29), (6, 29))),
        ("polygon", FOLD, ((18, 3), (18, 9), (24, 9))),
        *(("rect", LINE, (9, top, right - 9, thickness)) for top, right in lines),
        # The badge lies over the sheet's lower right corner.
        ("circle", BADGE, badge),
        ("stroke", TICK, (tick, tick_width)),
    ]


# --- The scalable picture ----------------------------------------------------


def hex_colour(c):
    return "#%02x%02x%02x" % c


def number(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg():
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- SPDX-License-Identifier: MIT -->",
        "<!-- Written by tools/make_icon.py, with the PNGs beside it. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
        'viewBox="0 0 %d %d">' % (GRID, GRID),
    ]
    for kind, colour, geometry in design(None):
        fill = hex_colour(colour)
        if kind == "rect":
            x, y, w, h = map(number, geometry)
            out.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>')
        elif kind == "polygon":
            points = " ".join(f"{number(x)},{number(y)}" for x, y in geometry)
            out.append(f'  <polygon points="{points}" fill="{fill}"/>')
        elif kind == "circle":
            cx, cy, r = map(number, geometry)
            out.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>')
        else:
            points, width = geometry
            path = "M" + " ".join(f"{number(x)} {number(y)}" for x, y in points)
            out.append(
                f'  <path d="{path}" fill="none" stroke="{fill}" stroke-width="{number(width)}" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
            )
    out.append("</svg>")
    return "\n".join(out) + "\n"


# --- The PNGs ----------------------------------------------------------------


def fitted(size):
    """The design at SIZE pixels, in pixel units, with straight edges moved to
    the nearest pixel border; a rectangle keeps at least one pixel each way."""
    scale = size / GRID

    def snap(v):
        return math.floor(v * scale + 0.5)

    layers = []
    for kind, colour, geometry in design(size):
        if kind == "rect":
            x, y, w, h = geometry
            geometry = (snap(x), snap(y), max(1, snap(w)), max(1, snap(h)))
        elif kind == "polygon":
            geometry = tuple((snap(x), snap(y)) for x, y in geometry)
        elif kind == "circle":
            geometry = tuple(v * scale for v in geometry)
        else:
            points, width = geometry
            geometry = (tuple((x * scale, y * scale) for x, y in points), width * scale)
        layers.append((kind, colour, geometry))
    return layers


def inside_polygon(x, y, points):
    """Even-odd rule: a ray to the right crosses the edges an odd number of times."""
    result = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            result = not result
    return result


def near_segment(x, y, a, b, radius):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= radius * radius


def covers(kind, geometry, x, y):
    if kind == "rect":
        gx, gy, w, h = geometry
        return gx <= x < gx + w and gy <= y < gy + h
    if kind == "polygon":
        return inside_polygon(x, y, geometry)
    if kind == "circle":
        cx, cy, r = geometry
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    points, width = geometry
    return any(near_segment(x, y, a, b, width / 2) for a, b in zip(points, points[1:]))


def pixels(size):
    """Rows of RGB bytes; each pixel is the mean of sub x sub samples (finer up to 64 px)."""
    layers = fitted(size)[::-1]  # topmost first
    sub = 8 if size <= 64 else 4
    offsets = [(i + 0.5) / sub for i in range(sub)]
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            total = [0, 0, 0]
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour = next(c for kind, c, g in layers if covers(kind, g, x, y))
                    for i in range(3):
                        total[i] += colour[i]
            row += bytes(round(v / (sub * sub)) for v in total)
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    raw = b"".join(b"\x00" + row for row in pixels(size))
    # Colour type 2 (RGB), 8 bits per sample: 24-bit colour.
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def ico(path, drawn):
    """Writes the .ico at PATH from the PNGs drawn (size: bytes), drawing those missing."""
    icotool = shutil.which("icotool")
    if icotool is None:
        sys.exit("icotool not found: install icoutils (tools/deps.sh test)")
    with tempfile.TemporaryDirectory() as work:
        files = {}
        for size in ICO_SIZES:
            files[size] = os.path.join(work, f"{size}.png")
            with open(files[size], "wb") as f:
                f.write(drawn[size] if size in drawn else png(size))
        bitmaps = [files[size] for size in ICO_SIZES if size < 256]
        subprocess.run([icotool, "-c", "-o", path, "--raw=" + files[256], *bitmaps], check=True)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "app/icons"
    ico_path = sys.argv[2] if len(sys.argv) > 2 else "app/windows/shodovac.ico"
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "shodovac.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    drawn = {}
    for size in SIZES:
        drawn[size] = png(size)
        with open(os.path.join(folder, f"shodovac-{size}.png"), "wb") as f:
            f.write(drawn[size])
    os.makedirs(os.path.dirname(ico_path) or ".", exist_ok=True)
    ico(ico_path, drawn)


if __name__ == "__main__":
    main()
