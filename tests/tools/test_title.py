#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The title picture around the start menu: the logo, the hero, the granny and the castle are
painted where the layout says, and all of them lie outside the black panel the menu draws."""

import os
import re
import sys
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "content"))

import pixelart  # noqa: E402
import scenes  # noqa: E402

WHITE = (255, 255, 255)


def constant(path, name):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as handle:
        match = re.search(r"constexpr int %s = (\d+);" % name, handle.read())
    if not match:
        raise AssertionError(f"{name} not found in {path}")
    return int(match.group(1))


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class TitlePicture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        img = os.path.join(SOURCE, "data", "img")
        palette = pixelart.load_palette(os.path.join(img, "palette.txt"))
        cls.drawn = {}
        for sheet in ("hero.pix", "grandma.pix"):
            parts, pictures, _ = pixelart.load_sheet(os.path.join(img, sheet), palette)
            for picture in pictures:
                cls.drawn[picture[0]] = pixelart.render_picture(picture, parts)
        cls.parts = pixelart.load_sheet(os.path.join(img, "title.pix"), palette)[0]
        cls.palette = palette
        cls.layout = scenes.title_layout(cls.parts, cls.drawn)
        cls.picture = scenes.paint_logo(palette, cls.parts, cls.drawn)

    def test_the_panel_is_the_one_the_menu_draws(self):
        margin = constant("src/screens/menu.cpp", "box_margin_px")
        width = constant("src/level/level.h", "front_w")
        height = constant("src/level/level.h", "front_h")
        self.assertEqual(scenes.MENU_PANEL, (margin, margin, width - 2 * margin,
                                             height - 2 * margin))
        self.assertEqual((self.picture.width, self.picture.height), (width, height))

    def test_what_a_player_must_see_lies_outside_the_panel(self):
        self.assertEqual(set(self.layout), {"logo", "hero", "granny", "castle"})
        for name, box in self.layout.items():
            with self.subTest(name=name):
                x, y, w, h = box
                self.assertTrue(w > 0 and h > 0)
                self.assertTrue(0 <= x and x + w <= 640 and 0 <= y and y + h <= 480, box)
                self.assertFalse(overlaps(box, scenes.MENU_PANEL), box)

    def test_the_figures_are_painted_whole_in_their_boxes(self):
        scale = scenes.FIGURE_SCALE
        for name, frame, flip in (("hero", scenes.HERO_FRAME, False),
                                  ("granny", scenes.GRANNY_FRAME, True)):
            with self.subTest(name=name):
                sprite = self.drawn[frame]
                bx, by, bw, bh = scenes.painted_box(sprite, flip)
                x0, y0, w, h = self.layout[name]
                self.assertEqual((w, h), (bw * scale, bh * scale))
                wrong = 0
                for y in range(sprite.height):
                    for x in range(sprite.width):
                        rgb = sprite.get(sprite.width - 1 - x if flip else x, y)
                        if rgb == WHITE:
                            continue
                        px, py = x0 + (x - bx) * scale, y0 + (y - by) * scale
                        wrong += self.picture.get(px, py) != rgb
                self.assertEqual(wrong, 0, "pixels of the figure painted over or missing")

    def test_the_logo_and_the_castle_fill_their_boxes(self):
        pal = self.palette
        gold = {pal["gold_light"], pal["gold"], pal["gold_dark"], (255, 248, 200)}
        for name, colours in (("logo", None), ("castle", set(scenes.CASTLE_STONE))):
            with self.subTest(name=name):
                x0, y0, w, h = self.layout[name]
                pixels = [self.picture.get(x, y) for y in range(y0, y0 + h)
                          for x in range(x0, x0 + w)]
                if colours is None:
                    # The face's dithered gradient runs between the palette's golds.
                    hits = sum(1 for p in pixels if p in gold or (p[0] > 200 and p[2] < 140))
                else:
                    hits = sum(1 for p in pixels if p in colours)
                self.assertGreater(hits, len(pixels) // 4)


if __name__ == "__main__":
    unittest.main()
