"""A level written by the test and played with --run: walking right picks up the item, the
enemy in the pit ahead kills the hero, and walking back left onto the exit leads to the level
intro again, which now shows fewer lives."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402


class RunLevelTest(zdriver.GameTestCase):
    def lives_line_end(self, game):
        """Right end, in frame pixels, of the white lives line on the level intro."""
        shot = zdriver.screenshot()
        geometry = game.geometry()
        self.assertTrue(zdriver.is_black(self.front_pixel(game, shot, 450, 400, geometry)),
                        "the level intro's black panel")
        end = None
        for x in range(150, 420):
            if any(min(self.front_pixel(game, shot, x, y, geometry)) >= 200
                   for y in range(177, 197, 2)):
                end = x
        self.assertIsNotNone(end, "a lives line on the level intro")
        return end

    def assert_tiles(self, game):
        shot = zdriver.screenshot()
        geometry = game.geometry()
        for column, row, name in ((20, 4, "bluesky.bmp"), (20, 22, "grass.bmp"),
                                  (2, 16, "black.bmp")):
            colour = self.front_pixel(game, shot, 75 + 16 * column + 8, 75 + 16 * row + 8,
                                      geometry)
            picture = zdriver.Bitmap(os.path.join(game.res, "img", name))
            self.assertTrue(zdriver.close_to(colour, picture.colours_near(8, 8, 2)),
                            "%s at column %d row %d: %r" % (name, column, row, colour))

    def play(self, program):
        game = self.run_game(program, args=["--run", "walk.zlv"], prepare=lambda res:
                             zlevel.walk_test_level().write(os.path.join(res, "walk.zlv")))
        time.sleep(1.2)
        game.key("space")
        game.key("space")  # any level set: the --run level is played instead
        time.sleep(0.3)
        lives_before = self.lives_line_end(game)
        game.key("Return")
        time.sleep(0.15)
        self.assert_tiles(game)

        game.hold("Right", 0.65)
        self.assertTrue(game.wait_for("Collected item: ", 3.0), game.stdout())
        collected = [line for line in game.out if line.startswith("Collected item: ")]
        self.assertEqual(len(collected), 1, collected)
        self.assertRegex(collected[0], r"^Collected item: [1-5]$")
        time.sleep(1.0)  # the hero has met the enemy and starts again at its start cell

        game.hold("Left", 1.2)  # back past the start onto the exit
        time.sleep(0.4)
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
