#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The installed launcher, made from tools/package/launcher.sh.in and started with a stand-in
program that reports the arguments it was given and whether it can read each one from the
resource directory: relative file names keep meaning the player's files from any working
directory, and a directory that cannot be found stops it with a message."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))

STAND_IN = """#!/bin/sh
for a do
    if [ -r "$a" ]; then printf 'R%s\\0' "$a"; else printf -- '-%s\\0' "$a"; fi
done > "$ZNK_LAUNCH_REPORT"
"""


class Launcher(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="znk-launch-")
        self.addCleanup(shutil.rmtree, self.top, True)
        with open(os.path.join(SOURCE, "tools", "package", "launcher.sh.in")) as f:
            text = f.read()
        for key, value in (("@UP@", ".."), ("@RESOURCE_DIR@", "share/games/zarnok"),
                           ("@PROGRAM_DIR@", "lib/games/zarnok"), ("@PROGRAM@", "zarnok")):
            text = text.replace(key, value)
        self.launcher = self.write("prefix/games/zarnok", text)
        self.write("prefix/lib/games/zarnok/zarnok", STAND_IN)
        os.makedirs(os.path.join(self.top, "prefix/share/games/zarnok"))
        self.report = os.path.join(self.top, "report")

    def write(self, name, text):
        path = os.path.join(self.top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def launch(self, where, *args, delete_first=False):
        """Runs the launcher from where; its status, stderr and what the program was given
        (each argument with R when the program could read it, - when not), or None."""
        script = 'cd "$1" && shift && ' + ('rmdir "$PWD" && ' if delete_first else "") + \
            'exec "$@"'
        done = subprocess.run(["sh", "-c", script, "sh", where, self.launcher, *args],
                              env=dict(os.environ, ZNK_LAUNCH_REPORT=self.report),
                              capture_output=True, text=True, timeout=60)
        given = None
        if os.path.exists(self.report):
            with open(self.report, "rb") as f:
                given = [(a[:1].decode(), a[1:].decode()) for a in f.read().split(b"\0")[:-1]]
            os.remove(self.report)
        return done.returncode, done.stderr, given

    def player_dir(self, name):
        path = os.path.join(self.top, name)
        os.makedirs(path)
        with open(os.path.join(path, "l.zlv"), "w") as f:
            f.write("level")
        return path

    def test_relative_files_mean_the_players_directory_even_with_odd_names(self):
        cases = [
            ("a plain directory", "plain"),
            ("a name ending in a newline", "ends\n"),
            ("a name with spaces and a dollar", "my $HOME dir"),
        ]
        for name, directory in cases:
            with self.subTest(name):
                where = self.player_dir(directory)
                status, err, given = self.launch(where, "--run", "l.zlv", "--record", "bug.zdm",
                                                 "--size", "3", "4")
                self.assertEqual(status, 0, err)
                self.assertEqual(given, [("-", "--run"), ("R", os.path.join(where, "l.zlv")),
                                         ("-", "--record"), ("-", os.path.join(where, "bug.zdm")),
                                         ("-", "--size"), ("-", "3"), ("-", "4")])

    def test_a_run_to_keep_means_the_players_file(self):
        where = self.player_dir("runs")
        status, err, given = self.launch(where, "--keep-run", "best.zdm", "--runs")
        self.assertEqual(status, 0, err)
        self.assertEqual(given, [("-", "--keep-run"), ("-", os.path.join(where, "best.zdm")),
                                 ("-", "--runs")])

    def test_a_level_below_a_deep_directory_stays_within_the_path_limit(self):
        where = self.player_dir("/".join(["d" * 60] * 5))
        self.assertGreater(len(os.path.join(where, "l.zlv").encode()), 255)
        status, err, given = self.launch(where, "--run", "l.zlv", "--playdemo", "b.zdm")
        self.assertEqual(status, 0, err)
        self.assertEqual(given[1][0], "R", given)
        self.assertLess(len(given[1][1].encode()), 256, given)
        self.assertEqual(given[3], ("-", os.path.join(where, "b.zdm")))

    def test_a_deleted_working_directory_stops_with_a_message(self):
        where = self.player_dir("gone")
        os.remove(os.path.join(where, "l.zlv"))
        status, err, given = self.launch(where, "--record", "bug.zdm", delete_first=True)
        self.assertNotEqual(status, 0)
        self.assertIn("cannot be found", err)
        self.assertIsNone(given, "the program was started")
        # Absolute paths need no working directory.
        where = self.player_dir("gone2")
        os.remove(os.path.join(where, "l.zlv"))
        status, err, given = self.launch(where, "--record", "/tmp/x.zdm", delete_first=True)
        self.assertEqual(status, 0, err)
        self.assertEqual(given, [("-", "--record"), ("-", "/tmp/x.zdm")])


if __name__ == "__main__":
    unittest.main()
