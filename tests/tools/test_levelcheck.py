#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The level checker: every shipped level can be finished and is fair; a level whose exit cannot
be reached is reported stuck at the furthest column the hero gets to; each fairness error and
warning is shown on a small field that has it."""

import os
import re
import struct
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

CELLS_AT = 460  # where the level file's cells begin
HEAD = """title: Checker Field
background: .
legend:
. 3 free
# 1 solid
B 4 solid
map:
"""


def field(walls=(), ground=20, holes=(), enemies=(), items=(), width=40, start=2, door=None,
          tops=()):
    """A field of `width` columns with ground from row `ground`, the hero at column `start` and
    the exit at column `door` (default: six columns before the end); walls and holes are lists
    of (first column, last column, top row, bottom row) turned into bricks or dug out, tops a
    list of (column, row) standing cells made of brick (they may hang in the air); enemies and
    items are (column, row) top-left cells."""
    door = width - 6 if door is None else door
    cells = [["." if r < ground else "#" for _ in range(width)] for r in range(24)]
    for spots, char in ((walls, "B"), (holes, ".")):
        for c0, c1, r0, r1 in spots:
            for c in range(c0, c1 + 1):
                for r in range(r0, r1 + 1):
                    cells[r][c] = char
    for c, r in tops:
        cells[r][c] = "B"
    cells[ground - 4][start] = "@"
    for r in range(ground - 4, ground):
        cells[r][door] = "D"
    for marks, char in ((enemies, "E"), (items, "*")):
        for c, r in marks:
            cells[r][c] = char
    return HEAD + "\n".join("".join(r) for r in cells) + "\n"


def check(*paths, route=False, options=()):
    args = [CHECKER] + (["--route"] if route else []) + list(options) + list(paths)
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

    def test_every_shipped_level_can_be_finished_fairly(self):
        levels = [os.path.join(GAME, s, "level", f"level{n}.zlv")
                  for s in ("", "Brannock") for n in range(1, 9)]
        run = check(*levels)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(len(re.findall(r": finished in \d+ ticks", run.stdout)), 16, run.stdout)
        self.assertNotIn("error", run.stdout)
        # Nor a warning: no blind jump, no item passed through, no level too like another.
        self.assertNotIn("warning", run.stdout)
        # Each level is long: most of the grid's columns, about twenty seconds of walking.
        for path in levels:
            with self.subTest(path):
                line = re.search(re.escape(path) + r": route ([\d.]+) s, .* exit at column (\d+)",
                                 run.stdout)
                self.assertIsNotNone(line, run.stdout)
                self.assertGreaterEqual(float(line.group(1)), 19.5)
                self.assertGreaterEqual(int(line.group(2)), 250)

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
                # Both builds' rules agree here, and what the standard ones show is said once.
                self.assertNotIn("joystick", run.stdout)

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

    def test_route_figures(self):
        # (case, field, what the summary must say)
        cases = [
            ("open field", field(), "route 2.4 s, 0 jumps, tightest jump 8 rows of margin"),
            ("wall of eight rows: no margin", field([(15, 16, 12, 19)]),
             "1 jumps, tightest jump 0 rows of margin"),
            ("wall of five rows", field([(15, 16, 15, 19)]),
             "1 jumps, tightest jump 3 rows of margin"),
            ("two walls", field([(8, 8, 17, 19), (24, 25, 14, 19)]),
             "2 jumps, tightest jump 2 rows of margin"),
            ("a granny penned on the way", field([(14, 14, 19, 19), (40, 40, 19, 19)], width=60,
                                                 enemies=[(26, 16)]),
             "1 of 1 enemies on the route"),
            ("a granny penned below the way",
             field([(10, 14, 12, 19), (15, 30, 12, 12), (31, 31, 13, 19)], width=50,
                   enemies=[(20, 16)]),
             "0 of 1 enemies on the route"),
        ]
        for case, text, words in cases:
            with self.subTest(case):
                run = check(self.compiled("figures", text))
                self.assertIn(words, run.stdout)

    def test_each_unfair_placement_is_an_error(self):
        # (case, field, what the error must say)
        cases = [
            ("a granny half in the ground", field(width=50, enemies=[(30, 18)]),
             "the enemy at column 30, row 18 starts with its body in 4 solid cells"),
            ("a granny right in front of the start", field([(10, 10, 19, 19)], width=50,
                                                          enemies=[(12, 16)]),
             "the enemy at column 12, row 16 starts in the first view 10 columns from the start"),
            ("a granny that walks to the start", field(width=60, enemies=[(24, 16)]),
             "the enemy from column 24, row 16 reaches the start's columns on its own after "
             "21 ticks"),
            # Over a slot one column wide its left column falls and drags the right one into
            # the ground, where it sticks.
            ("a granny that sinks into a slot", field([(6, 6, 19, 19)], width=50,
                                                      enemies=[(26, 16)], holes=[(15, 15, 20, 22)]),
             "the enemy from column 26, row 16 walks into solid ground: at column 15, row 17 "
             "after 12 ticks its body is in 1 solid cells"),
            ("a hero who starts in a wall", field(tops=[(3, 17)]),
             "the hero's body gets into solid cells at column 2, row 16"),
            # The way to the exit on the left drops off a ledge under a low roof, whose edge the
            # joystick build's step left also tests one column beyond (see the demo test).
            ("a ledge only the standard build steps off",
             field(start=28, door=4, walls=[(0, 20, 0, 17)], holes=[(0, 22, 20, 21)]),
             "by the joystick build's rules the hero cannot reach the exit"),
        ]
        for case, text, words in cases:
            with self.subTest(case):
                run = check(self.compiled("unfair", text))
                self.assertEqual(run.returncode, 1, run.stdout)
                self.assertIn("error: " + words, run.stdout)
        # The compiler keeps marks off solid cells, so the item's cell is made solid in the file.
        path = self.compiled("item", field(items=[(20, 18)]))
        with open(path, "r+b") as handle:
            handle.seek(CELLS_AT + 8 * (20 * 24 + 18) + 4)
            handle.write(b"\1")
        run = check(path)
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn("error: the item at column 20, row 18 lies in a solid cell", run.stdout)
        fair = check(self.compiled("fair", field([(10, 10, 19, 19)], width=60, enemies=[(24, 16)])))
        self.assertEqual(fair.returncode, 0, fair.stdout)
        self.assertNotIn("error", fair.stdout)

    def test_the_places_where_the_hero_rose_into_a_wall(self):
        # Meadow Road's exit tower: a gate whose doorway is lower than the tower beside it, and
        # the red wall of The Red Halls, hanging from row 6 to row 14 over the way. A rise that
        # tested only the body's left column let the right one into the brick, where the hero
        # hung; the game's rise tests both, and the checker sees the difference.
        tower = field([(36, 40, 0, 14), (38, 40, 15, 19)], width=44, door=36)
        red_wall = field([(10, 10, 6, 14)], width=40)
        for case, text, place in (("exit tower", tower, "column 35, row 14"),
                                  ("red wall", red_wall, "column 9, row 14")):
            with self.subTest(case):
                path = self.compiled("rise", text)
                old = check(path, options=["--rise-left-only"])
                self.assertEqual(old.returncode, 1, old.stdout)
                self.assertIn("error: the hero's body gets into solid cells at " + place,
                              old.stdout)
                now = check(path)
                self.assertEqual(now.returncode, 0, now.stdout)
                self.assertNotIn("solid cells", now.stdout)

    def test_warnings_carry_their_numbers(self):
        # (case, field, what the warning must say)
        pen = [(10, 10, 19, 19)]  # a kerb the grannies turn at, so none walks to the start
        cases = [
            ("grannies in a pit", field(pen, width=60, enemies=[(24, 16), (30, 16)],
                                        holes=[(40, 41, 20, 22)]),
             ["the pit at columns 40 to 41, row 19 collects 2 enemies",
              "the enemy from column 24, row 16 ends up walking at column 40, row 19 to column "
              "40, where no shot from a place the hero can stand reaches it"]),
            ("items close together", field(width=200, items=[(8, 18), (60, 18)]),
             ["the items at column 8, row 18 and column 60, row 18 are 52 columns apart "
              "(3.9 s at walking pace); an effect lasts 8 s (107 columns)"]),
            ("a granny soon after an item",
             field([(30, 30, 19, 19), (50, 50, 19, 19)], width=70, items=[(12, 18)],
                   enemies=[(40, 16)]),
             ["the enemy from column 40, row 16 walks 19 columns (1.4 s) after the item at "
              "column 12, row 18"]),
            ("a deep drop soon after an item", field(ground=14, width=60, items=[(8, 12)],
                                                     holes=[(30, 33, 14, 19)]),
             ["a drop of 6 rows lies 22 columns (1.6 s) after the item at column 8, row 12"]),
        ]
        for case, text, lines in cases:
            with self.subTest(case):
                run = check(self.compiled("warned", text))
                for words in lines:
                    self.assertIn("warning: " + words, run.stdout)
        # Items under roofs of the hero's height, which he passes only on foot.
        quiet = check(self.compiled("quiet", field([(4, 12, 0, 15), (116, 124, 0, 15)], width=200,
                                                   items=[(8, 16), (120, 16)])))
        self.assertNotIn("warning", quiet.stdout)

    def test_jumps_out_of_sight_and_items_passed_through(self):
        # (case, field, what a warning must say, or None for a field with no warning)
        kerbs = [(52, 52, 19, 19), (68, 68, 19, 19)]
        cases = [
            # Scrolled, the view shows 13 columns ahead of the hero; a jump carries 16.
            ("a pit beyond the view", field(ground=16, width=100, holes=[(50, 70, 16, 22)]),
             r"a jump from column 4\d, row 12 lands out of sight at column 6\d, row 19 \(the "
             r"view ends at column \d+\), a pit 7 rows below the take-off: a blind jump"),
            ("a pit in the first view, seen from every take-off",
             field(ground=16, width=60, holes=[(18, 23, 16, 22)]), None),
            ("a pen beyond the view", field(kerbs, width=90, enemies=[(60, 16)]),
             r"a jump from column \d+, row 16 lands out of sight at column \d+, row 16 \(the view "
             r"ends at column \d+\), within reach of the enemy walking at column \d+, row 16: a blind jump"),
            # Stepping off the wall with Right held, the hero's body takes the star in at the
            # end of one tick and his sideways step carries the pick-up area past it.
            ("a star just past a wall", field([(20, 23, 16, 19)], width=60, items=[(24, 16)]),
             r"the item at column 24, row 16 is passed through without being picked up"),
            # Under a roof of the hero's height nobody passes it but on foot.
            ("a star in a low passage",
             field([(20, 40, 0, 15)], width=60, items=[(30, 16)]), None),
        ]
        for case, text, words in cases:
            with self.subTest(case):
                run = check(self.compiled("sight", text))
                if words is None:
                    self.assertNotIn("warning", run.stdout)
                else:
                    self.assertRegex(run.stdout, "warning: " + words)

    def test_alike_levels_are_warned_about_and_the_table_says_how_alike(self):
        hills = [(c, c + 5, 20 - (c // 6) % 4, 19) for c in range(6, 150, 6)]
        bumps = [(c, c + 2, 18, 19) for c in range(10, 150, 9)]
        first = self.compiled("first", field(hills, width=160))
        shifted = self.compiled("shifted", field([(c + 3, d + 3, t, b) for c, d, t, b in hills],
                                                 width=160))
        other = self.compiled("other", field(bumps, width=160))
        run = check(first, shifted, other, options=["--table"])
        self.assertRegex(run.stdout, r"first.zlv: warning: its floor matches 9\d% of the columns "
                                     r"of .*shifted.zlv \(the limit is 40%\)")
        rows = {line.split(" | ")[0][2:]: line for line in run.stdout.splitlines()
                if line.startswith("| /")}
        self.assertIn("Similarity (limit 40%)", run.stdout)
        self.assertRegex(rows[other], r" \| [0-3]\d% \| 0 \| 0 \|$")
        self.assertRegex(rows[first], r" \| 9\d% \| 0 \| [1-9]\d* \|$")

    def test_the_table_lists_every_level(self):
        paths = [self.compiled("one", field()), self.compiled("two", field([(15, 16, 15, 19)]))]
        run = check(*paths, options=["--table"])
        rows = [line for line in run.stdout.splitlines() if line.startswith("| ")]
        self.assertEqual(len(rows), 3, run.stdout)
        self.assertIn("| Checker Field | 2.4 s | 0 | 8 rows |", rows[1])
        self.assertIn("| Checker Field |", rows[2])

    def test_the_checker_runs_on_the_play_core_alone(self):
        # No SDL, GL, mixer or font library: nothing of a window is needed to judge a level.
        run = subprocess.run(["ldd", CHECKER], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("libc.so", run.stdout)
        for library in ("libSDL2", "libGL", "libEGL", "libfreetype", "libasound"):
            self.assertNotIn(library, run.stdout)

    def test_any_number_of_threads_prints_what_one_thread_prints(self):
        # The shipped levels, a stuck one, a trap, unfair placements and two alike levels: every
        # kind of line, the table and the routes, in the order of the levels given.
        levels = [os.path.join(GAME, s, "level", f"level{n}.zlv")
                  for s in ("", "Brannock") for n in range(1, 9)]
        levels += [self.compiled("stuck", field([(15, 16, 11, 19)])),
                   self.compiled("well", field([], ground=8, holes=[(15, 18, 8, 22)])),
                   self.compiled("crowd", field(enemies=[(4, 16), (9, 16)], items=[(6, 12)])),
                   self.compiled("twin", field([(15, 16, 15, 19)])),
                   os.path.join(self.tmp.name, "none.zlv")]
        one = check(*levels, route=True, options=["--table", "-j", "1"])
        self.assertEqual(one.returncode, 1, one.stdout + one.stderr)
        for needed in ("stuck", "trapped", "error", "warning", "cannot be read", "| Level |"):
            self.assertIn(needed, one.stdout)
        for threads in (["-j", "2"], ["-j7"], []):
            with self.subTest(threads):
                run = check(*levels, route=True, options=["--table"] + threads)
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (one.returncode, one.stdout, one.stderr))
        # The searches with enemies in play: the same report, demo and demo line.
        res, path = self.resources_with("granny", field(enemies=[(28, 16)], width=60,
                                                        walls=[(18, 18, 19, 19),
                                                               (44, 44, 19, 19)]))
        written = []
        for threads in ("1", "3"):
            demo = os.path.join(self.tmp.name, "route.zdm")
            run = check(path, options=["-j", threads, "--resources", res, "--write-demo", demo])
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            with open(demo, "rb") as f, open(demo + ".txt", "rb") as g:
                written.append((run.stdout, run.stderr, f.read(), g.read()))
            os.remove(demo)
        self.assertEqual(written[1], written[0])
        for bad in (["-j", "0"], ["-jx"], ["-j"]):
            with self.subTest(bad):
                run = check(levels[0], options=bad)
                self.assertEqual(run.returncode, 2)
                self.assertIn("-j needs a number of threads", run.stderr)

    def test_a_missing_file_fails(self):
        run = check(os.path.join(self.tmp.name, "none.zlv"))
        self.assertEqual(run.returncode, 1)
        self.assertIn("cannot be read", run.stdout)

    def resources_with(self, name, text):
        """A resource directory of the game's pictures with one level in it; returns both."""
        res = os.path.join(self.tmp.name, "res")
        os.makedirs(res, exist_ok=True)
        if not os.path.exists(os.path.join(res, "img")):
            os.symlink(os.path.abspath(os.path.join(GAME, "img")), os.path.join(res, "img"))
        path = os.path.join(res, name + ".zlv")
        with open(path, "wb") as handle:
            handle.write(levelc.compile_map(name, text))
        return res, path

    def write_demo(self, res, path):
        demo = os.path.join(self.tmp.name, "route.zdm")
        run = check(path, options=["--resources", res, "--write-demo", demo])
        return run, demo

    def test_the_route_with_enemies_in_play_is_written_as_a_demo(self):
        # One enemy walks a pen between the hero and the exit, whose low walls the hero jumps:
        # walking on into it costs a life, so the route shoots it or jumps it.
        res, path = self.resources_with("granny", field(enemies=[(28, 16)], width=60,
                                                        walls=[(18, 18, 19, 19),
                                                               (44, 44, 19, 19)]))
        run, demo = self.write_demo(res, path)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        line = re.search(r"demo .*: granny\.zlv: (\d+) ticks, score (\d+), lives 10, exit reached",
                         run.stdout)
        self.assertIsNotNone(line, run.stdout)
        # The joystick build's rules find a way too.
        self.assertRegex(run.stdout, r"granny\.zlv: with its enemies in play by the joystick "
                                     r"build's rules: [\d.]+ s: \d+ ticks, score \d+, lives 10, "
                                     r"exit reached")
        with open(demo + ".txt") as f:
            self.assertEqual(f.read(), line.group(0)[line.group(0).index("granny.zlv"):] + "\n")
        with open(demo, "rb") as f:
            data = f.read()
        with open(path, "rb") as f:
            level_bytes = f.read()
        self.assertEqual(data[:8], b"ZNKDEMO\x1a")
        version, program, frames, _, level_sum, n = struct.unpack_from("<HBBIQH", data, 8)
        self.assertEqual((version, program, frames), (1, 0, 7))
        self.assertEqual(data[26:26 + n], b"granny.zlv")
        fnv = 14695981039346656037
        for byte in level_bytes:
            fnv = ((fnv ^ byte) * 1099511628211) % (1 << 64)
        self.assertEqual(level_sum, fnv)
        # 1014 values of play state, then one entry per tick and the end marker naming them.
        entries = data[26 + n + 4056:]
        ticks = int(line.group(1))
        self.assertEqual(len(entries), 10 * (ticks + 1))
        marker, _, count = struct.unpack_from("<BBI", entries, 10 * ticks)
        self.assertEqual((marker, count), (0xFF, ticks))
        clocks = [struct.unpack_from("<I", entries, 10 * t + 2)[0] for t in range(ticks)]
        self.assertEqual({b - a for a, b in zip(clocks, clocks[1:])}, {75})
        self.assertLessEqual(max(entries[10 * t] for t in range(ticks)), 15)

        # The level must lie inside the resource directory the game opens it from.
        run = check(self.compiled("outside", field()), options=["--resources", res,
                                                                 "--write-demo", demo])
        self.assertEqual(run.returncode, 1)
        self.assertIn("is not inside the resource directory", run.stderr)

    def test_a_way_only_the_standard_build_lets_through_fails_the_joystick_build(self):
        # The way to the exit on the left drops off a ledge into a passage under a low roof. The
        # joystick build's step left also needs the top cell of the column beyond the one
        # stepped into: the roof's edge, one column before the drop, holds the hero on the ledge.
        text = field(start=28, door=4, walls=[(0, 20, 0, 17)], holes=[(0, 22, 20, 21)])
        res, path = self.resources_with("ledge", text)
        run, demo = self.write_demo(res, path)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"ledge\.zlv: with its enemies in play: demo .*: ledge\.zlv: "
                                     r"\d+ ticks, score 0, lives 10, exit reached")
        self.assertIn("ledge.zlv: with its enemies in play by the joystick build's rules the "
                      "search finds no way to the exit without losing a life", run.stdout)

    def test_a_sprite_picture_missing_or_broken_stops_the_search(self):
        # Without a sprite's size nothing of it could hit, and any level would look finished.
        text = field(enemies=[(28, 16)], width=60, walls=[(18, 18, 19, 19), (44, 44, 19, 19)])
        cases = [
            ("img/hero/hero3.bmp", b"BM" + bytes(8), "its header is cut short at 10 bytes"),
            ("img/grandma/evil6.bmp", None, "No such file"),
            ("img/shot.bmp", b"PK" + bytes(60), "it is not a BMP picture"),
        ]
        for name, content, why in cases:
            with self.subTest(name):
                res = tempfile.mkdtemp(dir=self.tmp.name)
                for sub in ("", "hero", "grandma"):
                    os.makedirs(os.path.join(res, "img", sub), exist_ok=True)
                    source = os.path.join(GAME, "img", sub)
                    for f in os.listdir(source):
                        if f.endswith(".bmp"):
                            os.symlink(os.path.join(source, f), os.path.join(res, "img", sub, f))
                os.unlink(os.path.join(res, name))
                if content is not None:
                    with open(os.path.join(res, name), "wb") as handle:
                        handle.write(content)
                path = os.path.join(res, "granny.zlv")
                with open(path, "wb") as handle:
                    handle.write(levelc.compile_map("granny", text))
                run, demo = self.write_demo(res, path)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn(f"cannot use the picture {res}/{name}: {why}", run.stderr)
                self.assertFalse(os.path.exists(demo))

    def test_a_level_finished_only_by_losing_a_life_is_reported(self):
        # The hero starts in a shaft two columns wide whose bottom is the exit, where an enemy
        # stands: he falls onto it whatever he does.
        text = field(ground=12, start=20, door=36, enemies=[(20, 15)],
                     walls=[(19, 19, 0, 19), (22, 22, 0, 19)], holes=[(20, 21, 12, 19)])
        rows = [list(r) for r in text.split("map:\n")[1].splitlines()]
        for r in range(24):
            rows[r][36] = "." if r < 12 else "#"
        for r in range(16, 20):
            rows[r][20] = "D"
        text = text.split("map:\n")[0] + "map:\n" + "\n".join("".join(r) for r in rows) + "\n"
        res, path = self.resources_with("pit", text)
        run, demo = self.write_demo(res, path)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("finished in", run.stdout)  # without its enemy the level can be finished
        self.assertIn("pit.zlv: with its enemies in play the search finds no way to the exit "
                      "without losing a life", run.stdout)
        self.assertFalse(os.path.exists(demo))


if __name__ == "__main__":
    unittest.main()
