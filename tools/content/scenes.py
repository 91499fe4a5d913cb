# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Painted pictures: the 640x480 background, the 640x480 title picture and the maker's badge.

They are procedural (gradients, ridges, stars) with letter shapes from data/img/title.pix. The
random generator is seeded, so every build paints the same pixels.
"""

import bisect
import math
import random

from pixelart import Canvas

# Ordered-dither thresholds: gradients step in visible bands like hand-dithered pixel art.
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def lerp(a, b, t):
    return tuple(int(x + (y - x) * t + 0.5) for x, y in zip(a, b))


def band_colour(stops, t, x, y, bands):
    """Colour of a quantised, dithered gradient through stops [(t, rgb)] at position t."""
    level = t * bands
    base = int(level)
    if (level - base) * 16 > BAYER4[y & 3][x & 3]:
        base += 1
    q = min(base / bands, 1.0)
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if q <= t1:
            return lerp(c0, c1, (q - t0) / (t1 - t0) if t1 > t0 else 0)
    return stops[-1][1]


def sky(canvas, stops, bands, y0=0, y1=None):
    y1 = canvas.height if y1 is None else y1
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        row = y * canvas.width
        for x in range(canvas.width):
            canvas.px[row + x] = band_colour(stops, t, x, y, bands)


def ridge(width, base, amplitude, seed, roughness=1.0):
    """Heights of a mountain line: a few summed sines plus jitter, one per column."""
    rng = random.Random(seed)
    waves = [(rng.uniform(0.004, 0.012) * (i + 1) * roughness, rng.uniform(0, 6.28),
              amplitude / (i + 1.4)) for i in range(4)]
    heights = []
    for x in range(width):
        h = sum(a * math.sin(x * f + p) for f, p, a in waves)
        heights.append(int(base - h))
    return heights


def fill_below(canvas, heights, top_rgb, bottom_rgb, light_rgb=None):
    for x, top in enumerate(heights):
        for y in range(max(0, top), canvas.height):
            t = (y - top) / max(1, canvas.height - top)
            rgb = lerp(top_rgb, bottom_rgb, min(1.0, t * 1.6))
            if light_rgb is not None and y - top < 2:
                rgb = light_rgb
            canvas.px[y * canvas.width + x] = rgb


def stars(canvas, count, seed, y_max, colours):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.randrange(canvas.width), rng.randrange(y_max)
        c = rng.choice(colours)
        canvas.set(x, y, c)
        if rng.random() < 0.12:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                canvas.blend(x + dx, y + dy, c, 0.5)


def disc(canvas, cx, cy, r, rgb, shade=None):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                c = rgb
                if shade is not None and (x - cx + r * 0.4) ** 2 + (y - cy - r * 0.2) ** 2 > r * r:
                    c = shade
                canvas.set(x, y, c)


def cloud(canvas, cx, base, width, size, rng):
    """A flat-bottomed cumulus: puffs along a base line, shaded underneath."""
    white, shade, under = (248, 251, 255), (220, 230, 246), (196, 210, 236)
    puffs = []
    x = cx - width // 2
    while x < cx + width // 2:
        r = size + rng.randrange(-size // 3, size // 2 + 1)
        middle = 1 - abs(x - cx) / (width / 2 + 1)
        r = max(3, int(r * (0.6 + 0.6 * middle)))
        puffs.append((x, base - r // 2, r))
        x += max(2, r * 2 // 3)
    for px, py, r in puffs:
        for y in range(py - r, min(py + r, base) + 1):
            for x in range(px - r, px + r + 1):
                if (x - px) ** 2 + (y - py) ** 2 > r * r:
                    continue
                rgb = white
                if y > base - 3:
                    rgb = under
                elif (x - px + r * 0.35) ** 2 + (y - py + r * 0.45) ** 2 > r * r:
                    rgb = shade
                canvas.set(x, y, rgb)


def glow(canvas, cx, cy, r, rgb, strength):
    for y in range(max(0, cy - r), min(canvas.height, cy + r + 1)):
        for x in range(max(0, cx - r), min(canvas.width, cx + r + 1)):
            d = math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r
            if d < 1:
                a = strength * (1 - d) ** 2
                if (a * 16) > BAYER4[y & 3][x & 3] * 0.25:
                    canvas.blend(x, y, rgb, min(1.0, a))


def rect(canvas, x0, y0, w, h, rgb):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            canvas.set(x, y, rgb)


def glyph_mask(grid):
    return [[c is not None and c != (255, 255, 255) for c in row] for row in grid]


def stamp(canvas, mask, x0, y0, scale, colour_at, scale_y=None):
    """Draws a letter mask scaled up (scale_y, when given, stretches rows apart from columns);
    colour_at(u, v, w, h) gives the colour at pixel u, v of the w x h letter."""
    scale_y = scale if scale_y is None else scale_y
    for gy, row in enumerate(mask):
        for gx, on in enumerate(row):
            if not on:
                continue
            for sy in range(scale_y):
                for sx in range(scale):
                    u, v = gx * scale + sx, gy * scale_y + sy
                    canvas.set(x0 + u, y0 + v,
                               colour_at(u, v, len(row) * scale, len(mask) * scale_y))


def word_masks(parts, prefix, text):
    return [glyph_mask(parts[prefix + ch]) for ch in text]


def paint_bg(pal):
    """Dusk over far mountains: the frame around the play view and behind the screens."""
    c = Canvas(640, 480)
    sky(c, [(0.0, (18, 14, 44)), (0.45, (58, 36, 98)), (0.75, (170, 76, 112)),
            (1.0, (250, 170, 110))], 14, 0, 330)
    sky(c, [(0.0, (250, 170, 110)), (1.0, (255, 200, 140))], 2, 330, 480)
    stars(c, 260, 7, 230, [(255, 255, 255), (200, 210, 255), (255, 230, 190)])
    disc(c, 512, 92, 30, (250, 240, 214), (214, 200, 180))
    glow(c, 512, 92, 70, (250, 230, 200), 0.35)
    fill_below(c, ridge(640, 300, 70, 3), (70, 42, 96), (40, 26, 64), (120, 70, 130))
    fill_below(c, ridge(640, 360, 45, 11, 1.8), (44, 30, 70), (24, 18, 44), (84, 52, 104))
    fill_below(c, ridge(640, 420, 26, 23, 3.0), (26, 20, 44), (14, 10, 26), (50, 36, 74))
    return c


# Rock layers of the deep, top to bottom: (colour, lit edge) pairs cycled through the strata.
STRATA = [((58, 46, 52), (84, 66, 70)), ((44, 38, 50), (66, 58, 76)), ((70, 54, 44), (100, 78, 60)),
          ((38, 34, 44), (58, 52, 66)), ((62, 50, 58), (90, 72, 80)), ((48, 42, 40), (76, 66, 58))]


def strata(canvas, seed):
    """Bedded rock across the whole picture: wavy layers of differing thickness, each with a
    lit upper edge and a few pebbles, darker towards the roof."""
    rng = random.Random(seed)
    lines = []
    y = -20
    while y < canvas.height + 40:
        lines.append(ridge(canvas.width, y, rng.uniform(4, 14), rng.randrange(1000), 1.4))
        y += rng.randrange(22, 52)
    for index, (upper, lower) in enumerate(zip(lines, lines[1:])):
        rock, edge = STRATA[index % len(STRATA)]
        for x in range(canvas.width):
            top, bottom = upper[x], lower[x]
            for y in range(max(0, top), min(canvas.height, bottom)):
                depth = (y - top) / max(1, bottom - top)
                shade = 0.82 + 0.18 * (1 - depth)
                roof = 0.55 + 0.45 * min(1.0, y / 300)
                rgb = tuple(int(c * shade * roof) for c in rock)
                if y - top < 2:
                    rgb = tuple(int(c * roof) for c in edge)
                elif (x * 7 + y * 13 + index * 5) % 97 == 0:
                    rgb = tuple(int(c * 1.25 * roof) for c in rock)
                canvas.px[y * canvas.width + x] = rgb


def stalactite(canvas, x, length, width, rgb, shade):
    for dy in range(length):
        half = max(0, int(width * (1 - dy / length) / 2))
        for dx in range(-half, half + 1):
            canvas.set(x + dx, dy, shade if dx > half // 2 else rgb)


def lantern(canvas, x, y, chain):
    """A miner's lantern on a chain from the roof: iron cage, warm flame, light on the rock."""
    glow(canvas, x, y + 8, 64, (255, 190, 96), 0.55)
    glow(canvas, x, y + 8, 22, (255, 220, 140), 0.5)
    iron, iron_dark = (40, 34, 30), (22, 18, 18)
    for dy in range(y - chain, y - 3):
        canvas.set(x, dy, iron if dy % 3 else iron_dark)
    rect(canvas, x - 4, y - 3, 9, 2, iron)
    rect(canvas, x - 5, y - 1, 11, 14, iron_dark)
    rect(canvas, x - 4, y, 9, 12, (255, 214, 120))
    rect(canvas, x - 2, y + 3, 5, 7, (255, 246, 200))
    for bar in (x - 2, x + 2):
        rect(canvas, bar, y, 1, 12, iron)
    rect(canvas, x - 5, y + 13, 11, 2, iron)


