# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Every shipped level is finished in the real game with its enemies in play: the demo the level
checker searched for each one at build time (build/demos/, with the ending it recorded in
DEMO.txt) is played by zarnok --timedemo, which must reach the exit with the recorded ticks,
score and lives and without drifting from the recording."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402

DEMO_DIR = os.path.join(zdriver.BIN_DIR, "demos")
SUMMARY = re.compile(r'znk: demo "(.*)": (\d+) ticks, score (-?\d+), lives (-?\d+), '
                     r'(exit reached|game over|exit not reached), frames ([0-9a-f]{8})')
RECORDED = re.compile(r"^(\S+): (\d+) ticks, score (-?\d+), lives (-?\d+), (exit reached)$")
# Timed play-back draws every frame as fast as it goes; a few at a time share the machine.
AT_ONCE = 4


def shipped_levels():
    return [os.path.join(prefix, "level", "level%d.zlv" % n)
            for prefix in ("", "Brannock") for n in range(1, 9)]


class LevelDemoTest(zdriver.GameTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The play-back is checked by its summary line (the frames' checksum is of the 640x480
        # picture), not on screen: on a display of that size the full-screen window needs no
        # scaling, which is most of a frame's time on a software GPU.
        cls.demo_server, cls.demo_display = zdriver.start_display("640x480")

    @classmethod
    def tearDownClass(cls):
        cls.demo_server.terminate()
        cls.demo_server.wait()
        super().tearDownClass()

    def recorded_endings(self):
        """The checker's line for each demo: level path -> (demo, ticks, score, lives, ending)."""
        endings = {}
        for name in sorted(os.listdir(DEMO_DIR)):
            if not name.endswith(".zdm"):
                continue
            with open(os.path.join(DEMO_DIR, name + ".txt")) as f:
                line = f.read().strip()
            m = RECORDED.match(line)
            self.assertIsNotNone(m, "%s.txt: %r" % (name, line))
            level, ticks, score, lives, how = m.groups()
            endings[level] = (os.path.join(DEMO_DIR, name), int(ticks), int(score), int(lives),
                              how)
        return endings

    def test_every_shipped_level_is_finished_by_its_demo(self):
        self.assertTrue(os.path.isdir(DEMO_DIR), "no level demos in " + DEMO_DIR)
        endings = self.recorded_endings()
        self.assertEqual(sorted(endings), sorted(shipped_levels()))
        queue = sorted(endings.items())
        while queue:
            batch, queue = queue[:AT_ONCE], queue[AT_ONCE:]
            games = []
            for level, ending in batch:
                game = zdriver.Game("zarnok", args=["--timedemo", ending[0]],
                                    env={"DISPLAY": self.demo_display})
                self.addCleanup(game.close)
                games.append((level, ending, game.start()))
            for level, (demo, ticks, score, lives, how), game in games:
                with self.subTest(level=level):
                    # A ceiling, not a pause: software drawing on a busy machine is slow.
                    status = game.wait(10 * zdriver.TIMEOUT)
                    self.assertEqual(status, 0, game.stderr())
                    self.assertNotIn("differs from the recording", game.stderr())
                    summary = [m for m in map(SUMMARY.search, game.out) if m]
                    self.assertEqual(len(summary), 1, game.stdout())
                    got = summary[0].groups()
                    self.assertEqual((int(got[1]), int(got[2]), int(got[3]), got[4]),
                                     (ticks, score, lives, how), summary[0].group(0))


if __name__ == "__main__":
    unittest.main()
