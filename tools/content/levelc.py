#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Level compiler: turns a text map (data/level/...) into a 64,860-byte .zlv level file.

A map file has a few header lines, a legend and the map itself:

    title: Green Hills
    background: .          legend character whose tile lies under the marks (@ E * D)
    fill: #                optional: legend character for the columns past the map's end
                           (default: the map's last column repeated)
    legend:
    . 3 free               character, tile number, free or solid, optional comment
    # 1 solid
    map:
    ....24 rows, one character per cell, up to 333 columns...

Marks: @ the hero's start (top-left cell of its 2x4 body), E an enemy (top-left of its body),
* an item, D an exit cell (tile 14, free). A mark lies on the tile of the cell to its left when
that cell is free (so marks inside a back wall show the wall), otherwise on the background.
Lines starting with ';' are comments.
"""

import struct
import sys

ROWS = 24
MAX_COLUMNS = 333
LEVEL_CELLS = 8000
MAX_ENEMIES = 50
MAX_ITEMS = 50
EXIT_TILE = 14
VIEW_COLUMNS = 30
TITLE_BYTES = 256
FILE_BYTES = 64860
MARKS = "@E*D"


class MapError(Exception):
    """A map that cannot become a level; the text carries file and line."""


def fail(path, line, message):
    raise MapError(f"{path}:{line}: {message}")


def parse(path, text):
    """Returns (title, legend, background, fill, rows) with rows as (line number, text)."""
    title = None
    background = None
    fill = None
    legend = {}
    rows = []
    section = "head"
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.rstrip("\r\n")
        if section == "map":
            if line.strip() == "" or line.startswith(";"):
                continue
            rows.append((number, line.rstrip()))
            continue
        stripped = line.strip()
        if stripped == "" or stripped.startswith(";"):
            continue
        if stripped == "legend:":
            section = "legend"
        elif stripped == "map:":
            section = "map"
        elif section == "legend":
            parts = stripped.split()
            if len(parts) < 3 or len(parts[0]) != 1:
                fail(path, number, "legend lines read: CHAR TILE free|solid [comment]")
            char, tile, kind = parts[0], parts[1], parts[2]
            if char in MARKS:
                fail(path, number, f"'{char}' is a mark and cannot be a legend character")
            try:
                tile_number = int(tile)
            except ValueError:
                fail(path, number, f"tile '{tile}' is not a number")
            if kind not in ("free", "solid"):
                fail(path, number, f"'{kind}' must be free or solid")
            legend[char] = (tile_number, 1 if kind == "solid" else 0)
        elif stripped.startswith("title:"):
            title = stripped[len("title:"):].strip()
        elif stripped.startswith("background:"):
            background = (number, stripped[len("background:"):].strip())
        elif stripped.startswith("fill:"):
            fill = (number, stripped[len("fill:"):].strip())
        else:
            fail(path, number, f"unknown header line '{stripped}'")
    return title, legend, background, fill, rows


def compile_map(path, text):
    """Returns the level file bytes for the map text; raises MapError on a bad map."""
    title, legend, background, fill, rows = parse(path, text)
    last_line = len(text.splitlines())
    if title is None:
        fail(path, 1, "no 'title:' line")
    encoded_title = title.encode("utf-8")
    if len(encoded_title) >= TITLE_BYTES:
        fail(path, 1, f"title is {len(encoded_title)} bytes, at most {TITLE_BYTES - 1} fit")
    if not rows:
        fail(path, last_line, "no map rows (a 'map:' line followed by 24 rows)")
    if len(rows) > ROWS:
        fail(path, rows[ROWS][0], f"map is too tall: {len(rows)} rows, a level has {ROWS}")
    if len(rows) < ROWS:
        fail(path, rows[-1][0], f"map is too short: {len(rows)} rows, a level has {ROWS}")
    width = max(len(r) for _, r in rows)
    for number, row in rows:
        if len(row) > MAX_COLUMNS:
            fail(path, number, f"map is too wide: {len(row)} columns, at most {MAX_COLUMNS}")
    if background is None:
        fail(path, 1, "no 'background:' line naming the legend character under the marks")
    if background[1] not in legend:
        fail(path, background[0], f"background '{background[1]}' is not in the legend")
    under = legend[background[1]]
    if fill is not None and fill[1] not in legend:
        fail(path, fill[0], f"fill '{fill[1]}' is not in the legend")

    cells = [(0, 0)] * LEVEL_CELLS
    start = None
    enemies = []
    items = []
    exits = 0
    for row_index, (number, row) in enumerate(rows):
        padded = row.ljust(width, background[1])
        for column, char in enumerate(padded):
            cell = column * ROWS + row_index
            left = cells[cell - ROWS] if column > 0 else under
            if char in "@E*" and (left[1] or left[0] == EXIT_TILE):
                left = under
            if char == "@":
                if start is not None:
                    fail(path, number, "a second hero start '@'")
                if column >= VIEW_COLUMNS:
                    fail(path, number, f"the start must lie in the first {VIEW_COLUMNS} columns")
                start = cell
                cells[cell] = left
            elif char == "E":
                # The file's enemy slots use cell 0 for "no enemy".
                if cell == 0:
                    fail(path, number, "an enemy cannot start in the level's first cell")
                enemies.append((number, cell))
                cells[cell] = left
            elif char == "*":
                items.append((number, cell))
                cells[cell] = left
            elif char == "D":
                exits += 1
                cells[cell] = (EXIT_TILE, 0)
            elif char in legend:
                cells[cell] = legend[char]
            else:
                fail(path, number, f"character '{char}' in column {column + 1} is not in the legend")
    if start is None:
        fail(path, last_line, "no hero start '@'")
    if exits == 0:
        fail(path, last_line, "no exit 'D'")
    if len(enemies) > MAX_ENEMIES:
        fail(path, enemies[MAX_ENEMIES][0], f"more than {MAX_ENEMIES} enemies ({len(enemies)})")
    if len(items) > MAX_ITEMS:
        fail(path, items[MAX_ITEMS][0], f"more than {MAX_ITEMS} items ({len(items)})")

    # Past the map's end the level goes on as its last column (or the fill) so the view and
    # the walls stay closed up to the end of the grid.
    for column in range(width, MAX_COLUMNS + 1):
        for row in range(ROWS):
            cell = column * ROWS + row
            if cell >= LEVEL_CELLS:
                break
            if fill is not None:
                cells[cell] = legend[fill[1]]
            else:
                cells[cell] = cells[(width - 1) * ROWS + row]

    out = bytearray()
    out += encoded_title.ljust(TITLE_BYTES, b"\0")
    enemy_cells = [c for _, c in enemies] + [0] * (MAX_ENEMIES - len(enemies))
    out += struct.pack(f"<{MAX_ENEMIES}i", *enemy_cells)
    out += struct.pack("<i", start)
    for tile, solid in cells:
        out += struct.pack("<iB3x", tile, solid)
    for _, cell in items:
        out += struct.pack("<ii", cell, 1)
    out += bytes(8 * (MAX_ITEMS - len(items)))
    assert len(out) == FILE_BYTES
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        print("usage: levelc.py MAP.txt OUT.zlv", file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    try:
        with open(source, encoding="utf-8") as handle:
            text = handle.read()
        data = compile_map(source, text)
    except MapError as error:
        print(f"levelc: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"levelc: {source}: {error.strerror}", file=sys.stderr)
        return 1
    with open(target, "wb") as handle:
        handle.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