def paint_cave_bg(pal):
    """The Brannock deep: bedded rock in every direction, stalactites from the roof and
    lanterns hung along the galleries. No sky."""
    c = Canvas(640, 480, (20, 18, 24))
    strata(c, 41)
    rng = random.Random(43)
    for _ in range(26):
        x = rng.randrange(0, 640)
        stalactite(c, x, rng.randrange(12, 54), rng.randrange(6, 16), (46, 40, 52), (30, 26, 36))
    for x, y, chain in ((40, 120, 110), (200, 70, 60), (330, 150, 140), (470, 90, 80),
                        (604, 160, 150), (120, 300, 290), (560, 330, 320), (290, 420, 400)):
        lantern(c, x, y, chain)
    # A low, dark floor of rubble to stand the scene on.
    fill_below(c, ridge(640, 452, 6, 29, 3.0), (34, 28, 30), (16, 14, 18), (60, 50, 50))
    return c


# The level sets that bring their own backdrop: the set's source directory under data/level,
# the picture's path in the resource directory, and its painter.
SET_BACKDROPS = {"brannock": ("Brannock/img/bg.bmp", paint_cave_bg)}


def paint_set_backdrops(pal):
    return [(path, paint(pal)) for path, paint in SET_BACKDROPS.values()]


def set_backdrop(pal, set_dir):
    """The backdrop a set's levels are played on: its own, or the shared dusk."""
    own = SET_BACKDROPS.get(set_dir)
    return own[1](pal) if own else paint_bg(pal)


