#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The level file layout and the tile picture table are written out in the game, the content
tools and the test driver: every copy must say the same, so a change to one that misses another
fails here instead of in a confusing level."""

import os
import re
import sys
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "content"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import levelc  # noqa: E402
import levelview  # noqa: E402
import zlevel  # noqa: E402


def read(*parts):
    with open(os.path.join(SOURCE, *parts)) as f:
        return f.read()


def constants(header):
    """The integer constexprs and static_assert'ed sizes and offsets of a C++ header."""
    found = {name: int(value) for name, value in
             re.findall(r"constexpr int (\w+) = (\d+);", header)}
    for what, value in re.findall(r"static_assert\((\w+\(level_rec(?:, \w+)?\)) == (\d+)",
                                  header):
        found[what] = int(value)
    return found


class SharedTablesTest(unittest.TestCase):
    def test_the_level_layout_is_the_same_everywhere(self):
        game = constants(read("src", "level", "level.h"))
        self.assertEqual(game["sizeof(level_rec)"], levelc.FILE_BYTES)
        self.assertEqual(game["sizeof(level_rec)"], zlevel.RECORD_SIZE)
        for name, tool, driver in (("cells_per_column", levelc.ROWS, zlevel.ROWS),
                                   ("level_cells", levelc.LEVEL_CELLS, zlevel.CELLS),
                                   ("max_enemies", levelc.MAX_ENEMIES, zlevel.ENEMY_SLOTS),
                                   ("max_items", levelc.MAX_ITEMS, zlevel.ITEM_SLOTS),
                                   ("exit_tile", levelc.EXIT_TILE, zlevel.EXIT_TILE),
                                   ("view_columns", levelc.VIEW_COLUMNS, zlevel.VIEW_COLUMNS)):
            with self.subTest(name):
                self.assertEqual(game[name], tool)
                self.assertEqual(game[name], driver)
        # The driver's writer puts each part at the game's offsets.
        level = zlevel.Level("Offsets")
        level.enemies = [1234]
        level.start = 77
        level.items = [(4321, 3)]
        level.set(5, 9, 1)
        data = level.record()
        self.assertEqual(data[game["offsetof(level_rec, title)"]:][:7], b"Offsets")
        self.assertEqual(int.from_bytes(data[game["offsetof(level_rec, enemy_cells)"]:][:4],
                                        "little"), 1234)
        self.assertEqual(int.from_bytes(data[game["offsetof(level_rec, start_cell)"]:][:4],
                                        "little"), 77)
        cell5 = game["offsetof(level_rec, cells)"] + 8 * 5
        self.assertEqual(data[cell5:cell5 + 5], bytes([9, 0, 0, 0, 1]))
        self.assertEqual(int.from_bytes(data[game["offsetof(level_rec, items)"]:][:4],
                                        "little"), 4321)

    def test_the_tile_pictures_are_the_same_everywhere(self):
        table = re.search(r"img_str\[\] = \{(.*?)nullptr\}", read("src", "screens", "assets.cpp"),
                          re.S).group(1)
        game = re.findall(r'"([^"]+)"', table)
        self.assertEqual(len(game), 15)
        self.assertEqual(list(zlevel.TILE_FILES), game)
        self.assertEqual(list(levelview.TILE_FILES), game)
        built = re.search(r"set\(znk_image_names(.*?)\)", read("tools", "content.cmake"),
                          re.S).group(1).split()
        for name in game:
            self.assertIn(name, built, "the content build makes every tile picture")


if __name__ == "__main__":
    unittest.main()
