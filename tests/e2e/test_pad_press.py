# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""A pad player's presses, on the test pad library's virtual devices: one d-pad press moves the
menu cursor one row whatever its length (a held one repeats), the joystick build's back buttons
bring the menu's poll back as Escape does, the joystick button that starts a level shoots only
after it has been released, and the options screen is opened and worked without a keyboard,
its cursor moved by the stick too."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402
from zdriver import AXIS_LEFTY, HAT_DOWN, PAD_B, PAD_DOWN, PAD_UP, PAD_Y  # noqa: E402

SHOOT_BIT = 8
YELLOW = (255, 255, 0)


def with_walk_level(res):
    zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))


def runs_of(bits, bit):
    """The runs of ticks with bit set, as (first tick, length)."""
    runs, start = [], None
    for tick, value in enumerate(bits + [0]):
        if value & bit and start is None:
            start = tick
        elif not value & bit and start is not None:
            runs.append((start, tick - start))
            start = None
    return runs


def polls_since(game, mark):
    """The menu polls the game's trace shows after the mark."""
    return sum(1 for line in list(game.err)[mark:]
               if line.startswith("znk-trace: menu poll after frame "))


class PadPressTest(zdriver.GameTestCase):
    def cursor_rows(self, game):
        """The menu rows "=)>" stands left of in a new screenshot (it is drawn in a random
        colour, so a dark one may show no row at all)."""
        game.screen()
        shot, geometry = game.last_shot
        rows = set()
        for row in range(3):
            colours = {shot.pixel(*game.to_screen(fx, fy, geometry))
                       for fx in range(100, 122) for fy in range(177 + 50 * row, 189 + 50 * row)}
            if any(max(c) > 60 for c in colours):
                rows.add(row)
        return rows

    def options_row_lit(self, game, row):
        """The options screen's row drawn yellow, as the chosen one is."""
        game.screen()
        shot, geometry = game.last_shot
        return any(zdriver.close_to(shot.pixel(*game.to_screen(fx, fy, geometry)), [YELLOW], 30)
                   for fx in range(110, 230, 2) for fy in range(116 + 16 * row, 128 + 16 * row))

    def assert_cursor_stays_on(self, game, row, why):
        """The cursor is seen on row, and on no other row for several polls."""
        self.assertTrue(zdriver.wait_until(lambda: self.cursor_rows(game) == {row}),
                        "%s: cursor on %s, not %d" % (why, self.cursor_rows(game), row))
        # Watched until three polls have run since (the trace says when), so a slow machine
        # cannot pass this by running fewer polls than the check lasts.
        mark = game.trace_mark()
        while polls_since(game, mark) < 3:
            self.assertIsNone(game.proc.poll(), why)
            self.assertIn(self.cursor_rows(game), (set(), {row}), why)

    def test_one_dpad_press_moves_one_row_and_a_held_one_repeats(self):
        game = self.run_game("zarnok", pad_at_start="pad", trace=True)
        self.wait_for_screen(game, "menu")
        for hold in (0.03, 0.08, 0.12, 0.17):
            with self.subTest(hold=hold):
                game.pad.press(PAD_DOWN, hold=hold)
                self.assert_cursor_stays_on(game, 1, "down for %.2f s" % hold)
                game.pad.press(PAD_UP, hold=hold)
                self.assert_cursor_stays_on(game, 0, "up for %.2f s" % hold)
        # Held on, the poll moves it on after the press's own row.
        game.pad.press(PAD_DOWN, until=lambda: self.cursor_rows(game) == {2})
        self.assert_cursor_stays_on(game, 2, "held down")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_joystick_back_buttons_bring_the_menu_poll_back(self):
        for button in (6, 11):
            with self.subTest(button=button):
                game = self.run_game("zarnok-js", pad_at_start="stick")
                self.into_play(game)
                game.pad.press(button, until=lambda: game.screen() == "menu")
                self.wait_for_screen(game, "menu")
                # Only the poll reads the hat on this build's menu.
                game.pad.hat(0, HAT_DOWN)
                moved = zdriver.wait_until(lambda: 0 not in self.cursor_rows(game) and
                                           self.cursor_rows(game))
                game.pad.hat(0, 0)
                self.assertTrue(moved, "the hat moves the cursor after button %d" % button)
                game.key("Escape")
                self.assert_clean_exit(game)
                game.close()

    def test_joystick_level_start_button_shoots_only_after_release(self):
        for hold in (0.0, 0.3, 1.0):
            with self.subTest(hold=hold):
                demo = os.path.join(zdriver.tempfile.gettempdir(),
                                    "znk-start-%d-%d.zdm" % (os.getpid(), int(hold * 10)))
                self.addCleanup(lambda d=demo: os.path.exists(d) and os.remove(d))
                game = self.run_game("zarnok-js", args=["--run", "walk.zlv", "--record", demo],
                                     prepare=with_walk_level, pad_at_start="stick", trace=True)
                self.wait_for_screen(game, "menu")
                self.open_first_level_set(game)
                # Button 1 starts the level and is held on into play.
                game.pad.button(1, 1)
                self.wait_for_screen(game, "game")
                time.sleep(hold)
                game.pad.button(1, 0)
                # A frame that saw the button up, then a tick after it, which read the release.
                seen = game.wait_trace(r"frame \d+ screen game held (?!.*shoot)", game.trace_mark())
                self.assertIsNotNone(seen, "a frame that saw the release")
                self.assertIsNotNone(game.wait_trace(r"tick after frame", seen), "a tick after")
                # A new press shoots: held until a tick has read it.
                mark = game.trace_mark()
                game.pad.press(1, until=lambda: game.wait_trace(
                    r"tick after frame \d+ screen game input .*shoot", mark, timeout=0))
                game.pad.press(6, until=lambda: game.screen() == "menu")
                self.assertTrue(game.wait_for("znk: demo recorded"), game.stdout())
                runs = runs_of([e[0] for e in zdriver.demo_entries(demo)], SHOOT_BIT)
                self.assertEqual(len(runs), 1, "only the second press shoots: %s" % runs)
                self.assertGreater(runs[0][0], 0, runs)
                game.key("Escape")
                self.assert_clean_exit(game)
                game.close()

    def test_options_without_a_keyboard(self):
        # Each program: the button that opens the options, how its stick pushes down, the
        # button that switches a row and the one that leaves.
        def stick_down(game, value):
            game.pad.axis(AXIS_LEFTY, value)

        cases = (("zarnok", "pad", PAD_Y, PAD_DOWN, zdriver.PAD_A, PAD_B),
                 ("zarnok-js", "stick", 3, None, 0, 1))
        for program, kind, opens, dpad_down, switch, leave in cases:
            with self.subTest(program=program):
                game = self.run_game(program, pad_at_start=kind, trace=True)
                self.wait_for_screen(game, "menu")
                game.pad.press(opens, until=lambda: self.options_row_lit(game, 0))
                self.assertTrue(zdriver.wait_until(lambda: self.options_row_lit(game, 0)))
                # The d-pad (the joystick's hat) moves one row, the stick one more.
                if dpad_down is None:
                    game.pad.hat(0, HAT_DOWN)
                    zdriver.wait_until(lambda: self.options_row_lit(game, 1))
                    game.pad.hat(0, 0)
                else:
                    game.pad.press(dpad_down)
                self.assertTrue(zdriver.wait_until(lambda: self.options_row_lit(game, 1)),
                                "the d-pad or hat")
                stick_down(game, 30000)
                self.assertTrue(zdriver.wait_until(lambda: self.options_row_lit(game, 2)),
                                "the stick")
                # Held down, the stick moves once: still row 2 after frames drawn since.
                mark = game.trace_mark()
                self.assertTrue(game.wait_trace(r"frame \d+ screen options ", mark, 5))
                self.assertTrue(self.options_row_lit(game, 2))
                stick_down(game, 0)
                # Row 2 is calm effects: switched on, and saved on the way out.
                game.pad.press(switch)
                game.pad.press(leave, until=lambda: game.screen() == "menu")
                self.wait_for_screen(game, "menu")
                config = os.path.join(game.dir, "config", "zarnok", "settings.ini")
                self.assertTrue(zdriver.wait_until(lambda: os.path.exists(config)))
                with open(config) as f:
                    self.assertIn("calm_effects = on", f.read())
                game.key("Escape")
                self.assert_clean_exit(game)
                game.close()


if __name__ == "__main__":
    unittest.main()