def sprite(canvas, picture, x0, y0, scale, flip=False):
    """Pastes a white-keyed picture scaled up by a whole number."""
    for y in range(picture.height):
        for x in range(picture.width):
            rgb = picture.get(picture.width - 1 - x if flip else x, y)
            if rgb != (255, 255, 255):
                rect(canvas, x0 + x * scale, y0 + y * scale, scale, scale, rgb)


# The start menu fills this rectangle with black (src/screens/menu.cpp: a 50-pixel margin), so the
# title picture keeps everything a player must see in the frame around it.
MENU_PANEL = (50, 50, 540, 380)
LOGO_SCALE = (5, 4)          # columns and rows per letter pixel: a squat word for the top band
LOGO_GAP = 10
LOGO_TOP = 6
LOGO_DEPTH = 4               # the extruded edge below and right of each letter
FIGURE_SCALE = 2
GROUND_Y = 470               # where the hero and the granny stand, in the bottom band
HERO_FRAME = "hero/hero_shot3.bmp"   # aiming, the spark on his blaster
GRANNY_FRAME = "grandma/evil1.bmp"
CASTLE_X, CASTLE_BASE = 594, 176
CASTLE_STONE = ((196, 188, 214), (150, 140, 178), (104, 94, 136))
CASTLE_ROOF = ((200, 64, 70), (140, 34, 52))
CASTLE_WINDOW = (255, 226, 130)


