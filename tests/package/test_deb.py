#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The Debian package: built from a copy of the tree by dpkg-buildpackage, lintian-clean, its
file list the installed game and nothing from a build tree, its dependencies the runtime
libraries; installed with dpkg on this machine (as root) it starts from anywhere, and is
removed again."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zinstall  # noqa: E402
from zinstall import run  # noqa: E402

# Where the installed files may go; anything else in the package is a stray.
ALLOWED_PREFIXES = ("usr/games/", "usr/lib/games/zarnok/", "usr/share/games/zarnok/",
                    "usr/share/applications/", "usr/share/icons/hicolor/",
                    "usr/share/metainfo/", "usr/share/man/man6/", "usr/share/doc/zarnok/")
REQUIRED = (
    ["usr/games/zarnok", "usr/games/zarnok-js", "usr/lib/games/zarnok/zarnok",
     "usr/lib/games/zarnok/zarnok-js", "usr/share/games/zarnok/img/col1.bmp",
     "usr/share/games/zarnok/img/hero/hero_shot4.bmp",
     "usr/share/games/zarnok/img/grandma/evil1.bmp", "usr/share/games/zarnok/snd/scream.wav",
     "usr/share/games/zarnok/snd/soundtrack.mp3", "usr/share/games/zarnok/font/DejaVuSans.ttf",
     "usr/share/games/zarnok/level/level1.zlv", "usr/share/games/zarnok/Brannock/level/level8.zlv",
     "usr/share/applications/zarnok.desktop", "usr/share/applications/zarnok-js.desktop",
     "usr/share/icons/hicolor/scalable/apps/zarnok.svg",
     "usr/share/metainfo/org.zarnok.zarnok.metainfo.xml",
     "usr/share/man/man6/zarnok.6.gz", "usr/share/man/man6/zarnok-js.6.gz",
     "usr/share/doc/zarnok/copyright"] +
    ["usr/share/icons/hicolor/%dx%d/apps/zarnok.png" % (s, s) for s in zinstall.ICON_SIZES_PX] +
    ["usr/share/doc/zarnok/screenshots/%s.png" % s for s in ("menu", "intro", "play")])
# Build-tree leftovers that must never be shipped.
BUILD_TREE = re.compile(r"CMakeFiles|CMakeCache|cmake_install|build-deb|\.o$|\.a$|Makefile|"
                        r"/tests?/|\.pyc$|__pycache__")
# The libraries the programs need, each with the least version the build asks for.
RUNTIME = ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0")
GL_RUNTIME = ("libgl1", "libegl1", "libgles2")


def source_copy(into):
    """The tree as a fresh checkout has it: no build trees, no repository, no package leftovers."""
    top = os.path.abspath(zinstall.SOURCE)

    def ignored(directory, names):
        skip = {n for n in names if n == "__pycache__" or n.endswith(".pyc")}
        if os.path.abspath(directory) == top:
            skip |= {n for n in names if n == ".git" or n.startswith(("build", "obj-"))}
        if os.path.abspath(directory) == os.path.join(top, "debian"):
            skip |= {n for n in names if n in ("zarnok", "files", ".debhelper", "tmp")
                     or n.endswith((".substvars", ".log"))}
        return skip

    target = os.path.join(into, "zarnok")
    shutil.copytree(top, target, ignore=ignored, symlinks=True)
    return target


