# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Both programs played from the keyboard as a person plays: the logo and the menu, each level
set through its intro into a few seconds of walking, jumping and shooting, Escape back to the
menu, the credits and back, and quitting. Screens are told apart by pixels that only they
have: the black panels, the pictures outside them, the tiles of the level being played."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

# Each level set's folder of levels, and the backdrop it is played on: the game's own set on the
# shared one, Brannock on the picture in its own folder.
LEVEL_SETS = (("level", "img/bg.bmp"),
              (os.path.join("Brannock", "level"), os.path.join("Brannock", "img", "bg.bmp")))


class SessionTest(zdriver.GameTestCase):
    def picture(self, game, name):
        return zdriver.Bitmap(os.path.join(game.res, "img", name))

    def assert_shows(self, game, shot, fx, fy, bitmap, bx, by, what):
        colour = self.front_pixel(game, shot, fx, fy)
        expected = bitmap.colours_near(bx, by, radius=2)
        self.assertTrue(zdriver.close_to(colour, expected),
                        "%s: %r at frame %d,%d, expected one of %r" % (what, colour, fx, fy,
                                                                       sorted(expected)[:4]))

    def assert_black(self, game, shot, fx, fy, what):
        colour = self.front_pixel(game, shot, fx, fy)
        self.assertTrue(zdriver.is_black(colour), "%s: %r at frame %d,%d" % (what, colour, fx, fy))

    def assert_menu(self, game):
        self.wait_for_screen(game, "menu")
        shot, _ = game.last_shot
        self.assert_black(game, shot, 450, 400, "menu panel")
        self.assert_shows(game, shot, 600, 240, self.picture(game, "logo.bmp"), 600, 240,
                          "logo beside the menu panel")
        if game.program == "zarnok":
            # Full screen on a 1280x1024 display: the 4:3 picture leaves bars above and below.
            for x, y in ((640, 10), (5, 1020), (1275, 995), (300, 31)):
                self.assertTrue(zdriver.is_black(shot.pixel(x, y)), "letterbox bar at %d,%d" %
                                (x, y))
            self.assertFalse(zdriver.is_black(shot.pixel(640, 33)) and
                             zdriver.is_black(shot.pixel(1000, 40)), "picture starts at row 32")

    def assert_credits(self, game):
        self.wait_for_screen(game, "credits")
        shot, _ = game.last_shot
        # The animated blend fills what is the menu's black panel; sample it on a grid.
        lit = sum(not zdriver.is_black(self.front_pixel(game, shot, x, y))
                  for x in range(80, 560, 60) for y in range(70, 280, 50))
        self.assertGreater(lit, 25, "credits blend above the panel")

    def assert_intro(self, game, backdrop):
        self.wait_for_screen(game, "intro")
        shot, _ = game.last_shot
        self.assert_black(game, shot, 450, 400, "intro panel")
        picture = zdriver.Bitmap(os.path.join(game.res, backdrop))
        self.assert_shows(game, shot, 600, 240, picture, 600, 240,
                          "background beside the intro panel")

    def assert_level_drawn(self, game, level_path, backdrop):
        # The first picture of play, before the enemies have moved.
        shot, _ = game.last_shot
        self.assert_black(game, shot, 320, 18, "top bar")
        picture = zdriver.Bitmap(os.path.join(game.res, backdrop))
        for x, y in ((30, 240), (600, 300)):
            self.assert_shows(game, shot, x, y, picture, x, y, "backdrop beside the view")
        level = zlevel.read(level_path)
        cells = list(zlevel.quiet_cells(level))
        self.assertTrue(cells, "the level has a quiet cell to look at")
        # A few cells of different tiles, spread over the view.
        chosen = {}
        for column, row, tile in cells[::7]:
            chosen.setdefault(tile, (column, row))
        for tile, (column, row) in list(chosen.items())[:4]:
            self.assert_shows(game, shot, 75 + 16 * column + 8, 75 + 16 * row + 8,
                              self.picture(game, zlevel.TILE_FILES[tile]), 8, 8,
                              "tile %d at column %d row %d" % (tile, column, row))

    def play_a_little(self, game):
        # Keys held across a few ticks; what they do depends on the level, and is not tested.
        game.hold("Right", 0.8)
        game.key("a")
        game.hold("Right", 0.4)
        game.key("s")
        game.hold("Left", 0.4)
        game.key("s")
        game.key("a", hold=0.3)

    def session(self, program):
        game = self.run_game(program)
        self.assert_menu(game)  # after the logo alone for the first second
        for index, (folder, backdrop) in enumerate(LEVEL_SETS):
            game.key("space")  # "Single Player " opens the level-set menu
            if index:
                game.key("Down")
            game.key("space")
            self.assert_intro(game, backdrop)
            self.start_level(game)
            self.assert_level_drawn(game, os.path.join(game.res, folder, "level1.zlv"), backdrop)
            self.play_a_little(game)
            self.assertIsNone(game.proc.poll(), game.stderr())
            game.key("Escape")
            self.assert_menu(game)
        game.key("Down")
        game.key("space")
        self.assert_credits(game)
        game.key("Return", until=lambda: game.screen() == "menu")
        self.assert_menu(game)
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_standard_build_session(self):
        self.session("zarnok")

    def test_joystick_build_session(self):
        self.session("zarnok-js")


if __name__ == "__main__":
    unittest.main()
