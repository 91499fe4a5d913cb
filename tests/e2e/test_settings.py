# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The player's settings in the real game, by real key presses and a test pad: the options
screen (rebinding, volumes, leaving saves), the controls shown on the start menu and the level
intro for the device in use, the keyboard pause, the scores on the menu, calm effects' colour
changes measured from the frames, a bad settings file, and the two controller mends (a held A
on "Single Player " opens the level-set menu only; after Escape the stick and Start work on the
menu)."""

import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402
from zdriver import AXIS_LEFTY, PAD_A, PAD_B, PAD_DOWN, PAD_LEFT, PAD_START, PAD_Y  # noqa: E402

RED = (255, 0, 0)
YELLOW = (255, 255, 0)
GREY = (190, 190, 190)


def config_file(game):
    return os.path.join(game.dir, "config", "zarnok", "settings.ini")


def with_settings(text):
    def prepare(res):
        path = os.path.join(os.path.dirname(res), "config", "zarnok", "settings.ini")
        os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write(text)
    return prepare


def with_walk_level(res):
    zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))


class SettingsTest(zdriver.GameTestCase):
    def colours(self, game, x, y, w, h, shot=None, step=1):
        """The colours of frame pixels x..x+w, y..y+h in a screenshot (a new one by default)."""
        if shot is None:
            game.screen()
        shot, geometry = game.last_shot
        return {shot.pixel(*game.to_screen(fx, fy, geometry))
                for fx in range(x, x + w, step) for fy in range(y, y + h, step)}

    def has(self, game, colour, x, y, w, h, tolerance=30):
        return any(zdriver.close_to(c, [colour], tolerance)
                   for c in self.colours(game, x, y, w, h))

    def hold_through_ticks(self, game, key, ticks=3):
        """Holds a key in play until a frame has taken its press from the event queue and
        ticks after it have read the keys, then lets it go and waits in the same way for a
        tick that read them released."""
        for action in ("keydown", "keyup"):
            zdriver.xdotool(action, key, display=game.display)
            at = game.wait_trace(r"frame \d+ ", game.trace_mark())
            at = at and game.wait_trace(r"tick after frame ", at, ticks if action == "keydown"
                                        else 1)
            self.assertTrue(at, "ticks after the %s of %s" % (action, key))

    def options_shown(self, game):
        # The options screen's first row is lit yellow where the pause screen has nothing.
        return self.has(game, YELLOW, 110, 115, 120, 16, 10)

    def test_options_rebind_and_volume_are_saved_and_played(self):
        demo = os.path.join(zdriver.tempfile.gettempdir(), "znk-options-%d.zdm" % os.getpid())
        self.addCleanup(lambda: os.path.exists(demo) and os.remove(demo))
        game = self.run_game("zarnok", args=["--run", "walk.zlv", "--record", demo],
                             prepare=with_walk_level, trace=True)
        self.wait_for_screen(game, "menu")
        # The controls and the options key stand at the bottom right of the menu.
        self.assertTrue(self.has(game, GREY, 250, 385, 220, 35, 10), "menu controls")
        self.assertFalse(os.path.exists(config_file(game)))
        game.key("o")
        self.assertTrue(zdriver.wait_until(lambda: self.options_shown(game)), "options shown")
        zdriver.screenshot()
        # Rows: music, effects, calm effects, ghost, timer, walk left, walk right, jump.
        game.key("Left")
        for _ in range(7):
            game.key("Down")
        game.key("Return")
        game.key("z")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        self.assertTrue(zdriver.wait_until(lambda: os.path.exists(config_file(game))))
        with open(config_file(game)) as f:
            saved = f.read()
        self.assertIn("music_volume = 90\n", saved)
        self.assertIn("key_jump = Z\n", saved)
        self.assertIn("key_shoot = S, Left Ctrl, Right Ctrl\n", saved)
        # In play the new key jumps and the old ones do not: A, then Up, then Z, each after
        # a burst of shooting that marks where it starts in the recording.
        self.open_first_level_set(game)
        self.start_level(game)
        for key in ("a", "s", "Up", "s", "z"):
            self.hold_through_ticks(game, key)
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        self.assertIn("znk: demo recorded", game.stdout())
        bits = [e[0] for e in zdriver.demo_entries(demo)]
        phase, phases, shooting = 0, [[], [], []], False
        for b in bits:
            if b & 8 and not shooting:
                phase += 1
            shooting = bool(b & 8)
            phases[min(phase, 2)].append(b)
        self.assertEqual(phase, 2, "two bursts of shots: %r" % bits)
        self.assertFalse([b for b in phases[0] if b & 4], "A no longer jumps: %r" % bits)
        self.assertFalse([b for b in phases[1] if b & 4], "Up no longer jumps: %r" % bits)
        self.assertTrue([b for b in phases[2] if b & 4], "Z jumps: %r" % bits)

    def test_keyboard_pause_and_the_scores_on_the_menu(self):
        game = self.run_game("zarnok", args=["--run", "walk.zlv"], prepare=with_walk_level)
        self.wait_for_screen(game, "menu")
        self.assertFalse(self.has(game, (255, 255, 255), 330, 175, 120, 14, 10),
                         "no last game before the first")
        self.into_play_from_menu(game)
        # The walk level's item: ten points or more for the last game's score.
        game.key("Right", until=lambda: game.count("Collected item: "))
        for key in ("p", "Pause"):
            game.key(key)
            self.wait_for_screen(game, "pause")
            zdriver.screenshot()
            self.assertTrue(self.has(game, GREY, 75, 160, 300, 14, 10), "keyboard line")
            game.key(key)
            self.wait_for_screen(game, "game")
        game.key("p")
        self.wait_for_screen(game, "pause")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        # "Last game: N" in white above the grey best scores.
        self.assertTrue(self.has(game, (255, 255, 255), 330, 175, 120, 14, 10), "last game")
        game.key("Escape")
        self.assert_clean_exit(game)

    def into_play_from_menu(self, game):
        self.open_first_level_set(game)
        self.start_level(game)

    def test_intro_shows_the_controls_of_the_device_in_use(self):
        game = self.run_game("zarnok", pad=True)
        self.wait_for_screen(game, "menu")
        self.open_first_level_set(game)
        zdriver.screenshot()
        self.assertTrue(self.has(game, GREY, 150, 288, 300, 14, 40), "the keyboard's three lines")
        game.pad.attach("pad")
        self.assertTrue(game.wait_for("znk: initialized controller: "), game.stdout())
        game.pad.press(PAD_DOWN)
        # The controller's lines: two instead of the keyboard's three.
        self.assertTrue(zdriver.wait_until(
            lambda: not self.has(game, GREY, 150, 288, 440, 14, 40)), "pad controls")
        self.assertTrue(self.has(game, GREY, 150, 250, 300, 14, 40))
        game.key("Down")
        self.assertTrue(zdriver.wait_until(lambda: self.has(game, GREY, 150, 288, 300, 14, 40)))

    def test_a_held_pad_a_opens_the_level_set_menu_only(self):
        # Of all lengths a player presses for: each opens the level-set menu, none a level.
        for hold in (0.05, 0.2, 0.3, 0.5, 0.9):
            with self.subTest(hold=hold):
                game = self.run_game("zarnok", pad=True, trace=True)
                self.wait_for_screen(game, "menu")
                game.pad.attach("pad")
                self.assertTrue(game.wait_for("znk: initialized controller: "))
                game.pad.press(PAD_A, hold=hold)
                mark = game.trace_mark()
                # The level-set menu's second row is much wider than "Credits".
                self.assertTrue(zdriver.wait_until(
                    lambda: self.has(game, RED, 200, 228, 120, 14, 40)), "level-set menu")
                # Polls that read A released: every poll that saw it held has run.
                self.assertTrue(game.wait_menu_poll("none", mark, 3), "polls after the release")
                self.assertEqual(game.screen(), "menu")
                self.assertTrue(self.has(game, RED, 200, 228, 120, 14, 40))
                game.close()

    def test_after_escape_the_stick_and_start_work_on_the_menu(self):
        game = self.run_game("zarnok", pad=True)
        self.wait_for_screen(game, "menu")
        game.pad.attach("pad")
        self.assertTrue(game.wait_for("znk: initialized controller: "))
        self.open_first_level_set(game)
        self.start_level(game)
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        # The stick moves the cursor down to Exit, and Start selects it.
        game.pad.axis(AXIS_LEFTY, 30000)
        self.assertTrue(zdriver.wait_until(lambda: self.cursor_on_row(game, 2)), "stick")
        game.pad.axis(AXIS_LEFTY, 0)
        self.assertFalse(self.cursor_on_row(game, 0))
        game.pad.button(PAD_START, 1)  # the program ends before it is released
        self.assert_clean_exit(game)

    def cursor_on_row(self, game, row):
        # "=)>" stands left of the row's text, in a random colour.
        return any(max(c) > 60 for c in self.colours(game, 100, 177 + 50 * row, 22, 12))

    def title_looks(self, game, seconds):
        """Looks at the menu title for a while: (taken after, taken before, pixels) each, the
        screen read raw from xwd (the values, not their colours, so no conversion), so that a
        look takes a few tens of milliseconds."""
        geometry = game.geometry()
        points = [game.to_screen(fx, fy, geometry)
                  for fx in range(75, 175, 2) for fy in range(75, 90, 2)]
        looks, end = [], time.monotonic() + seconds
        while time.monotonic() < end:
            before = time.monotonic()
            xwd = zdriver.subprocess.run(["xwd", "-root", "-silent"], capture_output=True,
                                         check=True, timeout=20).stdout
            after = time.monotonic()
            header = struct.unpack_from(">25I", xwd)
            size, per_line, bits, colours = header[0], header[12], header[11], header[19]
            base = size + 12 * colours
            step = bits // 8
            looks.append((before, after, tuple(
                xwd[base + y * per_line + x * step: base + y * per_line + (x + 1) * step]
                for x, y in points)))
        return looks

    @staticmethod
    def shortest_four_changes(looks):
        """The least time four colour changes in a row can have taken: each change lies
        between the start of the look before it and the end of the look that saw it."""
        changes = [(looks[i - 1][0], looks[i][1]) for i in range(1, len(looks))
                   if looks[i][2] != looks[i - 1][2]]
        spans = [changes[k + 3][1] - changes[k][0] for k in range(len(changes) - 3)]
        return len(changes), min(spans) if spans else None

    def test_calm_effects_change_the_title_at_most_three_times_a_second(self):
        calm = self.run_game("zarnok", prepare=with_settings("calm_effects = on\n"))
        self.wait_for_screen(calm, "menu")
        changes, shortest = self.shortest_four_changes(self.title_looks(calm, 4))
        # Four changes take at least a second (less a little for frames shown late).
        self.assertGreater(changes, 4, "the title still changes colour")
        self.assertGreater(shortest, 0.85, "four changes in %.2f s" % shortest)
        calm.close()
        # The same measure sees the colour change on every frame without calm effects.
        wild = self.run_game("zarnok")
        self.wait_for_screen(wild, "menu")
        changes, shortest = self.shortest_four_changes(self.title_looks(wild, 2))
        self.assertLess(shortest, 0.85, "%d changes" % changes)

    def test_a_controller_changes_the_options_too(self):
        game = self.run_game("zarnok", pad=True)
        self.wait_for_screen(game, "menu")
        game.pad.attach("pad")
        self.assertTrue(game.wait_for("znk: initialized controller: "))
        game.pad.press(PAD_Y)
        self.assertTrue(zdriver.wait_until(lambda: self.options_shown(game)), "options shown")
        game.pad.press(PAD_DOWN)
        game.pad.press(PAD_LEFT)  # effects volume
        game.pad.press(PAD_DOWN)
        game.pad.press(PAD_A)  # calm effects on
        game.pad.press(PAD_B)
        self.wait_for_screen(game, "menu")
        self.assertTrue(zdriver.wait_until(lambda: os.path.exists(config_file(game))))
        with open(config_file(game)) as f:
            saved = f.read()
        self.assertIn("effects_volume = 90\n", saved)
        self.assertIn("calm_effects = on\n", saved)
        self.assertIn("music_volume = 100\n", saved)

    def test_the_window_mode_of_the_settings(self):
        game = self.run_game("zarnok", prepare=with_settings("window = 800x600\n"))
        self.assertTrue(zdriver.wait_until(lambda: game.geometry()[2:] == (800, 600)),
                        game.geometry())
        self.assertTrue(game.wait_screen(("logo", "menu")))

    def test_a_bad_settings_file_is_named_line_by_line(self):
        game = self.run_game("zarnok", prepare=with_settings(
            "music_volume = 400\nkey_jump = S\nkey_jump = Q\nwhatever = 1\n"))
        self.wait_for_screen(game, "menu")
        path = config_file(game)
        err = game.stderr()
        self.assertIn("Warning: %s:1: music_volume \"400\" is not a whole number" % path, err)
        self.assertIn("Warning: %s:3: key_jump is already set on line 2" % path, err)
        self.assertIn("Warning: %s:4: unknown setting \"whatever\" ignored" % path, err)
        game.key("Escape")
        self.assert_clean_exit(game)


    def limited(self, fsize):
        """A game whose files may grow to fsize bytes (prlimit --fsize), started as it would be
        under a limit set in the shell: the program itself must ignore SIGXFSZ."""
        game = zdriver.Game("zarnok", env={"MESA_SHADER_CACHE_DISABLE": "true"})
        self.addCleanup(game.close)
        game.args = ["-c", 'exec prlimit --fsize=%d "$0" "$@"' % fsize, game.binary]
        game.binary = "/bin/sh"
        game.start()
        self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
        self.assertIsNotNone(game.find_window(), "no game window")
        return game

    def test_a_size_limit_makes_the_options_save_one_warning(self):
        game = self.limited(0)
        self.wait_for_screen(game, "menu")
        for _ in range(2):
            game.key("o")
            self.assertTrue(zdriver.wait_until(lambda: self.options_shown(game)), "options shown")
            game.key("Left")
            game.key("Escape")
            self.wait_for_screen(game, "menu")
        self.assertTrue(game.wait_for("Warning: the settings are not saved", stream=game.err),
                        game.stderr())
        game.key("Escape")
        self.assert_clean_exit(game)
        self.assertEqual(game.stderr().count("Warning: the settings are not saved"), 1,
                         game.stderr())
        self.assertIn("File too large); the game plays on", game.stderr())
        self.assertEqual(os.listdir(os.path.dirname(config_file(game))), [],
                         "no temporary file left")

    def test_a_comma_bound_on_the_options_screen_is_read_back(self):
        game = self.run_game("zarnok")
        self.wait_for_screen(game, "menu")
        game.key("o")
        self.assertTrue(zdriver.wait_until(lambda: self.options_shown(game)), "options shown")
        for _ in range(7):  # music, effects, calm, ghost, timer, walk left and right: jump
            game.key("Down")
        game.key("Return")
        game.key("comma")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        self.assertTrue(zdriver.wait_until(lambda: os.path.exists(config_file(game))))
        with open(config_file(game)) as f:
            self.assertIn('key_jump = ","\n', f.read())
        game.key("Escape")
        self.assert_clean_exit(game)
        again = self.run_game("zarnok", env={"XDG_CONFIG_HOME": os.path.join(game.dir, "config")})
        self.wait_for_screen(again, "menu")
        again.key("Escape")
        self.assert_clean_exit(again)
        self.assertNotIn("key_jump", again.stderr())

if __name__ == "__main__":
    unittest.main()