def painted_box(picture, flip=False):
    """(x, y, w, h) of the non-white pixels of a white-keyed picture."""
    xs, ys = [], []
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.get(x, y) != (255, 255, 255):
                xs.append(picture.width - 1 - x if flip else x)
                ys.append(y)
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def title_layout(parts, drawn):
    """Where the title picture puts what a player must see on the start menu: name to
    (x, y, w, h). The logo fills the top band, the hero and the granny stand in the side
    columns facing each other across the panel, the castle tops the crag on the right."""
    masks = word_masks(parts, "big_", "ZARNOK")
    sx, sy = LOGO_SCALE
    width = sum(len(m[0]) * sx for m in masks) + LOGO_GAP * (len(masks) - 1)
    outline = 3
    layout = {"logo": ((640 - width) // 2 - outline, LOGO_TOP - outline,
                       width + 2 * outline + LOGO_DEPTH,
                       len(masks[0]) * sy + 2 * outline + LOGO_DEPTH)}
    margin = MENU_PANEL[0]
    for name, frame, flip, column_x in (("hero", HERO_FRAME, False, 0),
                                        ("granny", GRANNY_FRAME, True, 640 - margin)):
        bx, by, bw, bh = painted_box(drawn[frame], flip)
        w, h = bw * FIGURE_SCALE, bh * FIGURE_SCALE
        layout[name] = (column_x + (margin - w) // 2, GROUND_Y - h, w, h)
    layout["castle"] = (CASTLE_X, CASTLE_BASE - 62, 42, 62)
    return layout


def place_sprite(canvas, picture, box, flip):
    """Pastes a figure scaled by FIGURE_SCALE so that its painted pixels fill box."""
    bx, by, _, _ = painted_box(picture, flip)
    sprite(canvas, picture, box[0] - bx * FIGURE_SCALE, box[1] - by * FIGURE_SCALE, FIGURE_SCALE,
           flip)


def castle(canvas, x0, base):
    """The granny's keep on its crag: two side towers, a taller keep with a red spire, lit
    windows and a pennant. 42 pixels wide and 62 high, standing on base."""
    light, mid, dark = CASTLE_STONE
    roof, roof_dark = CASTLE_ROOF

    def tower(x, w, h, spire):
        top = base - h
        rect(canvas, x0 + x, top, w, h, mid)
        rect(canvas, x0 + x, top, 2, h, light)
        rect(canvas, x0 + x + w - 2, top, 2, h, dark)
        if spire:
            for k in range(spire):
                half = (w + 2) * (spire - k) // (2 * spire)
                cx = x0 + x + w // 2
                rect(canvas, cx - half, top - k - 1, half, 1, roof)
                rect(canvas, cx, top - k - 1, half, 1, roof_dark)
        else:
            for k in range(0, w, 4):
                rect(canvas, x0 + x + k, top - 3, 2, 3, light if k == 0 else mid)

    rect(canvas, x0 + 4, base - 18, 34, 18, mid)                  # curtain wall
    for k in range(4, 38, 4):
        rect(canvas, x0 + k, base - 21, 2, 3, mid)
    rect(canvas, x0 + 4, base - 18, 34, 2, light)
    tower(0, 10, 34, 0)
    tower(32, 10, 28, 0)
    tower(14, 14, 44, 16)
    rect(canvas, x0 + 20, base - 62, 1, 6, dark)                  # pennant pole and flag
    rect(canvas, x0 + 21, base - 62, 5, 3, roof)
    for wx, wy in ((19, 36), (4, 26), (35, 20)):
        rect(canvas, x0 + wx, base - wy, 2, 4, CASTLE_WINDOW)
    rect(canvas, x0 + 19, base - 10, 4, 10, (60, 40, 56))          # gate


def crag(canvas, left_x, top):
    """A rock spire at the right edge, flat-topped for the castle from left_x on, falling to
    the hills on its left. Lit from the sun on the left: a bright front face, a shaded side
    right of the ridge line, uneven ledges broken into blocks, tufts of grass on them."""
    rng = random.Random(12)
    lit = [(0.0, (178, 180, 214)), (1.0, (118, 120, 166))]
    shaded = [(0.0, (104, 104, 150)), (1.0, (66, 66, 110))]
    crack, ledge = (58, 56, 96), (200, 202, 230)
    ledges, y = [], 0
    while y < 340:
        y += rng.randrange(8, 19)
        ledges.append(y)
    step = wobble = 0
    for x in range(470, 640):
        d = left_x - x
        if d % 5 == 0:
            step = rng.randrange(3)
        y0 = top if d <= 0 else top + int(d ** 1.45 * 0.75) + step
        if x % 7 == 0:
            wobble = rng.randrange(-2, 3)
        for y in range(max(0, y0), 480):
            ridge_x = 618 + (y - top) // 9
            depth = min(1.0, (y - top) / 300)
            r = y - top + wobble + (x * 3) // 10
            index = bisect.bisect_left(ledges, r)
            face = x < ridge_x
            # Each layer breaks into blocks a shade apart, so the face reads as stone.
            shift = 0.08 if (x + index * 13) // 15 % 3 == 0 else 0.0
            if face:
                rgb = band_colour(lit, min(1.0, depth + shift + (ridge_x - x) / 260), x, y, 5)
            else:
                rgb = band_colour(shaded, min(1.0, depth + shift), x, y, 4)
            broken = (x // 6 * 7 + index) % 5 == 0
            if index < len(ledges) and r == ledges[index] and not broken:
                rgb = crack
            elif face and index and r == ledges[index - 1] + 1 and not broken:
                rgb = ledge
                if (x * 5 + index * 3) % 23 < 3:
                    rgb = (96, 170, 60)
                    canvas.set(x, y - 1, (140, 214, 72))
            if y - y0 < 2:
                rgb = ledge
            canvas.set(x, y, rgb)


def tree(canvas, x, base, size, pal):
    """A round leafy tree on the hills, lit from the left."""
    rect(canvas, x - 1, base - size - 4, 3, size + 4, (92, 60, 40))
    cy = base - size - 4 - size // 2
    disc(canvas, x, cy, size, pal["grass_dark"])
    disc(canvas, x - size // 4, cy - size // 4, size * 2 // 3, pal["grass"])
    disc(canvas, x - size // 3, cy - size // 3, size // 3, pal["grass_light"])


def gold_word(canvas, masks, x, y, pal):
    sx, sy = LOGO_SCALE
    gold = [(0.0, pal["gold_light"]), (0.45, pal["gold"]), (1.0, pal["gold_dark"])]

    def face(u, v, w, h):
        if v < 3 or u < 3:
            return (255, 248, 200)
        return band_colour(gold, v / h, u, v, 6)

    for mask in masks:
        for d in range(LOGO_DEPTH, 0, -1):
            stamp(canvas, mask, x + d, y + d, sx, lambda u, v, w, h: (120, 50, 20), sy)
        outline_stamp(canvas, mask, x, y, sx, pal["ink"], 3, sy)
        stamp(canvas, mask, x, y, sx, face, sy)
        x += len(mask[0]) * sx + LOGO_GAP


def paint_logo(pal, parts, drawn):
    """The title picture: a bright morning over green hills. Around the start menu's panel:
    the word ZARNOK in gold across the top, the sun in the corner, the hero on the left facing
    the granny on the right, and her keep on the crag above her."""
    c = Canvas(640, 480)
    layout = title_layout(parts, drawn)
    sky(c, [(0.0, (34, 52, 140)), (0.4, (80, 132, 214)), (0.75, (170, 204, 240)),
            (1.0, (255, 226, 172))], 12, 0, 400)
    sky(c, [(0.0, (255, 226, 172)), (1.0, (255, 238, 196))], 2, 400, 480)
    glow(c, 26, 26, 90, (255, 240, 190), 0.6)
    disc(c, 26, 26, 17, (255, 246, 206), (255, 222, 140))
    rng = random.Random(5)
    # Small clouds beside the word, bigger ones over the middle for the moments the panel is
    # away.
    for cx, base, width, size in ((96, 40, 44, 7), (548, 30, 40, 6), (190, 160, 110, 14),
                                  (430, 118, 130, 16), (330, 240, 80, 11)):
        cloud(c, cx, base, width, size, rng)
    fill_below(c, ridge(640, 330, 40, 4), (112, 156, 206), (84, 124, 184), (156, 194, 232))
    crag(c, CASTLE_X, CASTLE_BASE)
    castle(c, CASTLE_X, CASTLE_BASE)
    hills = ridge(640, 400, 26, 9, 2.0)
    fill_below(c, hills, pal["grass"], pal["grass_dark"], pal["grass_light"])
    for x, size in ((150, 9), (172, 7), (318, 10), (338, 7), (470, 8)):
        tree(c, x, hills[x] + 3, size, pal)
    # The front hills rise to a knoll under each figure, where the band is deepest in view.
    front = ridge(640, 462, 6, 17, 2.5)
    for x in range(640):
        knoll = max(0.0, 1 - min(x, 639 - x) / 70.0)
        front[x] = int(front[x] + (GROUND_Y - front[x]) * knoll) if knoll else front[x]
    fill_below(c, front, (54, 132, 44), (30, 84, 34), (120, 196, 70))
    place_sprite(c, drawn[HERO_FRAME], layout["hero"], False)
    place_sprite(c, drawn[GRANNY_FRAME], layout["granny"], True)
    lx, ly = layout["logo"][0] + 3, layout["logo"][1] + 3
    gold_word(c, word_masks(parts, "big_", "ZARNOK"), lx, ly, pal)
    paint_small_text(c, parts, "VELMORA", 320, 447, 2, pal["ink"], (255, 255, 255), centre=True)
    return c


def outline_stamp(canvas, mask, x0, y0, scale, ink, thickness, scale_y=None):
    scale_y = scale if scale_y is None else scale_y
    for gy, row in enumerate(mask):
        for gx, on in enumerate(row):
            if on:
                rect(canvas, x0 + gx * scale - thickness, y0 + gy * scale_y - thickness,
                     scale + 2 * thickness, scale_y + 2 * thickness, ink)


def paint_small_text(canvas, parts, text, x, y, scale, ink, paper, centre=False):
    masks = word_masks(parts, "small_", text)
    width = sum(len(m[0]) * scale + scale for m in masks) - scale
    if centre:
        x -= width // 2
    for mask in masks:
        outline_stamp(canvas, mask, x, y, scale, ink, max(1, scale // 2))
        x += len(mask[0]) * scale + scale
    x -= width + scale
    for mask in masks:
        stamp(canvas, mask, x, y, scale, lambda u, v, w, h: paper)
        x += len(mask[0]) * scale + scale
    return width


def paint_vlm(pal, parts):
    """The maker's badge: Velmora, a little mountain-and-moon crest on a dark plate."""
    c = Canvas(124, 40, pal["ink"])
    rect(c, 1, 1, 122, 38, pal["gold_dark"])
    rect(c, 2, 2, 120, 36, pal["gold"])
    rect(c, 3, 3, 118, 34, (34, 24, 58))
    for y in range(3, 37):
        for x in range(3, 121):
            if ((x + y) // 3) % 7 == 0:
                c.set(x, y, (44, 32, 74))
    # Crest: a peak under a crescent moon.
    for y in range(10, 32):
        half = (y - 10) * 0.7
        for x in range(int(20 - half), int(20 + half) + 1):
            c.set(x, y, pal["purple_light"] if x < 20 else pal["purple"])
    for y in range(10, 16):
        half = (y - 10) * 0.7
        for x in range(int(20 - half), int(20 + half) + 1):
            c.set(x, y, pal["snow"])
    disc(c, 30, 11, 5, pal["gold_light"])
    disc(c, 32, 10, 4, (34, 24, 58))
    paint_small_text(c, parts, "VELMORA", 38, 9, 2, pal["ink"], pal["gold_light"])
    paint_small_text(c, parts, "GAMES", 58, 27, 1, (34, 24, 58), pal["steel_light"])
    return c


def paint_all(pal, sheets, drawn):
    parts = sheets["title"][0]
    return [("bg.bmp", paint_bg(pal)), ("logo.bmp", paint_logo(pal, parts, drawn)),
            ("vlm.bmp", paint_vlm(pal, parts))]
