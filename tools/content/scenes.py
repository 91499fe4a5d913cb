"""Painted pictures: the 640x480 background, the 640x480 title picture and the maker's badge.

They are procedural (gradients, ridges, stars) with letter shapes from data/img/title.pix. The
random generator is seeded, so every build paints the same pixels.
"""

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


def stamp(canvas, mask, x0, y0, scale, colour_at):
    """Draws a letter mask scaled up; colour_at(u, v) gives the colour at glyph pixel u, v."""
    for gy, row in enumerate(mask):
        for gx, on in enumerate(row):
            if not on:
                continue
            for sy in range(scale):
                for sx in range(scale):
                    u, v = gx * scale + sx, gy * scale + sy
                    canvas.set(x0 + u, y0 + v, colour_at(u, v, len(row) * scale, len(mask) * scale))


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


def sprite(canvas, picture, x0, y0, scale, flip=False):
    """Pastes a white-keyed picture scaled up by a whole number."""
    for y in range(picture.height):
        for x in range(picture.width):
            rgb = picture.get(picture.width - 1 - x if flip else x, y)
            if rgb != (255, 255, 255):
                rect(canvas, x0 + x * scale, y0 + y * scale, scale, scale, rgb)


def castle(canvas, x0, base, pal):
    """A far-off keep on the hills, in the haze colour of the distant ridge."""
    body, dark = (88, 122, 176), (70, 100, 156)
    for tx, w, h in ((0, 18, 70), (16, 40, 46), (54, 18, 86), (70, 36, 40), (104, 16, 62)):
        rect(canvas, x0 + tx, base - h, w, h, body if tx % 3 else dark)
        for k in range(0, w, 6):
            rect(canvas, x0 + tx + k, base - h - 4, 3, 4, body)
    rect(canvas, x0 + 60, base - 74, 4, 6, (255, 236, 170))
    rect(canvas, x0 + 6, base - 58, 4, 6, (255, 236, 170))


def paint_logo(pal, parts, drawn):
    """The title picture: a sunrise over green hills, a far keep, the hero facing a granny,
    and the word ZARNOK in gold."""
    c = Canvas(640, 480)
    sky(c, [(0.0, (40, 60, 150)), (0.5, (96, 150, 226)), (0.8, (190, 214, 240)),
            (1.0, (255, 220, 160))], 12, 0, 360)
    sky(c, [(0.0, (255, 220, 160)), (1.0, (255, 236, 190))], 2, 360, 480)
    glow(c, 320, 330, 260, (255, 236, 170), 0.55)
    rng = random.Random(5)
    for _ in range(9):
        cx, cy = rng.randrange(0, 640), rng.randrange(30, 200)
        for k in range(6):
            disc(c, cx + k * 14 - 35, cy + rng.randrange(-6, 6), 12 + rng.randrange(10),
                 (246, 250, 255), (214, 226, 246))
    far = ridge(640, 330, 40, 4)
    castle(c, 420, far[480] + 8, pal)
    fill_below(c, far, (104, 150, 200), (80, 120, 180), (150, 190, 230))
    fill_below(c, ridge(640, 380, 30, 9, 2.0), pal["grass"], pal["grass_dark"],
               pal["grass_light"])
    front = ridge(640, 430, 20, 17, 2.5)
    fill_below(c, front, (54, 132, 44), (30, 84, 34), (120, 196, 70))
    hero, granny = drawn["hero/hero_shot3.bmp"], drawn["grandma/evil1.bmp"]
    sprite(c, hero, 70, min(front[70:166]) - 64 * 3 + 10, 3)
    sprite(c, granny, 470, min(front[470:566]) - 64 * 3 + 10, 3, flip=True)

    masks = word_masks(parts, "big_", "ZARNOK")
    scale, gap = 9, 12
    widths = [len(m[0]) * scale for m in masks]
    total = sum(widths) + gap * (len(masks) - 1)
    x, y = (640 - total) // 2, 120
    gold = [(0.0, pal["gold_light"]), (0.45, pal["gold"]), (1.0, pal["gold_dark"])]

    def extrude(u, v, w, h):
        return (120, 50, 20)

    def face(u, v, w, h):
        if v < 4 or u < 4:
            return (255, 248, 200)
        return band_colour(gold, v / h, u, v, 6)

    for mask, w in zip(masks, widths):
        for d in range(10, 0, -1):
            stamp(c, mask, x + d, y + d, scale, extrude)
        outline_stamp(c, mask, x, y, scale, pal["ink"], 4)
        stamp(c, mask, x, y, scale, face)
        x += w + gap
    paint_small_text(c, parts, "VELMORA", 320, 228, 3, pal["ink"], (255, 255, 255), centre=True)
    return c


def outline_stamp(canvas, mask, x0, y0, scale, ink, thickness):
    for gy, row in enumerate(mask):
        for gx, on in enumerate(row):
            if on:
                rect(canvas, x0 + gx * scale - thickness, y0 + gy * scale - thickness,
                     scale + 2 * thickness, scale + 2 * thickness, ink)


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
