# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Pixel-art sources: the named palette, .pix sheets of parts and pictures, and 24-bit BMP output.

A .pix sheet:

    colors:                 character to palette name (or #rrggbb) for the grids below
    . white
    k ink
    part NAME               a grid of rows, ended by 'end'; '_' leaves the pixel underneath
    ...rows...
    end
    picture FILE W H [BACKGROUND-CHAR]
    use NAME X Y [flip]     parts placed in order, later ones over earlier ones
    ...or rows drawn at 0,0...
    end

Lines starting with ';' are comments.
"""

import os
import struct


class ArtError(Exception):
    pass


def load_palette(path):
    """Returns {name: (r, g, b)} from lines 'name R G B'."""
    palette = {}
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, start=1):
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 4:
                raise ArtError(f"{path}:{number}: palette lines read: NAME R G B")
            palette[parts[0]] = tuple(int(v) for v in parts[1:])
    return palette


def colour(palette, name, where):
    if name.startswith("#") and len(name) == 7:
        return tuple(int(name[i:i + 2], 16) for i in (1, 3, 5))
    if name not in palette:
        raise ArtError(f"{where}: colour '{name}' is not in the palette")
    return palette[name]


class Canvas:
    def __init__(self, width, height, fill=(255, 255, 255)):
        self.width = width
        self.height = height
        self.px = [fill] * (width * height)

    def get(self, x, y):
        return self.px[y * self.width + x]

    def set(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = rgb

    def blend(self, x, y, rgb, amount):
        if 0 <= x < self.width and 0 <= y < self.height:
            old = self.px[y * self.width + x]
            self.px[y * self.width + x] = tuple(
                int(o + (n - o) * amount + 0.5) for o, n in zip(old, rgb))

    def draw_grid(self, grid, x0, y0, flip=False):
        """grid: list of rows of colours or None (keep)."""
        for dy, row in enumerate(grid):
            n = len(row)
            for dx, rgb in enumerate(row):
                if rgb is None:
                    continue
                x = x0 + (n - 1 - dx if flip else dx)
                self.set(x, y0 + dy, rgb)


def write_bmp(path, canvas):
    """24-bit uncompressed BMP, bottom-up rows padded to 4 bytes."""
    row_bytes = (canvas.width * 3 + 3) & ~3
    pad = bytes(row_bytes - canvas.width * 3)
    data = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        base = y * canvas.width
        for x in range(canvas.width):
            r, g, b = canvas.px[base + x]
            data += bytes((b, g, r))
        data += pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data),
                       2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as handle:
        handle.write(header + info + data)


def load_sheet(path, palette):
    """Returns (parts, pictures): parts {name: grid}; pictures [(file, w, h, bg, steps)]."""
    colors = {"_": None}
    parts = {}
    pictures = []
    block = None
    rows = []
    section = None
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().splitlines()
    for number, raw in enumerate(lines, start=1):
        where = f"{path}:{number}"
        line = raw.rstrip()
        if line.startswith(";"):
            continue
        if block is not None:
            if line.strip() == "end":
                finish_block(block, rows, colors, parts, pictures, path)
                block, rows = None, []
            else:
                rows.append((where, line))
            continue
        stripped = line.strip()
        if not stripped:
            continue
        words = stripped.split()
        if stripped == "colors:":
            section = "colors"
        elif words[0] == "part" and len(words) == 2:
            block, section = ("part", words[1]), None
        elif words[0] == "picture" and len(words) in (4, 5, 6):
            outline = None
            if len(words) == 6 and words[5].startswith("outline:"):
                outline = words[5][len("outline:"):]
            elif len(words) == 6:
                raise ArtError(f"{where}: the sixth word of a picture is outline:CHAR")
            block, section = ("picture", words[1], int(words[2]), int(words[3]),
                              words[4] if len(words) >= 5 else ".", outline), None
        elif section == "colors" and len(words) == 2 and len(words[0]) == 1:
            colors[words[0]] = colour(palette, words[1], where)
        else:
            raise ArtError(f"{where}: cannot read '{stripped}'")
    if block is not None:
        raise ArtError(f"{path}: block '{block[1]}' has no 'end'")
    return parts, pictures, colors


def grid_of(rows, colors):
    grid = []
    for where, line in rows:
        row = []
        for char in line:
            if char not in colors:
                raise ArtError(f"{where}: character '{char}' has no colour")
            row.append(colors[char])
        grid.append(row)
    return grid


def finish_block(block, rows, colors, parts, pictures, path):
    if block[0] == "part":
        parts[block[1]] = grid_of(rows, colors)
        return
    _, name, width, height, background, outline = block
    steps = []
    grid_rows = []
    for where, line in rows:
        words = line.split()
        if words and words[0] == "use":
            if len(words) not in (4, 5):
                raise ArtError(f"{where}: use reads: use PART X Y [flip]")
            steps.append(("use", words[1], int(words[2]), int(words[3]),
                          len(words) == 5 and words[4] == "flip", where))
        else:
            grid_rows.append((where, line))
    if grid_rows:
        steps.insert(0, ("grid", grid_of(grid_rows, colors), 0, 0, False, grid_rows[0][0]))
    if background not in colors or colors[background] is None:
        raise ArtError(f"{path}: picture {name}: background '{background}' has no colour")
    if outline is not None and (outline not in colors or colors[outline] is None):
        raise ArtError(f"{path}: picture {name}: outline '{outline}' has no colour")
    pictures.append((name, width, height, colors[background], steps,
                     colors[outline] if outline is not None else None))


def render_picture(picture, parts):
    name, width, height, background, steps, outline = picture
    canvas = Canvas(width, height, background)
    for kind, what, x, y, flip, where in steps:
        if kind == "grid":
            canvas.draw_grid(what, x, y, flip)
        else:
            if what not in parts:
                raise ArtError(f"{where}: no part '{what}'")
            canvas.draw_grid(parts[what], x, y, flip)
    if outline is not None:
        add_outline(canvas, background, outline)
    return canvas


def add_outline(canvas, background, ink):
    """Rings the figure with one pixel of ink wherever the background touches it."""
    w, h = canvas.width, canvas.height
    src = list(canvas.px)
    for y in range(h):
        for x in range(w):
            if src[y * w + x] != background:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[ny * w + nx] not in (background, ink):
                    canvas.px[y * w + x] = ink
                    break
