#!/usr/bin/python3
"""The level checker: every shipped level can be finished; a level whose exit cannot be reached
is reported stuck at the furthest column the hero gets to."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BIN = os.environ.get("ZNK_BIN_DIR", os.path.join(SOURCE, "build"))
GAME = os.environ.get("ZNK_GAME_DIR", os.path.join(BIN, "game"))
CHECKER = os.path.join(BIN, "tools", "levelcheck", "levelcheck")
sys.path.insert(0, os.path.join(SOURCE, "tools", "content"))

import levelc  # noqa: E402

HEAD = """title: Checker Field
background: .
legend:
. 3 free
# 1 solid
B 4 solid
map:
"""


def field(walls, ground=20, holes=()):
    """A 40-column field with ground from row `ground`, the hero at column 2 and the exit at
    column 34; walls and holes are lists of (first column, last column, top row, bottom row)
    turned into bricks or dug out."""
    cells = [["." if r < ground else "#" for _ in range(40)] for r in range(24)]
    for spots, char in ((walls, "B"), (holes, ".")):
        for c0, c1, r0, r1 in spots:
            for c in range(c0, c1 + 1):
                for r in range(r0, r1 + 1):
                    cells[r][c] = char
    cells[ground - 4][2] = "@"
    for r in range(ground - 4, ground):
        cells[r][34] = "D"
    return HEAD + "\n".join("".join(r) for r in cells) + "\n"


def check(*paths, route=False):
    args = [CHECKER] + (["--route"] if route else []) + list(paths)
    return subprocess.run(args, capture_output=True, text=True, timeout=300)


class Checker(unittest.TestCase):
    def setUp(self):
        if not os.path.exists(CHECKER):
            self.fail(f"no level checker at {CHECKER}")
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def compiled(self, name, text):
        path = os.path.join(self.tmp.name, name + ".zlv")
        with open(path, "wb") as handle:
            handle.write(levelc.compile_map(name, text))
        return path

    def test_every_shipped_level_can_be_finished(self):
        levels = [os.path.join(GAME, s, "level", f"level{n}.zlv")
                  for s in ("", "Brannock") for n in range(1, 9)]
        run = check(*levels)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(len(re.findall(r": finished in \d+ ticks", run.stdout)), 16, run.stdout)

    def test_fixtures(self):
        # (case, walls, finished, what the report must say)
        cases = [
            ("open field", [], True, "finished in 32 ticks"),
            ("wall of eight rows: one jump clears it", [(15, 16, 12, 19)], True, "finished in"),
            ("wall of nine rows: too high", [(15, 16, 11, 19)], False,
             "stuck: furthest column reached 13, the exit is at column 34"),
            ("exit walled off up to the sky", [(31, 32, 0, 19), (36, 37, 0, 19)], False,
             "stuck: furthest column reached 29, the exit is at column 34"),
        ]
        for case, walls, finished, words in cases:
            with self.subTest(case):
                run = check(self.compiled("fixture", field(walls)))
                self.assertEqual(run.returncode, 0 if finished else 1, run.stdout + run.stderr)
                self.assertIn(words, run.stdout)

    def test_a_well_too_deep_to_jump_out_of_is_a_trap(self):
        # Ground from row 8; a well four columns wide down to row 22 at columns 15 to 18.
        run = check(self.compiled("well", field([], ground=8, holes=[(15, 18, 8, 22)])))
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertRegex(run.stdout, r"finished in \d+ ticks")
        trap = re.search(r"trapped: the hero can get into column (\d+), row (\d+)", run.stdout)
        self.assertIsNotNone(trap, run.stdout)
        self.assertIn(int(trap.group(1)), range(14, 18))
        # Eight rows deep, one jump gets the hero out again.
        run = check(self.compiled("pit", field([], ground=8, holes=[(15, 18, 8, 15)])))
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertNotIn("trapped", run.stdout)

    def test_the_route_is_shown_on_request(self):
        run = check(self.compiled("open", field([])), route=True)
        self.assertIn("route: Rx32", run.stdout)

    def test_a_missing_file_fails(self):
        run = check(os.path.join(self.tmp.name, "none.zlv"))
        self.assertEqual(run.returncode, 1)
        self.assertIn("cannot be read", run.stdout)


if __name__ == "__main__":
    unittest.main()
