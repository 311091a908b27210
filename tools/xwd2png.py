#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies a rectangle of an X window dump (the screen file that Xvfb -fbdir
keeps) into a 24-bit PNG, with zlib only.

Usage: tools/xwd2png.py SCREEN_FILE OUT.png [X Y WIDTH HEIGHT]
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    for order in (">", "<"):
        fields = struct.unpack(order + "25I", data[:100])
        if fields[1] == 7:  # file version
            break
    else:
        raise SystemExit("not an X window dump: " + path)
    header_size, _, fmt, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if fmt != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit("only true-colour ZPixmap dumps are handled (depth %d)" % depth)
    offset = header_size + ncolors * 12
    return data, offset, width, height, bytes_per_line, bits_per_pixel // 8, byte_order, masks


def shift_of(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s


def main():
    src, out = sys.argv[1], sys.argv[2]
    data, offset, width, height, bpl, bpp, byte_order, masks = read_xwd(src)
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    x, y = max(x, 0), max(y, 0)
    w, h = min(w, width - x), min(h, height - y)
    shifts = [shift_of(m) for m in masks]
    fmt = ("<" if byte_order == 0 else ">") + ("I" if bpp == 4 else "")
    rows = []
    for row in range(y, y + h):
        line = bytearray(b"\x00")
        base = offset + row * bpl
        for col in range(x, x + w):
            p = base + col * bpp
            if bpp == 4:
                v = struct.unpack_from(fmt, data, p)[0]
            else:
                b = data[p : p + 3]
                v = int.from_bytes(b, "little" if byte_order == 0 else "big")
            line += bytes(((v & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        rows.append(bytes(line))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
