#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The install target: the build tree installed into a staging directory lays the game out the
Debian way, its launchers start it from anywhere, and its desktop entries, metadata and manual
pages pass Debian's checkers."""

import configparser
import os
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zinstall  # noqa: E402
from zinstall import run  # noqa: E402

BIN_DIR = os.environ.get("ZNK_BIN_DIR", os.path.join(zinstall.SOURCE, "build"))
PREFIX = "/usr"
METAINFO = "share/metainfo/org.zarnok.zarnok.metainfo.xml"


class InstalledTree(zinstall.InstalledGameTestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.mkdtemp(prefix="znk-stage-")
        done = run(["cmake", "--install", BIN_DIR, "--prefix", PREFIX],
                   env=dict(os.environ, DESTDIR=cls.stage))
        if done.returncode != 0:
            shutil.rmtree(cls.stage)
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        cls.root = cls.stage + PREFIX
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.stage, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_the_layout_holds_programs_launchers_resources_and_desktop_files(self):
        executables = ["games/zarnok", "games/zarnok-js", "lib/games/zarnok/zarnok",
                       "lib/games/zarnok/zarnok-js"]
        files = ["share/games/zarnok/img/col1.bmp", "share/games/zarnok/img/hero/hero1.bmp",
                 "share/games/zarnok/img/grandma/evil10.bmp", "share/games/zarnok/snd/fire.wav",
                 "share/games/zarnok/snd/soundtrack.mp3", "share/games/zarnok/level/level8.zlv",
                 "share/games/zarnok/Brannock/level/level8.zlv",
                 "share/games/zarnok/font/DejaVuSans.ttf",
                 "share/applications/zarnok.desktop", "share/applications/zarnok-js.desktop",
                 "share/icons/hicolor/scalable/apps/zarnok.svg", METAINFO,
                 "share/man/man6/zarnok.6", "share/man/man6/zarnok-js.6"]
        for name in executables:
            with self.subTest(name=name):
                self.assertTrue(os.access(self.path(name), os.X_OK), name)
        for name in files:
            with self.subTest(name=name):
                self.assertTrue(os.path.isfile(self.path(name)), name)
        for name in ("zarnok", "zarnok-js"):
            self.assertFalse(os.path.exists(self.path("share/games/zarnok/" + name)),
                             "a program left in the resource directory")
        ElementTree.parse(self.path("share/icons/hicolor/scalable/apps/zarnok.svg"))

    def test_the_icon_is_the_hero_at_every_size(self):
        hero = zinstall.zdriver.Bitmap(self.path("share/games/zarnok/img/hero/hero_shot2.bmp"))
        hero_colours = {hero.pixel(x, y) for x in range(hero.width)
                        for y in range(hero.height)} - {(255, 255, 255)}
        for size in zinstall.ICON_SIZES_PX:
            with self.subTest(size=size):
                name = "share/icons/hicolor/%dx%d/apps/zarnok.png" % (size, size)
                width, height, pixels = zinstall.read_png(self.path(name))
                self.assertEqual((width, height), (size, size))
                if size % 32 == 0:  # whole multiples of the sprite keep its colours exactly
                    shown = {p[:3] for p in pixels if p[3] == 255}
                    self.assertGreaterEqual(len(shown & hero_colours), 8,
                                            "the hero's own colours in the icon")
                self.assertIn(0, {p[3] for p in pixels}, "transparent corners")

    def test_desktop_entries_start_installed_launchers_with_the_icon(self):
        for program in ("zarnok", "zarnok-js"):
            with self.subTest(program=program):
                entry = self.path("share/applications/%s.desktop" % program)
                checked = run(["desktop-file-validate", entry])
                self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
                desktop = configparser.ConfigParser(interpolation=None)
                desktop.optionxform = str
                desktop.read(entry)
                fields = desktop["Desktop Entry"]
                self.assertEqual(fields["Exec"].split()[0], program)
                self.assertTrue(os.access(self.path("games/" + fields["Exec"].split()[0]),
                                          os.X_OK))
                self.assertEqual(fields["Categories"], "Game;ArcadeGame;")
                self.assertTrue(os.path.isfile(self.path(
                    "share/icons/hicolor/256x256/apps/%s.png" % fields["Icon"])))

    def test_the_metadata_is_valid_and_names_what_is_installed(self):
        checked = run(["appstreamcli", "validate", "--no-net", self.path(METAINFO)])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        component = ElementTree.parse(self.path(METAINFO)).getroot()
        self.assertEqual(os.path.basename(METAINFO),
                         component.findtext("id") + ".metainfo.xml")
        for launchable in component.iter("launchable"):
            self.assertTrue(os.path.isfile(self.path("share/applications/" + launchable.text)))
        shots = [os.path.basename(i.text) for i in component.iter("image")]
        self.assertEqual(sorted(shots), ["intro.png", "menu.png", "play.png"])
        self.assertIsNotNone(component.find("content_rating"))

    def test_manual_pages_render_without_warnings_and_list_the_readme_controls(self):
        with open(os.path.join(zinstall.SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        controls = readme.split("## Controls", 1)[1].split("\n## ", 1)[0]
        actions = [line.split("|")[1].strip() for line in controls.splitlines()
                   if line.startswith("|")][2:]
        self.assertIn("Shoot", actions)
        for program in ("zarnok", "zarnok-js"):
            with self.subTest(program=program):
                page = run(["man", "--warnings", "-l", self.path("share/man/man6/%s.6"
                                                                  % program)],
                           env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual((page.returncode, page.stderr), (0, ""))
                text = " ".join(page.stdout.split())
                for section in ("SYNOPSIS", "OPTIONS", "CONTROLS", "FILES", "EXIT STATUS",
                                "DIAGNOSTICS", "--run FILE", "/usr/share/games/zarnok/"):
                    self.assertIn(section, text)
                for action in actions:
                    if action != "Pause (in play)" or program == "zarnok":
                        self.assertIn(action, text)
                self.assertTrue(all(len(line) <= 80 for line in page.stdout.splitlines()))

    def test_launchers_start_from_any_directory_reach_the_menu_and_quit(self):
        for program, args, size in (("zarnok", (), (1024, 768)),
                                    ("zarnok-js", ("--size", "640", "480"), (640, 480))):
            with self.subTest(program=program):
                game = self.start_installed(self.path("games/" + program),
                                            self.path(zinstall.RESOURCES), args)
                self.assertEqual(game.geometry()[2:], size, "the arguments reach the program")
                self.wait_for_screen(game, "menu", 60.0)
                game.key("Escape")
                self.assert_clean_exit(game, 60.0)

    def test_relative_level_and_demo_paths_mean_the_players_directory(self):
        self.play_level_given_relative(self.path("games/zarnok"), self.path(zinstall.RESOURCES))


if __name__ == "__main__":
    unittest.main()
