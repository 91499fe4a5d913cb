#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The level compiler: the exact file layout of a good map, and a clear error for each bad one."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "content"))

import levelc  # noqa: E402

HEAD = """title: Test Field
background: .
legend:
. 3 free
# 1 solid
map:
"""


def grid(width=40, rows=24, start=(2, 16), door=(30, 16), enemies=(), items=()):
    """A flat field as text rows: ground from row 20, marks at (column, row)."""
    cells = [["." if r < 20 else "#" for _ in range(width)] for r in range(rows)]
    for col, row in enemies:
        cells[row][col] = "E"
    for col, row in items:
        cells[row][col] = "*"
    if start:
        cells[start[1]][start[0]] = "@"
    if door:
        for r in range(door[1], door[1] + 4):
            cells[r][door[0]] = "D"
    return "\n".join("".join(r) for r in cells) + "\n"


class GoodMap(unittest.TestCase):
    def test_layout_of_a_compiled_map(self):
        data = levelc.compile_map("good.txt", HEAD + grid(enemies=[(10, 16)], items=[(5, 19)]))
        self.assertEqual(len(data), 64860)
        self.assertEqual(data[:11], b"Test Field\0")
        enemy0, enemy1 = struct.unpack_from("<2i", data, 256)
        self.assertEqual((enemy0, enemy1), (10 * 24 + 16, 0))
        self.assertEqual(struct.unpack_from("<i", data, 456)[0], 2 * 24 + 16)

        def cell(col, row):
            return struct.unpack_from("<iB", data, 460 + 8 * (col * 24 + row))

        self.assertEqual(cell(0, 0), (3, 0))
        self.assertEqual(cell(0, 20), (1, 1))
        self.assertEqual(cell(30, 17), (14, 0))
        self.assertEqual(cell(2, 16), (3, 0), "a mark lies on the background tile")
        self.assertEqual(cell(5, 19), (3, 0))
        # Past the map's end the last column goes on to the end of the grid.
        self.assertEqual(cell(333, 7), (3, 0))
        self.assertEqual(cell(200, 21), (1, 1))
        self.assertEqual(struct.unpack_from("<2i", data, 64460), (5 * 24 + 19, 1))
        self.assertEqual(struct.unpack_from("<2i", data, 64468), (0, 0))

    def test_a_mark_takes_the_free_tile_to_its_left(self):
        head = HEAD.replace("# 1 solid", "# 1 solid\nk 12 free")
        rows = grid(items=[(6, 10), (7, 10), (9, 20)]).splitlines()
        rows[10] = rows[10][:5] + "k" + rows[10][6:]
        data = levelc.compile_map("marks.txt", head + "\n".join(rows) + "\n")

        def tile(col, row):
            return struct.unpack_from("<i", data, 460 + 8 * (col * 24 + row))[0]

        self.assertEqual((tile(6, 10), tile(7, 10)), (12, 12), "back wall, also past a mark")
        self.assertEqual(tile(9, 20), 3, "a solid left neighbour gives the background")

    def test_the_command_writes_the_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            src, out = os.path.join(tmp, "m.txt"), os.path.join(tmp, "m.zlv")
            with open(src, "w", encoding="utf-8") as handle:
                handle.write(HEAD + grid())
            run = subprocess.run([sys.executable, levelc.__file__, src, out],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(os.path.getsize(out), 64860)


# (case, map text, line named in the error, words the error must contain)
BAD_MAPS = [
    ("too wide", HEAD + grid(width=334), 7, "too wide"),
    ("too tall", HEAD + grid(rows=25), 31, "too tall"),
    ("too short", HEAD + grid(rows=23), 29, "too short"),
    ("no start", HEAD + grid(start=None), 30, "no hero start"),
    ("no exit", HEAD + grid(door=None), 30, "no exit"),
    ("51 enemies", HEAD + grid(width=120, enemies=[(3 + 2 * i, 2) for i in range(51)]), 9,
     "more than 50 enemies"),
    ("51 items", HEAD + grid(width=120, items=[(3 + 2 * i, 5) for i in range(51)]), 12,
     "more than 50 items"),
    ("two starts", HEAD + grid().replace(".", "@", 1), 23, "second hero start"),
    ("unknown character", HEAD + grid().replace(".", "?", 1), 7, "'?'"),
    ("start beyond the first view", HEAD + grid(start=(31, 16)), 23, "first 30 columns"),
    ("no title", HEAD.replace("title: Test Field\n", "") + grid(), 1, "title"),
    ("bad legend line", HEAD.replace("# 1 solid", "# 1 hard"), 5, "free or solid"),
]


class BadMaps(unittest.TestCase):
    def test_each_bad_map_names_its_file_and_line(self):
        for case, text, line, words in BAD_MAPS:
            with self.subTest(case):
                with self.assertRaises(levelc.MapError) as caught:
                    levelc.compile_map("bad.txt", text)
                message = str(caught.exception)
                self.assertTrue(message.startswith(f"bad.txt:{line}: "), message)
                self.assertIn(words, message)

    def test_a_bad_map_writes_no_file_and_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            src, out = os.path.join(tmp, "m.txt"), os.path.join(tmp, "m.zlv")
            with open(src, "w", encoding="utf-8") as handle:
                handle.write(HEAD + grid(door=None))
            run = subprocess.run([sys.executable, levelc.__file__, src, out],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("m.txt:30: no exit", run.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
