#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Draws the desktop icon from the hero's own sprite sheet: the aiming hero's head and shoulders
on a rounded sky tile, as PNG at the usual hicolor sizes and as an SVG.

usage: make_icon.py DATA_DIR OUT_DIR   (writes OUT_DIR/hicolor/<size>/apps/zarnok.{png,svg})
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pixelart  # noqa: E402

SIZES_PX = (48, 64, 128, 256)
HERO_PICTURE = "hero/hero_shot2.bmp"
# The 32x32 window of the 32x64 sprite that holds head, scarf and blaster, with sky above the
# head so that the hair stays clear of the tile's rim.
WINDOW_X, WINDOW_Y, TILE = 1, -3, 32
CORNER = 6.0  # tile corner radius, sprite pixels
BORDER = 1.0  # ink ring, sprite pixels


def hero_bust(data):
    palette = pixelart.load_palette(os.path.join(data, "img", "palette.txt"))
    parts, pictures, _ = pixelart.load_sheet(os.path.join(data, "img", "hero.pix"), palette)
    found = [p for p in pictures if p[0] == HERO_PICTURE]
    if not found:
        raise pixelart.ArtError(f"hero.pix has no picture {HERO_PICTURE}")
    canvas = pixelart.render_picture(found[0], parts)
    key = found[0][3]  # the sprite's transparent background colour
    bust = [[None] * TILE for _ in range(TILE)]
    for y in range(TILE):
        for x in range(TILE):
            sx, sy = WINDOW_X + x, WINDOW_Y + y
            if 0 <= sx < canvas.width and 0 <= sy < canvas.height and canvas.get(sx, sy) != key:
                bust[y][x] = canvas.get(sx, sy)
    return bust, palette


def rounded_distance(u, v, inset):
    """Signed distance from the edge of the rounded tile shrunk by inset (negative inside)."""
    half = TILE / 2 - inset
    radius = CORNER - inset
    qx = abs(u - TILE / 2) - (half - radius)
    qy = abs(v - TILE / 2) - (half - radius)
    outside = (max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0.0) - radius


def sky(palette, v):
    top, bottom = palette["sky_light"], palette["sky"]
    t = v / TILE
    return tuple(a + (b - a) * t for a, b in zip(top, bottom))


def sample(bust, palette, u, v):
    """Colour and alpha of one point of the tile, in sprite pixel coordinates."""
    if rounded_distance(u, v, 0.0) > 0:
        return None
    if rounded_distance(u, v, BORDER) > 0:
        return palette["ink"]
    hero = bust[min(int(v), TILE - 1)][min(int(u), TILE - 1)]
    return hero if hero is not None else sky(palette, v)


def render(bust, palette, size):
    # Samples per output pixel and axis: enough for smooth corners and a clean 48 px
    # scale-down; the large sizes are whole multiples of the sprite and need fewer.
    samples = 4 if size <= 64 else 2
    rows = []
    step = TILE / size
    for y in range(size):
        row = bytearray()
        for x in range(size):
            total, hits = [0.0, 0.0, 0.0], 0
            for j in range(samples):
                for i in range(samples):
                    c = sample(bust, palette, (x + (i + 0.5) / samples) * step,
                               (y + (j + 0.5) / samples) * step)
                    if c is not None:
                        hits += 1
                        for k in range(3):
                            total[k] += c[k]
            if hits == 0:
                row += bytes(4)
                continue
            row += bytes(int(t / hits + 0.5) for t in total)
            row.append(int(255 * hits / samples ** 2 + 0.5))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg(bust, palette):
    hexed = lambda c: "#%02x%02x%02x" % tuple(int(v + 0.5) for v in c)  # noqa: E731
    inner = TILE - 2 * BORDER
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
           'viewBox="0 0 %d %d" shape-rendering="crispEdges">' % (TILE, TILE),
           '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
           '</linearGradient>' % (hexed(palette["sky_light"]), hexed(palette["sky"])),
           '<clipPath id="tile"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>'
           '</defs>' % (BORDER, BORDER, inner, inner, CORNER - BORDER),
           '<rect width="%d" height="%d" rx="%g" fill="%s"/>' % (TILE, TILE, CORNER,
                                                                  hexed(palette["ink"])),
           '<g clip-path="url(#tile)"><rect width="%d" height="%d" fill="url(#sky)"/>'
           % (TILE, TILE)]
    for y, line in enumerate(bust):
        x = 0
        while x < TILE:  # one rectangle per run of one colour
            end = x
            while end < TILE and line[end] is not None and line[end] == line[x]:
                end += 1
            if end > x:
                out.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>'
                           % (x, y, end - x, hexed(line[x])))
                x = end
            else:
                x += 1
    out.append("</g></svg>\n")
    return "\n".join(out)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as handle:
        handle.write(data)


def main(argv):
    if len(argv) != 3:
        print("usage: make_icon.py DATA_DIR OUT_DIR", file=sys.stderr)
        return 2
    data, out = argv[1], argv[2]
    try:
        bust, palette = hero_bust(data)
    except pixelart.ArtError as error:
        print(f"make_icon: {error}", file=sys.stderr)
        return 1
    for size in SIZES_PX:
        write(os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps", "zarnok.png"),
              png(render(bust, palette, size), size))
    write(os.path.join(out, "hicolor", "scalable", "apps", "zarnok.svg"),
          svg(bust, palette).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
