# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Level files written by the tests: the 64,860-byte record of src/level/level.h."""

import struct

RECORD_SIZE = 64860
CELLS = 8000
ROWS = 24
ENEMY_SLOTS = 50
ITEM_SLOTS = 50
EXIT_TILE = 14
SKY, GRASS = 3, 1  # tile rows of the picture table: bluesky.bmp, grass.bmp
# The tile picture table, by tile number (the exit, 14, shows tile 0's picture).
TILE_FILES = ("black.bmp", "grass.bmp", "bluebrick.bmp", "bluesky.bmp", "brick.bmp",
              "eblock.bmp", "red_brick.bmp", "sand1.bmp", "sand2.bmp", "snow.bmp", "stone.bmp",
              "stone2.bmp", "stone3.bmp", "stone4.bmp", "black.bmp")
VIEW_COLUMNS = 30


def cell(column, row):
    return column * ROWS + row


def read(path):
    """A level file as a Level (a short file reads as zeros, as the game reads it)."""
    with open(path, "rb") as f:
        data = f.read(RECORD_SIZE).ljust(RECORD_SIZE, b"\0")
    level = Level(data[:256].split(b"\0")[0])
    level.enemies = [c for c in struct.unpack_from("<50i", data, 256)]
    level.start, = struct.unpack_from("<i", data, 456)
    for i in range(CELLS):
        level.tiles[i], level.solid[i] = struct.unpack_from("<iB", data, 460 + 8 * i)
    level.items = [struct.unpack_from("<ii", data, 64460 + 8 * i) for i in range(ITEM_SLOTS)]
    return level


def quiet_cells(level, margin_columns=10, margin_rows=5):
    """View cells (at scroll 0) with a drawable tile and no hero, enemy or item near them, so
    that the cell shows its tile picture when play starts. Yields (column, row, tile)."""
    things = [level.start] + [c for c in level.enemies if c] + \
             [c for c, kind in level.items if kind]
    for column in range(VIEW_COLUMNS):
        for row in range(ROWS):
            tile = level.tiles[cell(column, row)]
            if not 0 <= tile < len(TILE_FILES):
                continue
            if any(abs(column - t // ROWS) <= margin_columns and
                   t % ROWS - margin_rows <= row <= t % ROWS + margin_rows for t in things):
                continue
            yield column, row, tile


class Level:
    """A level being built: every cell sky and free unless set otherwise."""

    def __init__(self, title="Test"):
        self.title = title.encode() if isinstance(title, str) else title
        self.tiles = [SKY] * CELLS
        self.solid = [0] * CELLS
        self.enemies = []
        self.items = []
        self.start = 0

    def set(self, index, tile, solid):
        self.tiles[index] = tile
        self.solid[index] = solid

    def floor(self, from_row=20, tile=GRASS, columns=range(0, CELLS // ROWS + 1)):
        """Solid ground from from_row to the bottom row in the given columns."""
        for column in columns:
            for row in range(from_row, ROWS):
                if cell(column, row) < CELLS:
                    self.set(cell(column, row), tile, 1)

    def record(self):
        data = bytearray(RECORD_SIZE)
        data[0:len(self.title)] = self.title[:256]
        enemies = (list(self.enemies) + [0] * ENEMY_SLOTS)[:ENEMY_SLOTS]
        struct.pack_into("<50i", data, 256, *enemies)
        struct.pack_into("<i", data, 456, self.start)
        for i in range(CELLS):
            struct.pack_into("<iB", data, 460 + 8 * i, self.tiles[i], self.solid[i])
        items = (list(self.items) + [(0, 0)] * ITEM_SLOTS)[:ITEM_SLOTS]
        for i, (where, kind) in enumerate(items):
            struct.pack_into("<ii", data, 64460 + 8 * i, where, kind)
        return bytes(data)

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.record())
        return path


def walk_test_level():
    """The level of the --run session: the hero starts on open ground at column 6; an item lies
    at column 8, one step right; an enemy sits in a pit at columns 12-13 that it cannot leave,
    so it kills a hero that walks on, and only once per visit; the exit is at column 2, left of
    the start."""
    level = Level("Walk Test")
    level.floor()
    for column in (12, 13):
        level.set(cell(column, 20), SKY, 0)  # the pit: one row deeper than the ground
    level.start = cell(6, 16)
    level.items = [(cell(8, 17), 1)]
    level.enemies = [cell(12, 17)]
    level.set(cell(2, 16), EXIT_TILE, 0)
    return level


def short_level(number):
    """A short level for long random play: the exit lies a few steps right of the start, with
    an item on the way and an enemy walking towards the hero, so that random walking dies,
    collects and finishes levels often."""
    level = Level("Short %d" % number)
    level.floor()
    level.start = cell(2, 16)
    exit_column = 9 + number % 4
    level.set(cell(exit_column, 16), EXIT_TILE, 0)
    level.items = [(cell(4, 17), 1), (cell(6, 14), 1)]
    level.enemies = [cell(exit_column + 6, 16), cell(exit_column + 12, 16)]
    if number % 2:
        level.set(cell(5, 19), GRASS, 1)  # a step to jump or walk over
        level.set(cell(5, 18), GRASS, 1)
    return level
