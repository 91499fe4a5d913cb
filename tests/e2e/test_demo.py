"""Recorded play in both programs: a game played through real key presses and recorded with
--record plays back with --playdemo (twice) and --timedemo to the recorded ending, with the same
summary and the same frames every time; bad demo files end with a message and a non-zero status,
never a crash."""

import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

SUMMARY = re.compile(r'znk: demo "(.*)": (\d+) ticks, score (-?\d+), lives (-?\d+), '
                     r'(exit reached|game over|exit not reached), frames ([0-9a-f]{8})')
RECORDED = re.compile(r"znk: demo recorded: .*: (\d+) ticks, score (-?\d+), lives (-?\d+), "
                      r"(exit reached|game over|exit not reached)")


def copy_in(files):
    """A prepare step for Game: copies (source, name) pairs into the resource directory."""
    def prepare(res):
        for source, name in files:
            shutil.copy(source, os.path.join(res, name))
    return prepare


class DemoTest(zdriver.GameTestCase):
    def record(self, program):
        """Plays the walk level by keyboard while recording: right onto the item, then left to
        the exit, which ends the recording. Returns the demo's path, the level's and the
        recorded ending (ticks, score, lives, ending)."""
        game = self.run_game(program, args=["--run", "walk.zlv", "--record", "walk.zdm"],
                             prepare=lambda res: zlevel.walk_test_level().write(
                                 os.path.join(res, "walk.zlv")))
        self.into_play(game)
        self.assertTrue(game.wait_for("znk: recording a demo of \"Walk Test\""), game.stdout())
        game.key("Right", until=lambda: game.count("Collected item") >= 1)
        game.key("Left", until=lambda: game.count("znk: demo recorded") >= 1)
        self.wait_for_screen(game, "intro")
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        ending = [RECORDED.search(line) for line in game.out]
        ending = [m for m in ending if m]
        self.assertEqual(len(ending), 1, game.stdout())
        ticks, score, lives, how = ending[0].groups()
        self.assertEqual(how, "exit reached")
        self.assertGreater(int(score), 0, "the item was recorded")
        keep = os.path.join(self.keep_dir(), program + ".zdm")
        shutil.copy(os.path.join(game.res, "walk.zdm"), keep)
        level = os.path.join(self.keep_dir(), "walk.zlv")
        shutil.copy(os.path.join(game.res, "walk.zlv"), level)
        return keep, level, (int(ticks), int(score), int(lives), how)

    def keep_dir(self):
        if not hasattr(self, "_keep"):
            self._keep = zdriver.tempfile.mkdtemp(prefix="znk-demo-")
            self.addCleanup(shutil.rmtree, self._keep, True)
        return self._keep

    def play_back(self, program, demo, level, option="--playdemo", demo_name="walk.zdm"):
        """Runs a play-back to its end; returns the game, its status and its summary match."""
        files = [(demo, demo_name)] + ([(level, "walk.zlv")] if level else [])
        game = zdriver.Game(program, args=[option, demo_name], prepare=copy_in(files))
        self.addCleanup(game.close)
        game.start()
        status = game.wait(zdriver.TIMEOUT)
        summary = [SUMMARY.search(line) for line in game.out]
        summary = [m for m in summary if m]
        self.assertNotIn("Sanitizer", game.stderr())
        self.assertNotIn("runtime error", game.stderr())
        return game, status, summary[0] if summary else None

    def test_a_recorded_game_plays_back_exactly_in_both_programs(self):
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                demo, level, recorded = self.record(program)
                summaries = []
                for option in ("--playdemo", "--playdemo", "--timedemo"):
                    game, status, summary = self.play_back(program, demo, level, option)
                    self.assertEqual(status, 0, game.stderr())
                    self.assertIsNotNone(summary, game.stdout())
                    title, ticks, score, lives, how, frames = summary.groups()
                    self.assertEqual(title, "Walk Test")
                    self.assertEqual((int(ticks), int(score), int(lives), how), recorded)
                    summaries.append(summary.group(0))
                    if option == "--timedemo":
                        self.assertRegex(game.stdout(), r"; \d+ frames in [\d.]+ s, [\d.]+ fps")
                self.assertEqual(len(set(summaries)), 1, "\n".join(summaries))

    def test_bad_demo_files_are_refused_with_a_message(self):
        program = "zarnok"
        demo, level, _ = self.record(program)
        with open(demo, "rb") as f:
            good = f.read()
        work = self.keep_dir()

        def variant(name, data):
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            return path

        with open(level, "rb") as f:
            level_bytes = f.read()
        other_level = zlevel.walk_test_level()
        other_level.items = []
        changed = os.path.join(work, "changed.zlv")
        other_level.write(changed)
        newer = bytearray(good)
        newer[8] = 99
        rows = [
            ("a level file as a demo", variant("level.zdm", level_bytes), level,
             1, "is not a Zarnok demo"),
            ("random bytes", variant("random.zdm", bytes((i * 7919) % 251 for i in range(3000))),
             level, 1, "is not a Zarnok demo"),
            ("a newer format", variant("newer.zdm", bytes(newer)), level, 1, "newer Zarnok"),
            ("its level missing", demo, None, 1, "cannot be opened"),
            ("its level changed", demo, changed, 1,
             "this demo was recorded on another version of the level"),
            ("no such demo", os.path.join(work, "none.zdm"), level, 1, "cannot read the demo"),
        ]
        for name, path, level_file, status_wanted, message in rows:
            with self.subTest(name):
                files = [(level_file, "walk.zlv")] if level_file else []
                if os.path.exists(path):
                    files.append((path, "walk.zdm"))
                game = zdriver.Game(program, args=["--playdemo", "walk.zdm"],
                                    prepare=copy_in(files))
                self.addCleanup(game.close)
                game.start()
                status = game.wait(zdriver.TIMEOUT)
                self.assertEqual(status, status_wanted, game.stderr())
                self.assertIn(message, game.stderr())
                self.assertNotIn("Sanitizer", game.stderr())

        # Cut short: what is there is played, then the program says so.
        cut = variant("cut.zdm", good[:len(good) - 25])
        game, status, summary = self.play_back(program, cut, level)
        self.assertEqual(status, 3, game.stderr())
        self.assertIsNotNone(summary, game.stdout())
        self.assertIn("is cut short", game.stderr())

        # Recorded by the other program.
        game, status, summary = self.play_back("zarnok-js", demo, level)
        self.assertEqual(status, 1)
        self.assertIn("was recorded by zarnok; play it back with zarnok", game.stderr())


if __name__ == "__main__":
    unittest.main()
