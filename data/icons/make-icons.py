#!/usr/bin/env python3
"""Draws the game's icon (a runner's head with its red headband over the hills) as an SVG and as
PNGs in the sizes desktops use, from the same few shapes. Run it again after changing a shape:
    python3 data/icons/make-icons.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

SKY_TOP, SKY_BOTTOM = (0x5F, 0xAE, 0xE3), (0xB8, 0xDC, 0xF0)
HILL, GROUND = (0x8F, 0xBF, 0x7A), (0x5E, 0xA2, 0x4A)
NINJA, BAND, EYE = (0x1E, 0x22, 0x30), (0xE0, 0x32, 0x3A), (0xFF, 0xFF, 0xFF)

# Shapes on a 256-unit square, y down, painted in order.
HEAD = (124, 126, 72)
BAND_Y = (96, 118)
TAIL = [(188, 100), (246, 70), (240, 92), (196, 112)]
TAIL2 = [(190, 108), (242, 112), (230, 128), (194, 116)]
EYE_RECT = (132, 130, 186, 146, 8)


def rounded_square(x, y, r=52, size=256):
    cx = min(max(x, r), size - r)
    cy = min(max(y, r), size - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= size and 0 <= y <= size


def in_circle(x, y, c):
    return (x - c[0]) ** 2 + (y - c[1]) ** 2 <= c[2] ** 2


def in_polygon(x, y, pts):
    inside = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def in_rounded_rect(x, y, rect):
    x0, y0, x1, y1, r = rect
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The colour at one point, or None outside the icon."""
    if not rounded_square(x, y):
        return None
    t = y / 256
    c = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    if in_circle(x, y, (60, 300, 120)) or in_circle(x, y, (230, 320, 130)):
        c = HILL
    if y > 222:
        c = GROUND
    if in_polygon(x, y, TAIL) or in_polygon(x, y, TAIL2):
        c = BAND
    if in_circle(x, y, HEAD):
        c = NINJA
        if BAND_Y[0] <= y <= BAND_Y[1]:
            c = BAND
        if in_rounded_rect(x, y, EYE_RECT):
            c = EYE
    return c


def png(size):
    n = 4 if size >= 64 else 8  # samples per side: small icons need more to stay smooth
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * 256 / size
                    y = (py + (sy + 0.5) / n) * 256 / size
                    c = colour_at(x, y)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            a = acc[3]
            if a:
                row += bytes([round(acc[0] / a), round(acc[1] / a), round(acc[2] / a),
                              round(255 * a / (n * n))])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def hexc(c):
    return "#%02x%02x%02x" % c


def svg():
    pts = lambda p: " ".join("%g,%g" % q for q in p)
    x0, y0, x1, y1, r = EYE_RECT
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hexc(SKY_TOP)}"/><stop offset="1" stop-color="{hexc(SKY_BOTTOM)}"/>
    </linearGradient>
    <clipPath id="square"><rect width="256" height="256" rx="52"/></clipPath>
    <clipPath id="head"><circle cx="{HEAD[0]}" cy="{HEAD[1]}" r="{HEAD[2]}"/></clipPath>
  </defs>
  <g clip-path="url(#square)">
    <rect width="256" height="256" fill="url(#sky)"/>
    <circle cx="60" cy="300" r="120" fill="{hexc(HILL)}"/>
    <circle cx="230" cy="320" r="130" fill="{hexc(HILL)}"/>
    <rect y="222" width="256" height="34" fill="{hexc(GROUND)}"/>
    <polygon points="{pts(TAIL)}" fill="{hexc(BAND)}"/>
    <polygon points="{pts(TAIL2)}" fill="{hexc(BAND)}"/>
    <circle cx="{HEAD[0]}" cy="{HEAD[1]}" r="{HEAD[2]}" fill="{hexc(NINJA)}"/>
    <rect clip-path="url(#head)" y="{BAND_Y[0]}" width="256" height="{BAND_Y[1] - BAND_Y[0]}" fill="{hexc(BAND)}"/>
    <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{hexc(EYE)}"/>
  </g>
</svg>
"""


def main():
    for size in SIZES:
        folder = os.path.join(HERE, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "tamberlo.png"), "wb") as f:
            f.write(png(size))
    folder = os.path.join(HERE, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "tamberlo.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
