#!/usr/bin/python3
# SPDX-FileCopyrightText: 2027 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The folder-layer check (tools/layers.py) on small trees of its own: an include of a layer
above, a circle and a stray mixer or GL include in a header fail it, and the real tree
passes."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(SOURCE, "tools", "layers.py")


class Layers(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="znk-layers-")
        self.addCleanup(shutil.rmtree, self.top, True)
        for folder in ("support", "level", "render", "screens", "core"):
            os.makedirs(os.path.join(self.top, "src", folder))
        # A tree that keeps the layers: each folder includes the one below.
        self.write("src/support/files.h", "#include <SDL.h>\n")
        self.write("src/level/level.h", '#include "support/files.h"\n')
        self.write("src/render/gl_objects.h", "#include <glad/gles2.h>\n")
        self.write("src/render/frame.cpp", '#include "render/gl_objects.h"\n'
                   '#include "level/level.h"\n')
        self.write("src/screens/menu.cpp", '#include "render/gl_objects.h"\n')
        self.write("src/screens/sounds.h", "#include <SDL_mixer.h>\n")
        self.write("src/core/main.cpp", '#include "screens/menu.h"\n#include <SDL_mixer.h>\n')

    def write(self, rel, text):
        with open(os.path.join(self.top, rel), "w") as f:
            f.write(text)

    def run_check(self):
        p = subprocess.run([sys.executable, SCRIPT, "--root", self.top], capture_output=True,
                           text=True)
        return p.returncode, p.stdout, p.stderr

    def test_layered_tree_passes_and_prints_its_graph(self):
        status, out, err = self.run_check()
        self.assertEqual(status, 0, err)
        self.assertIn("render   -> level      1", out)
        self.assertIn("core     -> screens    1", out)

    def test_faults(self):
        cases = [
            ("an include of a layer above", "src/level/step.cpp", '#include "render/frame.h"\n',
             "a layer above"),
            ("a circle", "src/support/hit.cpp", '#include "level/level.h"\n',
             "circle between folders: level <-> support"),
            ("the mixer in a header", "src/screens/interface.h", "#include <SDL_mixer.h>\n",
             "src/screens/interface.h: includes <SDL_mixer.h>"),
            ("GL in a header", "src/core/game.h", "#include <GLES3/gl3.h>\n",
             "src/core/game.h: includes <GLES3/gl3.h>"),
            ("a folder in no layer", "src/extra/x.cpp", '#include "level/level.h"\n',
             "is in no layer"),
        ]
        for what, rel, text, message in cases:
            with self.subTest(what):
                self.setUp()
                os.makedirs(os.path.dirname(os.path.join(self.top, rel)), exist_ok=True)
                self.write(rel, text)
                status, _, err = self.run_check()
                self.assertEqual(status, 1, what)
                self.assertIn(message, err)

    def test_real_tree_passes(self):
        p = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)


if __name__ == "__main__":
    unittest.main()