class Package(zinstall.InstalledGameTestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="znk-deb-")
        tree = source_copy(cls.work)
        # Half the machine: the package build runs beside the other tests of the plain tree.
        jobs = max(1, len(os.sched_getaffinity(0)) // 2)
        env = dict(os.environ, DEB_BUILD_OPTIONS="nocheck noddebs parallel=%d" % jobs)
        env.pop("DISPLAY", None)  # the screenshots are taken on a display of their own
        built = run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=tree, env=env)
        if built.returncode != 0:
            log = (built.stdout + built.stderr)[-6000:]
            shutil.rmtree(cls.work, ignore_errors=True)
            raise AssertionError("dpkg-buildpackage failed:\n" + log)
        debs = [n for n in os.listdir(cls.work) if re.fullmatch(r"zarnok_.*\.deb", n)]
        changes = [n for n in os.listdir(cls.work) if n.endswith(".changes")]
        if len(debs) != 1 or len(changes) != 1:
            raise AssertionError("one package and one .changes expected: %r" % os.listdir(
                cls.work))
        cls.deb = os.path.join(cls.work, debs[0])
        cls.changes = os.path.join(cls.work, changes[0])
        cls.unpacked = os.path.join(cls.work, "unpacked")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.unpacked], check=True)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def test_lintian_finds_no_error_or_warning(self):
        # Info tags remain: the programs' own messages spell "avilable" and "initalized".
        checked = run(["lintian", "--fail-on", "error,warning", self.changes])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertNotRegex(checked.stdout, r"(?m)^[EW]: ", checked.stdout)

    def test_the_file_list_is_the_installed_game_and_nothing_else(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout.splitlines()
        paths = [line.split()[5][len("./"):] for line in listing if len(line.split()) >= 6]
        files = {p for p in paths if p and not p.endswith("/")}
        for name in REQUIRED:
            with self.subTest(name=name):
                self.assertIn(name, files)
        for name in files:
            with self.subTest(name=name):
                self.assertTrue(name.startswith(ALLOWED_PREFIXES), "a stray file")
                self.assertIsNone(BUILD_TREE.search(name), "a build-tree file")
        self.assertEqual({os.path.basename(p) for p in files if p.startswith("usr/lib/")},
                         {"zarnok", "zarnok-js"})
        font = os.path.join(self.unpacked, "usr/share/games/zarnok/font/DejaVuSans.ttf")
        self.assertTrue(os.path.islink(font), "the font is linked from fonts-dejavu-core")
        target = os.path.join("/usr/share/games/zarnok/font", os.readlink(font))
        self.assertEqual(os.path.normpath(target),
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

    def test_the_screenshots_are_the_game_full_screen(self):
        for name in ("menu", "intro", "play"):
            with self.subTest(name=name):
                width, height, _ = zinstall.read_png(os.path.join(
                    self.unpacked, "usr/share/doc/zarnok/screenshots/%s.png" % name))
                self.assertEqual((width, height), (1024, 768))

    def test_depends_on_the_runtime_libraries_with_their_versions(self):
        depends = {d.split()[0]: d for d in
                   (part.strip() for part in self.field("Depends").split(","))}
        for library in RUNTIME:
            with self.subTest(library=library):
                self.assertRegex(depends.get(library, ""), r"^%s \(>= [0-9]" % library)
        for library in GL_RUNTIME + ("fonts-dejavu-core",):
            with self.subTest(library=library):
                self.assertIn(library, depends)
        self.assertEqual(self.field("Section"), "games")

    def test_installed_with_dpkg_it_starts_from_anywhere_and_is_removed_again(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package needs root (CI runs as root)")
        if run(["dpkg-query", "-W", "-f=${Status}", "zarnok"]).stdout.startswith("install"):
            self.skipTest("zarnok is already installed here; this machine's copy is left alone")
        # dpkg, not apt: it installs nothing else, so removing the package leaves the machine
        # as it was; the dependencies are among the set-up's packages.
        installed = run(["dpkg", "-i", self.deb])
        self.addCleanup(run, ["dpkg", "--purge", "zarnok"])
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        for program in ("zarnok", "zarnok-js"):
            found = run(["sh", "-c", "command -v " + program],
                        env=dict(os.environ, PATH="/usr/local/bin:/usr/bin:/bin:/usr/games"))
            self.assertEqual(found.stdout.strip(), "/usr/games/" + program)
        self.reach_menu_and_quit("/usr/games/zarnok", "/usr/share/games/zarnok")
        page = run(["man", "--warnings", "zarnok-js"], env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual((page.returncode, page.stderr), (0, ""))
        self.assertIn("/usr/lib/games/zarnok/zarnok-js", page.stdout)


if __name__ == "__main__":
    unittest.main()
