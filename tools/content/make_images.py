#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Builds every picture of the resource directory: the .pix sheets of data/img and the painted
scenes (background, title picture, maker's badge) and the backdrops of the level sets
that have their own.

usage: make_images.py DATA_DIR GAME_DIR
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pixelart  # noqa: E402
import scenes  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print("usage: make_images.py DATA_DIR GAME_DIR", file=sys.stderr)
        return 2
    data, game = argv[1], argv[2]
    img = os.path.join(data, "img")
    try:
        palette = pixelart.load_palette(os.path.join(img, "palette.txt"))
        all_parts = {}
        drawn = {}
        for sheet in sorted(glob.glob(os.path.join(img, "*.pix"))):
            parts, pictures, colors = pixelart.load_sheet(sheet, palette)
            all_parts[os.path.splitext(os.path.basename(sheet))[0]] = (parts, colors)
            for picture in pictures:
                canvas = pixelart.render_picture(picture, parts)
                drawn[picture[0]] = canvas
                pixelart.write_bmp(os.path.join(game, "img", picture[0]), canvas)
        for name, canvas in scenes.paint_all(palette, all_parts, drawn):
            pixelart.write_bmp(os.path.join(game, "img", name), canvas)
        for name, canvas in scenes.paint_set_backdrops(palette):
            os.makedirs(os.path.dirname(os.path.join(game, name)), exist_ok=True)
            pixelart.write_bmp(os.path.join(game, name), canvas)
    except pixelart.ArtError as error:
        print(f"make_images: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
