# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Start-up and shut-down of both programs as real processes."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402


class StartupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = zdriver.ensure_display()

    @classmethod
    def tearDownClass(cls):
        if cls.server:
            cls.server.terminate()

    def run_game(self, program, **kw):
        game = zdriver.Game(program, **kw)
        self.addCleanup(game.close)
        return game.start()

    def test_outside_the_resource_directory_it_stops_before_any_window(self):
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                game = self.run_game(program, prepare=lambda res: os.remove(
                    os.path.join(res, "img", "col1.bmp")))
                self.assertEqual(game.wait(), 1)
                self.assertIn("Error loading icon, wrong path place this program in the "
                              "directory with the resources.", game.stderr())
                self.assertEqual(game.stdout(), "", "nothing after the icon test runs")

    def test_starts_reports_and_quits_on_escape(self):
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                game = self.run_game(program)
                self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
                lines = game.out
                self.assertIn("znk: 0 joysticks avilable..", lines)
                self.assertLess(lines.index("znk: 0 joysticks avilable.."),
                                lines.index("znk: initialized"))
                self.assertIsNotNone(game.find_window())
                game.key("Escape")
                self.assertEqual(game.wait(), 0, game.stderr())
                self.assertEqual(game.out[-1], "znk: exit")

    def test_a_quit_request_ends_the_program_in_order(self):
        # SIGTERM reaches the game as SDL_QUIT, the same event as closing the window.
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                game = self.run_game(program)
                self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
                game.terminate()
                self.assertEqual(game.wait(), 0, game.stderr())
                self.assertEqual(game.out[-1], "znk: exit")


if __name__ == "__main__":
    unittest.main()
