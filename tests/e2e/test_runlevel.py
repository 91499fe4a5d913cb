# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""A level written by the test and played with --run: walking right, the enemy in the pit ahead
kills the hero, whose lives on the score line lose a digit; walking back left picks up the
item on the way and reaches the exit, which leads to the level intro again, now showing fewer
lives."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402


def back_and_forth_level():
    """The walk level with its item left of the start, between the start and the exit: walking
    right meets only the enemy, and the item's screen effect starts only on the way back."""
    level = zlevel.walk_test_level()
    level.items = [(zlevel.cell(4, 17), 1)]
    return level


class RunLevelTest(zdriver.GameTestCase):
    def lives_line_end(self, game):
        """Right end, in frame pixels, of the white lives line on the level intro shown in
        game.last_shot."""
        shot, geometry = game.last_shot
        self.assertTrue(zdriver.is_black(self.front_pixel(game, shot, 450, 400, geometry)),
                        "the level intro's black panel")
        end = None
        for x in range(150, 420):
            if any(min(self.front_pixel(game, shot, x, y, geometry)) >= 200
                   for y in range(177, 197, 2)):
                end = x
        self.assertIsNotNone(end, "a lives line on the level intro")
        return end

    def score_line_end(self, game):
        """Right end, in frame pixels, of the score line on the top bar of play in
        game.last_shot, or None. Its colour changes on every frame, but its blue is full."""
        shot, geometry = game.last_shot
        end = None
        for x in range(350, 615):
            if any(self.front_pixel(game, shot, x, y, geometry)[2] >= 150
                   for y in range(25, 45)):
                end = x
        return end

    def assert_tiles(self, game):
        shot, geometry = game.last_shot
        for column, row, name in ((20, 4, "bluesky.bmp"), (20, 22, "grass.bmp"),
                                  (2, 16, "black.bmp")):
            colour = self.front_pixel(game, shot, 75 + 16 * column + 8, 75 + 16 * row + 8,
                                      geometry)
            picture = zdriver.Bitmap(os.path.join(game.res, "img", name))
            self.assertTrue(zdriver.close_to(colour, picture.colours_near(8, 8, 2)),
                            "%s at column %d row %d: %r" % (name, column, row, colour))

    def play(self, program):
        game = self.run_game(program, args=["--run", "walk.zlv"], prepare=lambda res:
                             back_and_forth_level().write(os.path.join(res, "walk.zlv")))
        if program == "zarnok-js":
            game.fit_window(1024, 768)  # the whole top bar on the display
        self.wait_for_screen(game, "menu")
        game.key("space")
        game.key("space")  # any level set: the --run level is played instead
        self.wait_for_screen(game, "intro")
        lives_before = self.lives_line_end(game)
        self.start_level(game)
        self.assert_tiles(game)
        score_before = self.score_line_end(game)
        self.assertIsNotNone(score_before, "a score line on the top bar")

        def died():
            if game.screen() != "game":
                return False
            end = self.score_line_end(game)
            return end is not None and end < score_before - 4

        # "Lives: 10" becomes a one-digit count when the enemy in the pit has killed the hero.
        self.assertTrue(game.key("Right", until=died), "the score line after walking right")
        self.assertEqual(game.count("Collected item: "), 0, "nothing lies right of the start")

        # Back past the start, over the item, onto the exit.
        game.key("Left", until=lambda: game.screen() == "intro")
        self.wait_for_screen(game, "intro")
        collected = [line for line in game.out if line.startswith("Collected item: ")]
        self.assertEqual(len(collected), 1, collected)
        self.assertRegex(collected[0], r"^Collected item: [1-5]$")
        lives_after = self.lives_line_end(game)
        self.assertLess(lives_after, lives_before - 4, "Lives: 10 became a one-digit count")

        game.key("Escape")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_standard_build(self):
        self.play("zarnok")

    def test_joystick_build(self):
        self.play("zarnok-js")


if __name__ == "__main__":
    unittest.main()
