# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Best runs in the real programs: level 1's shipped demo (the level checker's finish) kept with
--keep-run after being played again, refused when tampered with or by the other program, listed
by --runs, its time then shown on the level intro, a set level finished by keys kept from its
live run, and the ghost beside the player in play, in data and settings directories of the
test's own."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

DEMO = os.path.join(zdriver.BIN_DIR, "demos", "level1.zdm")
GOLD = (255, 215, 90)
ENTRY_BYTES = 10
HEADER_BYTES = 26 + len("level/level1.zlv") + 4056


def gold_on_intro(test, game):
    """Whether the intro's free space holds the best time's gold text."""
    shot, geometry = game.last_shot
    return any(zdriver.close_to(test.front_pixel(game, shot, fx, fy, geometry), [GOLD], 40)
               for fx in range(150, 260) for fy in range(330, 346))


class BestRunTest(zdriver.GameTestCase):
    def setUp(self):
        self.assertTrue(os.path.exists(DEMO), "no level demo " + DEMO)
        self.data = tempfile.mkdtemp(prefix="znk-e2e-runs-")
        self.addCleanup(shutil.rmtree, self.data, True)

    def command(self, program, *args, prepare=None):
        """One run of a program without a window, in a copy of the resource directory (changed
        by prepare), with the test's data directory."""
        res = tempfile.mkdtemp(prefix="znk-e2e-res-")
        self.addCleanup(shutil.rmtree, res, True)
        game = os.path.join(res, "game")
        shutil.copytree(zdriver.GAME_DIR, game, ignore=shutil.ignore_patterns(*zdriver.PROGRAMS))
        if prepare:
            prepare(game)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.data,
                   XDG_CONFIG_HOME=os.path.join(res, "config"))
        env.pop("DISPLAY", None)  # nothing of it needs a window
        return subprocess.run([os.path.join(zdriver.GAME_DIR, program), *args], cwd=game, env=env,
                              capture_output=True, text=True, timeout=zdriver.TIMEOUT)

    def tampered(self):
        """The demo with the state checksum of one entry in its middle changed."""
        with open(DEMO, "rb") as f:
            data = bytearray(f.read())
        data[HEADER_BYTES + 100 * ENTRY_BYTES + 6] ^= 1  # tick 101's
        path = os.path.join(self.data, "tampered.zdm")
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_a_kept_run_is_listed_and_shown_on_the_intro(self):
        fresh = self.run_game("zarnok", env={"XDG_DATA_HOME": self.data})
        self.into_intro(fresh)
        self.assertFalse(gold_on_intro(self, fresh), "no best time before one is kept")
        fresh.key("Escape")
        self.wait_for_screen(fresh, "menu")
        fresh.key("Escape")
        self.assert_clean_exit(fresh)

        refused = [
            ("a tampered run", ("zarnok", "--keep-run", self.tampered()),
             "differs from its recording at tick"),
            ("the other program's run", ("zarnok-js", "--keep-run", DEMO),
             "was recorded by zarnok; keep it with zarnok"),
            ("no demo at all", ("zarnok", "--keep-run", os.path.join(zdriver.GAME_DIR, "img",
                                                                     "bg.bmp")),
             "is not a Zarnok demo"),
        ]
        for what, args, why in refused:
            with self.subTest(what):
                r = self.command(*args)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(why, r.stderr)
                self.assertIn("nothing is kept", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.data, "zarnok", "runs")), "nothing kept")

        r = self.command("zarnok", "--keep-run", DEMO)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.strip(),
                         'znk: run "Meadow Road": 268 ticks (20.1 s), kept as the best')
        r = self.command("zarnok", "--keep-run", DEMO)
        self.assertEqual(r.stdout.strip(), 'znk: run "Meadow Road": 268 ticks (20.1 s), not '
                                           'faster than the kept 268 ticks (20.1 s)')
        r = self.command("zarnok", "--runs")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, re.compile(
            r'^  level 1 "Meadow Road": 268 ticks \(20\.1 s\), \d{4}-\d\d-\d\d \d\d:\d\d$', re.M))
        self.assertIn("  level 2: none kept", r.stdout)
        kept = os.path.join(self.data, "zarnok", "runs", "zarnok.zarnok.level1.zdm")
        self.assertTrue(os.path.exists(kept))

        # The kept file plays back as any demo.
        played = self.run_game("zarnok", args=["--timedemo", kept],
                               env={"XDG_DATA_HOME": self.data})
        self.assertEqual(played.wait(), 0, played.stderr())
        self.assertIn('znk: demo "Meadow Road": 268 ticks, score 11, lives 10, exit reached',
                      played.stdout())

        game = self.run_game("zarnok", env={"XDG_DATA_HOME": self.data})
        self.into_intro(game)
        self.assertTrue(zdriver.wait_until(lambda: game.screen() == "intro"
                                           and gold_on_intro(self, game)),
                        "the best time on the intro")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)

    def test_the_ghost_races_in_play_and_in_its_play_back(self):
        """Level 1 played live by keys with the ghost of its kept best run on: the player stands
        while the ghost walks off. Played back with the ghost on and off, the ticks, score,
        lives and ending are the same and only the frames hash differs: the ghost is drawn and
        touches nothing."""
        r = self.command("zarnok", "--keep-run", DEMO)
        self.assertEqual(r.returncode, 0, r.stderr)
        config = {on: tempfile.mkdtemp(prefix="znk-e2e-config-") for on in (False, True)}
        for on, folder in config.items():
            self.addCleanup(shutil.rmtree, folder, True)
            os.makedirs(os.path.join(folder, "zarnok"))
            with open(os.path.join(folder, "zarnok", "settings.ini"), "w") as f:
                f.write("ghost = %s\n" % ("on" if on else "off"))
        demo = os.path.join(self.data, "standing.zdm")
        game = self.run_game("zarnok", args=["--record", demo],
                             env={"XDG_DATA_HOME": self.data, "XDG_CONFIG_HOME": config[True],
                                  "ZNK_TRACE": "1"})
        self.into_intro(game)
        self.start_level(game)
        self.assertTrue(game.wait_for('znk: recording a demo of "Meadow Road"'), game.stdout())
        # Twenty ticks of play standing at the start (the ghost walks on), then the menu.
        self.assertTrue(game.wait_for("screen game input none", stream=game.err, count=20),
                        game.stderr()[-2000:])
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        self.assertTrue(os.path.exists(demo), game.stdout())

        summary = re.compile(r'znk: demo "Meadow Road": (\d+) ticks, score (\d+), lives (\d+), '
                             r'(exit not reached), frames ([0-9a-f]{8})')
        seen = {}
        for on in (False, True):
            played = self.run_game("zarnok", args=["--timedemo", demo],
                                   env={"XDG_DATA_HOME": self.data,
                                        "XDG_CONFIG_HOME": config[on]})
            self.assertEqual(played.wait(), 0, played.stderr())
            m = summary.search(played.stdout())
            self.assertIsNotNone(m, played.stdout())
            seen[on] = m.groups()
        self.assertGreater(int(seen[True][0]), 10, "the level was played a while")
        self.assertEqual(seen[True][:4], seen[False][:4], "the ghost changes nothing of play")
        self.assertNotEqual(seen[True][4], seen[False][4], "the ghost is drawn")

    def test_a_set_level_finished_in_play_is_kept_and_named_on_the_next_intro(self):
        """Level 1 of the game's own set, here a short walk to an exit left of the start,
        finished by keys in a game from the menu: its run is played again, kept as the best
        (a line says so) and the next level's intro gives its time as a new best; --runs
        lists it."""
        def quick_level_one(res):
            level = zlevel.Level("Quick Walk")
            level.floor()
            level.start = zlevel.cell(6, 16)
            level.set(zlevel.cell(2, 16), zlevel.EXIT_TILE, 0)
            level.write(os.path.join(res, "level", "level1.zlv"))

        game = self.run_game("zarnok", prepare=quick_level_one,
                             env={"XDG_DATA_HOME": self.data})
        self.into_intro(game)
        self.start_level(game)
        game.key("Left", until=lambda: game.count('znk: run "Quick Walk": '))
        kept = re.compile(r'^znk: run "Quick Walk": (\d+) ticks \((\d+\.\d) s\), kept as the '
                          r'best$')
        lines = [m for m in map(kept.match, game.out) if m]
        self.assertEqual(len(lines), 1, game.stdout())
        self.wait_for_screen(game, "intro")
        shot, geometry = game.last_shot
        pale = (220, 220, 220)
        self.assertTrue(any(zdriver.close_to(self.front_pixel(game, shot, fx, fy, geometry),
                                             [pale], 30)
                            for fx in range(150, 300) for fy in range(350, 366)),
                        "the time just taken on the next intro")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        self.assertTrue(os.path.exists(os.path.join(self.data, "zarnok", "runs",
                                                    "zarnok.zarnok.level1.zdm")))
        r = self.command("zarnok", "--runs", prepare=quick_level_one)
        self.assertIn('  level 1 "Quick Walk": %s ticks (%s s), ' % lines[0].groups(), r.stdout)

    def into_intro(self, game):
        self.wait_for_screen(game, "menu")
        self.open_first_level_set(game)


if __name__ == "__main__":
    unittest.main()
