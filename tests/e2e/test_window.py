# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The joystick build's window resized while playing: the letterbox follows every size, the
picture stays 4:3 between black bars, and the level's tiles are where the letterbox puts
them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

# Cells of the walk level far from every sprite: (column, row, picture).
MARK_CELLS = ((0, 4, "bluesky.bmp"), (29, 4, "bluesky.bmp"), (29, 22, "grass.bmp"),
              (1, 22, "grass.bmp"))


class WindowTest(zdriver.GameTestCase):
    def test_letterbox_follows_the_window_size(self):
        game = self.run_game("zarnok-js", args=["--run", "walk.zlv"], prepare=lambda res:
                             zlevel.walk_test_level().write(os.path.join(res, "walk.zlv")))
        self.into_play(game)

        for width, height in ((1000, 500), (600, 900), (1024, 768), (901, 677)):
            with self.subTest(size=(width, height)):
                game.fit_window(width, height, 40, 30)
                geometry = game.geometry()
                self.assertEqual(geometry, (40, 30, width, height))
                # The game draws the new size from its next frame on: checked until it holds,
                # then once more for the report.
                zdriver.wait_until(lambda: self.letterbox_shown(game, geometry))
                self.check_letterbox(game, zdriver.screenshot(), geometry)
                self.assertIsNone(game.proc.poll(), game.stderr())
        game.key("Escape")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_play_back_follows_the_window_size(self):
        # A paced play-back waits between its frames; a resize met while it waits counts too.
        demo = os.path.join(zdriver.BIN_DIR, "demos", "level1.zdm")
        game = self.run_game("zarnok", args=["--playdemo", demo])
        for width, height in ((700, 400), (500, 700)):
            with self.subTest(size=(width, height)):
                game.fit_window(width, height, 40, 30)
                geometry = game.geometry()
                self.assertTrue(zdriver.wait_until(
                    lambda: self.bars_and_top_bar_shown(game, geometry)),
                    "the picture keeps its old size at %dx%d" % (width, height))
                self.assertIsNone(game.proc.poll(), game.stderr())
        game.key("Escape")
        self.assert_clean_exit(game)

    def bars_and_top_bar_shown(self, game, geometry):
        """Black bars outside the letterbox and the black top bar inside it."""
        shot = zdriver.screenshot()
        x, y, w, h = geometry
        lx, ly, lw, lh = zdriver.letterbox(w, h)
        top = h - lh - ly
        points = [game.to_screen(320, 18, geometry)]
        if lx > 2:
            points += [(x + 1, y + h // 2), (x + w - 2, y + h // 2)]
        if top > 2:
            points += [(x + w // 2, y + 1), (x + w // 2, y + h - 2)]
        return all(zdriver.is_black(shot.pixel(*p)) for p in points) and \
            not zdriver.is_black(shot.pixel(x + lx + lw // 2, y + top + lh // 2))

    def letterbox_shown(self, game, geometry):
        try:
            self.check_letterbox(game, zdriver.screenshot(), geometry)
        except AssertionError:
            return False
        return True

    def check_letterbox(self, game, shot, geometry):
        x, y, w, h = geometry
        lx, ly, lw, lh = zdriver.letterbox(w, h)
        top = h - lh - ly
        self.assertAlmostEqual(lw / lh, 4 / 3, delta=0.01)
        # Bars: everything of the window outside the letterbox stays black.
        bars = []
        if lx > 2:
            bars += [(x + 1, y + h // 2), (x + lx - 2, y + h // 3), (x + w - 2, y + h // 2),
                     (x + lx + lw + 1, y + 2 * h // 3)]
        if top > 2:
            bars += [(x + w // 2, y + 1), (x + w // 3, y + top - 2), (x + w // 2, y + h - 2),
                     (x + 2 * w // 3, y + top + lh + 1)]
        for point in bars:
            self.assertTrue(zdriver.is_black(shot.pixel(*point)), "bar at %r" % (point,))
        # The picture: the black top bar and tiles at the far ends of the view.
        self.assertTrue(zdriver.is_black(self.front_pixel(game, shot, 320, 18, geometry)))
        for column, row, name in MARK_CELLS:
            colour = self.front_pixel(game, shot, 75 + 16 * column + 8, 75 + 16 * row + 8,
                                      geometry)
            self.assertTrue(zdriver.close_to(colour, self.bitmap(game, name).colours_near(8, 8,
                                                                                         2)),
                            "%s at column %d row %d: %r" % (name, column, row, colour))


if __name__ == "__main__":
    unittest.main()
