# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Recorded play in both programs: a game played through real key presses and recorded with
--record plays back with --playdemo (twice) and --timedemo to the recorded ending, with the same
summary and the same frames every time; bad demo files end with a message and a non-zero status,
never a crash."""

import glob
import os
import re
import shutil
import signal
import struct
import sys
import time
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


def files_in(res):
    """The contents of the files at the top of a resource directory, by name."""
    found = {}
    for path in glob.glob(os.path.join(res, "*.*")):
        if os.path.isfile(path):
            with open(path, "rb") as f:
                found[path] = f.read()
    return found


def walk_level(res):
    zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))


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

    def start_recording(self, target="walk.zdm", wrap=None):
        """The walk level recorded into target, by keyboard, into play; wrap (a shell line
        that ends by running its arguments) sets the program's limits first."""
        game = zdriver.Game("zarnok", args=["--run", "walk.zlv", "--record", target],
                            prepare=walk_level, env={"MESA_SHADER_CACHE_DISABLE": "true"})
        self.addCleanup(game.close)
        if wrap:
            game.args = ["-c", wrap, game.binary, *game.args]
            game.binary = "/bin/sh"
        game.start()
        self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
        self.assertIsNotNone(game.find_window(), "no game window")
        self.into_play(game)
        self.assertTrue(game.wait_for("znk: recording a demo of \"Walk Test\""),
                        game.stdout() + game.stderr())
        return game

    def walk_then_escape(self, seconds):
        """A recording that walks right (onto the item, into the enemy's pit and again) and
        ends with Escape pressed while walking; the demo and level kept."""
        game = self.start_recording()
        zdriver.xdotool("keydown", "Right", display=game.display)
        try:
            time.sleep(seconds)
            game.key("Escape")
        finally:
            zdriver.xdotool("keyup", "Right", display=game.display)
        self.wait_for_screen(game, "menu")
        self.assertTrue(game.wait_for("znk: demo recorded"), game.stdout())
        game.key("Escape")
        self.assert_clean_exit(game)
        keep = os.path.join(self.keep_dir(), "escape%d.zdm" % len(os.listdir(self.keep_dir())))
        shutil.copy(os.path.join(game.res, "walk.zdm"), keep)
        level = os.path.join(self.keep_dir(), "walk.zlv")
        shutil.copy(os.path.join(game.res, "walk.zlv"), level)
        return keep, level

    def test_escape_while_walking_plays_back_and_frames_are_paced_as_normal_play(self):
        for seconds in (1.2, 2.9):
            with self.subTest(seconds=seconds):
                demo, level = self.walk_then_escape(seconds)
                game, status, summary = self.play_back("zarnok", demo, level)
                self.assertEqual(status, 0, game.stderr())
                self.assertIsNotNone(summary, game.stdout())
                # What pacing guarantees whatever the machine's speed: each tick draws at most
                # the format's 7 frames, and the next tick's clock is 75 ms on, or, where the
                # schedule started again after a stall of a tick or more, at least 150 ms on.
                found = zdriver.demo_entries(demo)
                self.assertGreater(len(found), 10)
                frames = [f for _, f, _ in found]
                self.assertTrue(all(0 <= f <= 7 for f in frames), frames)
                steps = [b[2] - a[2] for a, b in zip(found, found[1:])]
                self.assertTrue(all(s == 75 or s >= 150 for s in steps), steps)
        # Escape, or the window closed (SDL's quit, as from SIGTERM), during a play-back ends
        # it with its summary and status 0.
        for how in ("Escape", "quit"):
            with self.subTest(how):
                game = zdriver.Game("zarnok", args=["--playdemo", "walk.zdm"],
                                    prepare=copy_in([(demo, "walk.zdm"), (level, "walk.zlv")]))
                self.addCleanup(game.close)
                game.start()
                self.assertIsNotNone(game.find_window(), "no game window (status %r)\n%s" % (
                    game.proc.poll(), game.stderr()))
                self.wait_for_screen(game, "game")
                if how == "Escape":
                    game.key("Escape")
                else:
                    game.terminate()
                status = game.wait(zdriver.TIMEOUT)
                self.assertEqual(status, 0, game.stderr())
                self.assertTrue(any(SUMMARY.search(line) for line in game.out), game.stdout())
                self.assertNotIn("differs", game.stderr())

    def test_bad_record_targets_are_refused_before_play(self):
        def fifo(res):
            os.mkfifo(os.path.join(res, "rec.fifo"))

        def directory(res):
            os.mkdir(os.path.join(res, "rec.dir"))

        def link(res):
            with open(os.path.join(res, "kept.txt"), "w") as f:
                f.write("kept")
            os.symlink("kept.txt", os.path.join(res, "rec.link"))

        def hard_link(res):
            os.link(os.path.join(res, "walk.zlv"), os.path.join(res, "hard.zdm"))

        def read_only(res):
            with open(os.path.join(res, "ro.zdm"), "w") as f:
                f.write("kept")
            os.chmod(os.path.join(res, "ro.zdm"), 0o444)

        rows = [
            ("a FIFO", "rec.fifo", fifo, "not a regular file"),
            ("a directory", "rec.dir", directory, "not a regular file"),
            ("a device", "/dev/full", None, "not a regular file"),
            ("a missing directory", "none/x.zdm", None, "No such file or directory"),
            ("a symbolic link", "rec.link", link, "symbolic link"),
            ("the level being played", "walk.zlv", None, "the level being played"),
            ("the level under another name", "hard.zdm", hard_link, "the level being played"),
        ]
        if os.geteuid() != 0:  # permissions do not hold for root
            rows.append(("a read-only file", "ro.zdm", read_only, "Permission denied"))
        for name, target, make, message in rows:
            with self.subTest(name):
                def prepare(res, make=make):
                    walk_level(res)
                    if make:
                        make(res)

                game = zdriver.Game("zarnok", args=["--run", "walk.zlv", "--record", target],
                                    prepare=prepare)
                self.addCleanup(game.close)
                before = files_in(game.res)
                game.start()
                status = game.wait(zdriver.TIMEOUT)
                self.assertEqual(status, 1, game.stdout() + game.stderr())
                self.assertIn("cannot record the demo into", game.stderr())
                self.assertIn(message, game.stderr())
                self.assertNotIn("znk: recording", game.stdout())
                self.assertEqual(files_in(game.res), before, "files changed or left behind")

    def test_a_failed_write_or_a_killed_game_leaves_a_demo_cut_short(self):
        # The file may grow to a header and about fifty entries: the disk is then full. The
        # limit is set as a shell would set it: the program ignores SIGXFSZ itself.
        game = self.start_recording(wrap='exec prlimit --fsize=4608 "$0" "$@"')
        game.key("Right", until=lambda: "writing the demo" in game.stderr())
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        status = game.wait(zdriver.TIMEOUT)
        self.assertEqual(status, 1, game.stderr())
        self.assertNotIn("znk: demo recorded", game.stdout())
        self.assertFalse(os.path.exists(os.path.join(game.res, "walk.zdm")))
        cut = glob.glob(os.path.join(game.res, "walk.zdm.*"))
        self.assertEqual(len(cut), 1, game.stderr())
        self.assertIn(os.path.basename(cut[0]), game.stderr())
        kept = [shutil.copy(cut[0], os.path.join(self.keep_dir(), "full.zdm"))]
        # Killed while recording: what was flushed (about once a second) is kept.
        game = self.start_recording()
        game.key("Right", hold=2.5)
        game.proc.send_signal(signal.SIGKILL)
        game.wait()
        cut = glob.glob(os.path.join(game.res, "walk.zdm.*"))
        self.assertEqual(len(cut), 1)
        kept.append(shutil.copy(cut[0], os.path.join(self.keep_dir(), "killed.zdm")))
        level = os.path.join(self.keep_dir(), "walk.zlv")
        zlevel.walk_test_level().write(level)
        for demo in kept:
            with self.subTest(os.path.basename(demo)):
                self.assertGreater(len(zdriver.demo_entries(demo)), 10)
                game, status, summary = self.play_back("zarnok", demo, level)
                self.assertEqual(status, 3, game.stderr())
                self.assertIn("is cut short", game.stderr())
                self.assertIsNotNone(summary, game.stdout())

    def test_a_size_limit_below_the_header_ends_the_recording_as_it_begins(self):
        game = zdriver.Game("zarnok", args=["--run", "walk.zlv", "--record", "walk.zdm"],
                            prepare=walk_level, env={"MESA_SHADER_CACHE_DISABLE": "true"})
        self.addCleanup(game.close)
        game.args = ["-c", 'exec prlimit --fsize=2000 "$0" "$@"', game.binary, *game.args]
        game.binary = "/bin/sh"
        game.start()
        self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
        self.assertIsNotNone(game.find_window(), "no game window")
        self.wait_for_screen(game, "menu")
        self.open_first_level_set(game)
        game.key("Return", until=lambda: game.proc.poll() is not None)
        self.assertEqual(game.wait(zdriver.TIMEOUT), 1, game.stderr())
        self.assertIn("Error: writing the demo walk.zdm failed: File too large; the recording "
                      "stops, nothing of it is kept", game.stderr())
        self.assertEqual(glob.glob(os.path.join(game.res, "walk.zdm*")), [], "nothing left")

    def test_two_games_recording_into_one_file_leave_one_whole_demo(self):
        shared = os.path.join(self.keep_dir(), "shared.zdm")
        games = []
        for _ in range(2):
            games.append(self.start_recording(target=shared))
            games[-1].key("Right", hold=0.5)
        recorded = []
        for game in reversed(games):
            game.key("Escape")
            self.wait_for_screen(game, "menu")
            game.key("Escape")
            self.assert_clean_exit(game)
            recorded += [int(m.group(1)) for m in map(RECORDED.search, game.out) if m]
        self.assertEqual(len(recorded), 2, recorded)
        with open(shared, "rb") as f:
            data = f.read()
        found = zdriver.demo_entries(shared)
        end = 26 + struct.unpack_from("<H", data, 24)[0] + 4 * 1014 + 10 * len(found)
        self.assertEqual(len(data), end + 10, "one header, its entries and the end marker")
        self.assertIn(len(found), recorded)
        self.assertEqual(struct.unpack_from("<I", data, end + 2)[0], len(found))
        level = os.path.join(self.keep_dir(), "walk.zlv")
        zlevel.walk_test_level().write(level)
        game, status, summary = self.play_back("zarnok", shared, level)
        self.assertEqual(status, 0, game.stderr())
        self.assertEqual(int(summary.group(2)), len(found))
        self.assertEqual(glob.glob(shared + ".*"), [], "files left beside it")

    def test_item_effects_fade_on_the_pause_screen_while_recording(self):
        # As in normal play the play clock runs on the pause screen: the item's effect ends
        # after its eight seconds, and the pause screen shows unhidden.
        game = self.run_game("zarnok", args=["--run", "walk.zlv", "--record", "walk.zdm"],
                             prepare=walk_level, pad=True)
        self.into_play(game)
        self.assertTrue(game.wait_for("znk: recording a demo"), game.stdout())
        game.pad.attach("pad")
        self.assertTrue(game.wait_for("znk: initialized controller: "), game.stdout())
        game.key("Right", until=lambda: game.count("Collected item") >= 1)
        game.pad.press(zdriver.PAD_START)
        self.wait_for_screen(game, "pause", 20.0)
        game.key("Escape")
        self.wait_for_screen(game, "menu")
        self.assertTrue(game.wait_for("znk: demo recorded"), game.stdout())
        game.key("Escape")
        self.assert_clean_exit(game)


if __name__ == "__main__":
    unittest.main()
