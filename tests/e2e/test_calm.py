# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Calm effects measured from the screen: with them on, no screen's mean brightness, sampled
about eight times a second from screenshots, moves by more than 2% more than three times in
any second (the menu, the credits, play with an item's effect on), and an item still gives a
cue that rises and fades. Without them the credits' brightness moves faster than that, which
shows the measure sees what it is meant to."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

STEP = 2.0 * 255 / 100  # 2% of the brightness range
POINTS = [(x, y) for y in range(4, 480, 8) for x in range(4, 640, 8)]


def with_calm(on, level=False):
    def prepare(res):
        path = os.path.join(os.path.dirname(res), "config", "zarnok", "settings.ini")
        os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write("calm_effects = %s\n" % ("on" if on else "off"))
        if level:
            zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))
    return prepare


def brightness_looks(game, seconds):
    """(time, mean brightness of the frame) about eight times a second for seconds."""
    geometry = game.geometry()
    at = [game.to_screen(fx, fy, geometry) for fx, fy in POINTS]
    looks, end = [], time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        shot = zdriver.screenshot(game.display)
        total = 0
        for x, y in at:
            r, g, b = shot.pixel(x, y)
            total += r + g + b
        looks.append((start, total / (3.0 * len(at))))
        time.sleep(max(0.0, start + 0.125 - time.monotonic()))
    return looks


def most_moves_in_a_second(looks):
    """The most changes of more than STEP between one look and the next within one second."""
    moves = [t for (_, a), (t, b) in zip(looks, looks[1:]) if abs(b - a) > STEP]
    return max((sum(1 for u in moves if t <= u < t + 1.0) for t in moves), default=0)


class CalmTest(zdriver.GameTestCase):
    def test_calm_screens_keep_their_brightness_and_an_item_still_shows(self):
        game = self.run_game("zarnok", args=["--run", "walk.zlv"],
                             prepare=with_calm(True, level=True))
        self.wait_for_screen(game, "menu")
        looks = brightness_looks(game, 2.5)
        self.assertLessEqual(most_moves_in_a_second(looks), 3, ("menu", looks))

        game.key("Down")
        game.key("space", until=lambda: game.screen() == "credits")
        self.wait_for_screen(game, "credits")
        looks = brightness_looks(game, 2.5)
        self.assertLessEqual(most_moves_in_a_second(looks), 3, ("credits", looks))
        game.key("Return", until=lambda: game.screen() == "menu")
        game.key("Up")

        self.open_first_level_set(game)
        self.start_level(game)
        self.assertTrue(game.key("Right", until=lambda: game.count("Collected item: ")),
                        game.stdout())
        looks = brightness_looks(game, 8.0)
        self.assertLessEqual(most_moves_in_a_second(looks), 3, ("play", looks))
        # The cue: brighter towards the middle of the effect's eight seconds than at its ends.
        values = [v for _, v in looks]
        peak = max(values)
        self.assertGreater(peak - values[0], 2 * STEP, looks)
        self.assertGreater(peak - values[-1], 2 * STEP, looks)
        game.key("Escape")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_without_calm_the_credits_move_faster(self):
        game = self.run_game("zarnok", prepare=with_calm(False))
        self.wait_for_screen(game, "menu")
        game.key("Down")
        game.key("space", until=lambda: game.screen() == "credits")
        looks = brightness_looks(game, 2.5)
        self.assertGreater(most_moves_in_a_second(looks), 3, looks)
        game.key("Return")
        game.key("Escape")
        self.assert_clean_exit(game)


if __name__ == "__main__":
    unittest.main()
