# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Runs an installed game the way a player does: its launcher, started from a working directory
that has nothing to do with the game, on a private X display (so that these tests may run
beside others), driven and watched through the e2e driver."""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import zdriver  # noqa: E402
import zlevel  # noqa: E402

# Where the installed game lives below its prefix.
LAUNCHERS = "games"
PROGRAMS = "lib/games/zarnok"
RESOURCES = "share/games/zarnok"
ICON_SIZES_PX = (48, 64, 128, 256)
SCREEN = "1024x768"


class InstalledGame(zdriver.Game):
    """One run of an installed launcher, started in `workdir`, a directory of its own; the
    screens are recognised by the installed resource directory."""

    def __init__(self, launcher, resources, display, args=()):
        super().__init__(os.path.basename(launcher), env={"DISPLAY": display})
        self.res = resources
        self.workdir = tempfile.mkdtemp(prefix="player-", dir=self.dir)
        # env -C: the launcher itself starts where the player stands.
        self.binary = "/usr/bin/env"
        self.args = ["-C", self.workdir, launcher, *args]


class InstalledGameTestCase(zdriver.GameTestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.display = zdriver.start_display(SCREEN)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()

    def start_installed(self, launcher, resources, args=(), prepare=None):
        game = InstalledGame(launcher, resources, self.display, args)
        self.addCleanup(game.close)
        if prepare:
            prepare(game.workdir)
        game.start()
        self.assertTrue(game.wait_for("znk: initialized", 60.0), game.stderr())
        self.assertIsNotNone(game.find_window(60.0), "no game window")
        return game

    def reach_menu_and_quit(self, launcher, resources, args=()):
        game = self.start_installed(launcher, resources, args)
        self.wait_for_screen(game, "menu", 60.0)
        game.key("Escape")
        self.assert_clean_exit(game, 60.0)
        return game

    def play_level_given_relative(self, launcher, resources):
        """--run with a path relative to the player's directory plays that level: its tiles
        are on the screen where the game's first level has others; and a demo recorded with
        a relative path is written there."""
        level = zlevel.Level("Elsewhere")
        level.floor(tile=9)  # snow, which the first level of the set does not lie on there
        level.start = zlevel.cell(6, 16)
        first = zlevel.read(os.path.join(resources, "level", "level1.zlv"))
        cells = [(c, r, t) for c, r, t in zlevel.quiet_cells(level)
                 if first.tiles[zlevel.cell(c, r)] != t][::7]
        self.assertGreaterEqual(len(cells), 5, "cells that tell the two levels apart")

        def place(where):
            os.makedirs(os.path.join(where, "mine"))
            level.write(os.path.join(where, "mine", "elsewhere.zlv"))

        game = self.start_installed(launcher, resources, ["--record", "mine/elsewhere.zdm",
                                                          "--run", "mine/elsewhere.zlv"],
                                    prepare=place)
        self.wait_for_screen(game, "menu", 60.0)
        self.open_first_level_set(game)
        start_level(self, game)
        shot = zdriver.screenshot(game.display)
        geometry = game.geometry()
        for column, row, tile in cells:
            colour = self.front_pixel(game, shot, 75 + 16 * column + 8, 75 + 16 * row + 8,
                                      geometry)
            picture = self.bitmap(game, zlevel.TILE_FILES[tile])
            self.assertTrue(zdriver.close_to(colour, picture.colours_near(8, 8, 2)),
                            "%s at column %d row %d: %r" % (zlevel.TILE_FILES[tile], column,
                                                             row, colour))
        self.assertNotIn("Error level map", game.stderr())
        game.key("Escape")
        game.key("Escape")
        self.assert_clean_exit(game, 60.0)
        # The demo went where the player stood too, not into the resource directory.
        with open(os.path.join(game.workdir, "mine", "elsewhere.zdm"), "rb") as demo:
            head = demo.read(300)
        self.assertEqual(head[:8], b"ZNKDEMO\x1a")
        # The level by its file name alone: the player's directories stay at home, and the
        # demo plays wherever it is sent with the level beside it.
        size = struct.unpack_from("<H", head, 24)[0]
        self.assertEqual(head[26:26 + size], b"elsewhere.zlv")


def start_level(case, game):
    """From the level intro into play, with the driver's own way when it has one."""
    if hasattr(case, "start_level"):
        case.start_level(game)
        return
    game.key("Return")
    case.wait_for_screen(game, "game", 60.0)


def read_png(path):
    """Width, height and the set of RGBA pixels of an 8-bit RGBA PNG without row filters
    beyond 'none' (what the icon tool writes); anything else raises ValueError."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour_type = struct.unpack_from(">IIBB", chunks[b"IHDR"])
    if (depth, colour_type) != (8, 6):
        return width, height, None
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * width
    pixels = set()
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise ValueError("%s: row filter %d" % (path, row[0]))
        pixels.update(tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(width))
    return width, height, pixels


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)
