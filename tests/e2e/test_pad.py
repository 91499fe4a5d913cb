# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The pads, plugged into the real programs by the test pad library: a game controller for the
standard build, a raw joystick for the joystick build. Hot-plug during play, play from the
pad, the pause screen (Start pauses; resuming waits for a new press; Y abandons), removal while
paused, and a pad that is there from the start."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402
from zdriver import PAD_A, PAD_BACK, PAD_RIGHT, PAD_START, PAD_X, PAD_Y  # noqa: E402


def with_walk_level(res):
    zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))


class PadTest(zdriver.GameTestCase):
    def test_controller_hot_plug_pause_and_removal(self):
        game = self.run_game("zarnok", args=["--run", "walk.zlv"], prepare=with_walk_level,
                             pad=True, trace=True)
        self.into_play(game)
        game.pad.attach("pad")
        self.assertTrue(game.wait_for("znk: initialized controller: "), game.stdout())

        # The d-pad walks onto the item.
        self.assertTrue(game.pad.press(PAD_RIGHT, until=lambda: game.count("Collected item: ")),
                        game.stdout())
        game.pad.press(PAD_X)
        game.pad.press(PAD_A)
        # Back leaves for the menu and ends the item's screen effect, which would hide the
        # screens from the pixel tests; the level is entered again from the menu.
        game.pad.press(PAD_BACK)
        self.wait_for_screen(game, "menu")
        self.open_first_level_set(game)
        game.pad.press(PAD_START, until=lambda: game.screen() == "game")
        self.wait_for_screen(game, "game")

        # Start pauses, and the same press held on does not resume. The pause screen reads its
        # buttons on each frame it draws: a frame that read them, then one more still on the
        # pause screen, show that it did not resume (Start is the menu's select in the trace).
        game.pad.button(PAD_START, 1)
        self.wait_for_screen(game, "pause")
        self.assertTrue(game.wait_trace(r"frame \d+ screen pause held \S*select",
                                        game.trace_mark(), 2), "frames with Start held")
        self.assertEqual(self.which_screen(game), "pause", "Start still held")
        mark = game.trace_mark()
        game.pad.button(PAD_START, 0)
        self.assertTrue(game.wait_trace(r"frame \d+ screen pause held none", mark, 2),
                        "frames after the release")
        self.assertEqual(self.which_screen(game), "pause", "Start released")
        # The pause screen reads its buttons as held, on each frame it draws.
        game.pad.press(PAD_START, until=lambda: game.screen() == "game")
        self.wait_for_screen(game, "game")

        # Y abandons the game for the start menu, whose poll runs again.
        game.pad.press(PAD_START, until=lambda: game.screen() == "pause")
        game.pad.press(PAD_Y, until=lambda: game.screen() == "menu")
        self.wait_for_screen(game, "menu")

        # Removed while paused: only Escape leaves the pause screen.
        self.open_first_level_set(game)
        game.pad.press(PAD_START, until=lambda: game.screen() == "game")
        self.wait_for_screen(game, "game")
        game.pad.press(PAD_START, until=lambda: game.screen() == "pause")
        self.wait_for_screen(game, "pause")
        mark = game.trace_mark()
        game.pad.detach()
        self.assertTrue(game.wait_for("znk: controller closed"), game.stdout())
        # Frames drawn on the pause screen after the removal, each of which reads the buttons.
        self.assertTrue(game.wait_trace(r"frame \d+ screen pause ", mark, 3), "pause frames")
        self.assertEqual(self.which_screen(game), "pause")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        self.assertEqual(game.count("znk: initialized controller: "), 1)

    def test_joystick_hot_plug_play_and_removal(self):
        game = self.run_game("zarnok-js", args=["--run", "walk.zlv"], prepare=with_walk_level,
                             pad=True)
        self.into_play(game)
        game.pad.attach("stick")
        self.assertTrue(game.wait_for("znk: Sucessfully initalied Joystick"), game.stdout())
        game.pad.axis(zdriver.AXIS_LEFTX, 20000)  # axis 0 beyond the dead zone walks right
        self.assertTrue(game.wait_for("Collected item: "), game.stdout())
        game.pad.axis(zdriver.AXIS_LEFTX, 0)
        game.pad.press(0)  # jump
        game.pad.press(1)  # shoot
        # Button 6 is the way back to the menu. Held until the menu shows: a press shorter
        # than a frame (frames are slow under the item's effect) is never seen as an event.
        game.pad.press(6, until=lambda: game.screen() == "menu")
        self.wait_for_screen(game, "menu")

        self.open_first_level_set(game)
        # Button 1 starts the level.
        game.pad.press(1, until=lambda: game.screen() == "game")
        self.wait_for_screen(game, "game")
        game.pad.detach()
        self.assertTrue(game.wait_for("znk: Joystick closed.."), game.stdout())
        # Play goes on from the keyboard: the level, loaded again, has its item back.
        self.assertTrue(game.key("Right", until=lambda: game.count("Collected item: ") == 2),
                        game.stdout())
        game.key("Escape")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_pad_present_at_start_drives_the_menu(self):
        cases = (("zarnok", "pad", "znk: initialized controller: ", PAD_A, PAD_START, PAD_BACK),
                 ("zarnok-js", "stick", "znk: Joystick initalized.", 0, 1, 11))
        for program, kind, opened, select, start, back in cases:
            with self.subTest(program=program):
                game = self.run_game(program, pad_at_start=kind, trace=True)
                self.assertIn("znk: 1 Joysticks Available", game.out)
                self.assertIn(opened, "\n".join(game.out))
                self.wait_for_screen(game, "menu")
                # Held through several polls the press opens the level-set menu only; a second
                # press, after a poll that saw the button released, chooses set 0.
                mark = game.trace_mark()
                game.pad.button(select, 1)
                self.assertTrue(game.wait_menu_poll("select", mark, 3), "polls with it held")
                mark = game.trace_mark()
                game.pad.button(select, 0)
                self.assertTrue(game.wait_menu_poll("none", mark), "a poll after the release")
                self.assertEqual(game.screen(), "menu", "one press, one selection")
                game.pad.press(select, until=lambda: game.screen() == "intro")
                self.wait_for_screen(game, "intro")
                game.pad.press(start, until=lambda: game.screen() == "game")
                self.wait_for_screen(game, "game")
                game.pad.press(back)  # to the menu
                self.wait_for_screen(game, "menu")
                game.pad.press(back)  # and out of the program
                self.assert_clean_exit(game)


if __name__ == "__main__":
    unittest.main()
