# SPDX-FileCopyrightText: 2027 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Every game is kept as a run while it is played: a level played live by real key presses (in
both programs) and by the test pad (in the standard build), written with --record from what was
kept, plays back with --timedemo (status 0) to the ticks the live game ran, counted from its
diagnostic trace, and to the score, lives and ending the live game ended with."""

import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402
from zdriver import PAD_LEFT, PAD_RIGHT  # noqa: E402

SUMMARY = re.compile(r'znk: demo "(.*)": (\d+) ticks, score (-?\d+), lives (-?\d+), '
                     r'(exit reached|game over|exit not reached), frames ([0-9a-f]{8})')
RECORDED = re.compile(r"znk: demo recorded: .*: (\d+) ticks, score (-?\d+), lives (-?\d+), "
                      r"(exit reached|game over|exit not reached)")
# A tick of play as the trace reports it; the tick timer changes nothing off the game screen.
TICK = re.compile(r"^znk-trace: tick after frame \d+ screen game input ")
COLLECTED = re.compile(r"^Collected item: (\d+)$")


def walk_level(res):
    zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))


class KeptRunTest(zdriver.GameTestCase):
    def play_live(self, program, by_pad):
        """Plays the walk level live while recording it: right onto the item, then left to the
        exit, by keys or by the pad's d-pad. Returns the demo's path and what the live game
        ended with (ticks from its trace, score from its items, lives, ending)."""
        game = self.run_game(program, args=["--run", "walk.zlv", "--record", "walk.zdm"],
                             prepare=walk_level, env={"ZNK_TRACE": "1"}, pad=by_pad)
        self.into_play(game)
        self.assertTrue(game.wait_for("znk: recording a demo of \"Walk Test\""), game.stdout())
        collected = lambda: game.count("Collected item") >= 1  # noqa: E731
        written = lambda: game.count("znk: demo recorded") >= 1  # noqa: E731
        if by_pad:
            game.pad.attach("pad")
            self.assertTrue(game.wait_for("znk: initialized controller: "), game.stdout())
            self.assertTrue(game.pad.press(PAD_RIGHT, until=collected), game.stdout())
            self.assertTrue(game.pad.press(PAD_LEFT, until=written), game.stdout())
        else:
            game.key("Right", until=collected)
            game.key("Left", until=written)
        self.wait_for_screen(game, "intro")  # the exit reached, the next level's intro shown
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        ticks = sum(1 for line in game.err if TICK.search(line))
        score = sum(10 * int(m.group(1)) for m in map(COLLECTED.search, game.out) if m)
        recorded = [m for m in map(RECORDED.search, game.out) if m]
        self.assertEqual(len(recorded), 1, game.stdout())
        kept = recorded[0].groups()
        # No enemy reaches the hero on the way: the lives are the ones a game starts with.
        live = (ticks, score, 10, "exit reached")
        self.assertEqual((int(kept[0]), int(kept[1]), int(kept[2]), kept[3]), live,
                         "the run kept is the game played")
        demo = os.path.join(self.keep_dir(), program + ".zdm")
        shutil.copy(os.path.join(game.res, "walk.zdm"), demo)
        return demo, live

    def keep_dir(self):
        if not hasattr(self, "_keep"):
            self._keep = zdriver.tempfile.mkdtemp(prefix="znk-kept-")
            self.addCleanup(shutil.rmtree, self._keep, True)
        return self._keep

    def timed_play_back(self, program, demo):
        def prepare(res):
            walk_level(res)
            shutil.copy(demo, os.path.join(res, "walk.zdm"))
        game = zdriver.Game(program, args=["--timedemo", "walk.zdm"], prepare=prepare)
        self.addCleanup(game.close)
        game.start()
        status = game.wait(zdriver.TIMEOUT)
        summary = [m for m in map(SUMMARY.search, game.out) if m]
        self.assertEqual(status, 0, game.stderr())
        self.assertEqual(len(summary), 1, game.stdout())
        _, ticks, score, lives, how, _ = summary[0].groups()
        return int(ticks), int(score), int(lives), how

    def test_a_live_game_kept_and_written_replays_to_its_ending(self):
        cases = [(program, False) for program in zdriver.PROGRAMS] + [("zarnok", True)]
        for program, by_pad in cases:
            with self.subTest(program=program, by="pad" if by_pad else "keys"):
                demo, live = self.play_live(program, by_pad)
                self.assertGreater(live[0], 0)
                self.assertGreater(live[1], 0, "the item was picked up")
                self.assertEqual(self.timed_play_back(program, demo), live)


if __name__ == "__main__":
    unittest.main()
