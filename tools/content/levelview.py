#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Draws a whole level map into one picture for review: tiles, the backdrop of the map's level
set behind cells without a picture, the hero at its start, the enemies and the items.

usage: levelview.py DATA_DIR MAP.txt OUT.bmp [COLUMNS]
Draws the first COLUMNS columns (default: the map's width).
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import levelc  # noqa: E402
import pixelart  # noqa: E402
import scenes  # noqa: E402

CELL = 16
VIEW_TOP = 75  # the backdrop is seen through the view, which starts at frame row 75


def load_pictures(data, set_dir):
    img = os.path.join(data, "img")
    palette = pixelart.load_palette(os.path.join(img, "palette.txt"))
    pictures, sheets = {}, {}
    for sheet in sorted(glob.glob(os.path.join(img, "*.pix"))):
        parts, pics, colors = pixelart.load_sheet(sheet, palette)
        sheets[os.path.splitext(os.path.basename(sheet))[0]] = (parts, colors)
        for pic in pics:
            pictures[pic[0]] = pixelart.render_picture(pic, parts)
    backdrop = scenes.set_backdrop(palette, set_dir)
    return pictures, backdrop


TILE_FILES = ["black.bmp", "grass.bmp", "bluebrick.bmp", "bluesky.bmp", "brick.bmp",
              "eblock.bmp", "red_brick.bmp", "sand1.bmp", "sand2.bmp", "snow.bmp", "stone.bmp",
              "stone2.bmp", "stone3.bmp", "stone4.bmp", "black.bmp"]


def paste(canvas, picture, x0, y0, keyed):
    for y in range(picture.height):
        for x in range(picture.width):
            rgb = picture.get(x, y)
            if keyed and rgb == (255, 255, 255):
                continue
            canvas.set(x0 + x, y0 + y, rgb)


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    data, source, out = argv[1:4]
    with open(source, encoding="utf-8") as handle:
        text = handle.read()
    try:
        level = levelc.compile_map(source, text)
    except levelc.MapError as error:
        print(f"levelview: {error}", file=sys.stderr)
        return 1
    rows = levelc.parse(source, text)[4]
    width = max(len(r) for _, r in rows)
    columns = int(argv[4]) if len(argv) == 5 else width
    # A map in data/level/brannock is drawn on the Brannock set's backdrop.
    set_dir = os.path.basename(os.path.dirname(os.path.abspath(source)))
    pictures, backdrop = load_pictures(data, set_dir)
    canvas = pixelart.Canvas(columns * CELL, levelc.ROWS * CELL)
    for column in range(columns):
        for row in range(levelc.ROWS):
            cell = column * levelc.ROWS + row
            tile = int.from_bytes(level[460 + 8 * cell:464 + 8 * cell], "little", signed=True)
            x, y = column * CELL, row * CELL
            if 0 <= tile < len(TILE_FILES):
                paste(canvas, pictures[TILE_FILES[tile]], x, y, False)
            else:
                view_x = 75 + (column % 30) * CELL
                for dy in range(CELL):
                    for dx in range(CELL):
                        canvas.set(x + dx, y + dy, backdrop.get(view_x + dx, VIEW_TOP + y + dy))
    for row_index, (_, row) in enumerate(rows):
        for column, char in enumerate(row[:columns]):
            x, y = column * CELL, row_index * CELL
            if char == "@":
                paste(canvas, pictures["hero/hero1.bmp"], x, y, True)
            elif char == "E":
                paste(canvas, pictures["grandma/evil1.bmp"], x, y, True)
            elif char == "*":
                paste(canvas, pictures["col2.bmp"], x, y, True)
    pixelart.write_bmp(out, canvas)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
