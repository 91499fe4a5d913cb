# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The options screen's rows for the keys and the window, by real key presses: Insert adds a key
to an action's keys where Return replaces them, "Reset keys to defaults" brings every key back,
the window row resizes the window at once, and "Keep best scores and runs" turns off; each is
saved on leaving."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402

YELLOW = (255, 255, 0)
# Rows: music, effects, calm, ghost, timer, the six actions (walk left is row 5), the keys'
# reset, the window, keeping scores, the way out.
WALK_LEFT, RESET_KEYS, WINDOW, KEEP_SCORES = 5, 11, 12, 13


def saved(game):
    path = os.path.join(game.dir, "config", "zarnok", "settings.ini")
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


class OptionsRowsTest(zdriver.GameTestCase):
    def open_options(self, game):
        game.key("o")
        self.assertTrue(zdriver.wait_until(lambda: self.row_lit(game, 0)), "options shown")

    def row_lit(self, game, row):
        game.screen()
        shot, geometry = game.last_shot
        return any(zdriver.close_to(shot.pixel(*game.to_screen(fx, fy, geometry)), [YELLOW], 30)
                   for fx in range(110, 230, 2) for fy in range(116 + 16 * row, 128 + 16 * row))

    def go_to(self, game, row):
        for _ in range(row):
            game.key("Down")
        self.assertTrue(zdriver.wait_until(lambda: self.row_lit(game, row)), "row %d" % row)

    def leave_and_read(self, game, expected):
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        self.assertTrue(zdriver.wait_until(lambda: expected in saved(game)), saved(game))
        return saved(game)

    def test_keys_added_replaced_and_reset(self):
        game = self.run_game("zarnok")
        self.wait_for_screen(game, "menu")
        self.open_options(game)
        self.go_to(game, WALK_LEFT)
        game.key("Insert")
        game.key("h")
        game.key("Down")
        game.key("Return")
        game.key("l")
        text = self.leave_and_read(game, "key_left = Left, H\n")
        self.assertIn("key_right = L\n", text)

        self.open_options(game)
        self.go_to(game, RESET_KEYS)
        game.key("Return")
        text = self.leave_and_read(game, "key_left = Left\n")
        self.assertIn("key_right = Right\n", text)
        self.assertIn("key_shoot = S, Left Ctrl, Right Ctrl\n", text)
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_the_window_row_resizes_at_once_and_scores_can_be_left_unkept(self):
        game = self.run_game("zarnok")
        self.wait_for_screen(game, "menu")
        self.open_options(game)
        self.go_to(game, WINDOW)
        # Default, then full screen, then a window of 640 x 480.
        game.key("Right")
        game.key("Right")
        self.assertTrue(zdriver.wait_until(lambda: game.geometry()[2:] == (640, 480)),
                        game.geometry())
        game.key("Down")
        game.key("Return")
        text = self.leave_and_read(game, "window = 640x480\n")
        self.assertIn("keep_scores = off\n", text)
        game.key("Escape")
        self.assert_clean_exit(game)


if __name__ == "__main__":
    unittest.main()
