# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Golden demos: fixed recordings of play that a change of the rules, the drawing or the
scheduling must not alter. files/ holds the demos (the level checker's demo of each shipped
level as it stood when they were taken, and two levels per program recorded by key presses: a
walk, jumps, a shot, an item, deaths), a copy of each demo's level file, and summaries.txt, the
line each play-back ends with. Each demo is played by --timedemo with --run of its level's copy
(so a later edit of a shipped level does not refuse it), on SDL's offscreen video driver, with
settings and scores of its own, and must end with its line. A copy with one entry's recorded
state changed must stop with status 2 at that entry's tick: the drift check fires.

A change that alters a line says why in its commit and updates the line there (the frames hash
only, unless the rules change); `test_golden.py --print` prints the lines as the tree plays
them. Only a change of the demo format records them again (record_golden.py)."""

import os
import re
import shutil
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import zdriver  # noqa: E402

FILES = os.path.join(HERE, "files")
SUMMARIES = os.path.join(FILES, "summaries.txt")
SUMMARY = re.compile(r'znk: demo ".*": \d+ ticks, score -?\d+, lives -?\d+, '
                     r'(exit reached|game over|exit not reached), frames [0-9a-f]{8}')
# Timed play-back draws every frame as fast as it goes; a few at a time share the machine.
AT_ONCE = 4
ENTRY_SIZE = 10


def read_summaries():
    """(demo, program, level, line) for each line of summaries.txt."""
    found = []
    with open(SUMMARIES) as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                demo, program, level, summary = line.split(" ", 3)
                found.append((demo, program, level, summary))
    return found


def first_entry(data):
    """The offset of a demo's first entry: the header's fixed part, the path, the start state."""
    return 26 + struct.unpack_from("<H", data, 24)[0] + 4 * 1014


def play(program, demo_bytes, level):
    """Starts a timed play-back of the demo on a copy of the level; returns the Game."""
    def prepare(res):
        with open(os.path.join(res, "golden.zdm"), "wb") as f:
            f.write(demo_bytes)
        shutil.copy(os.path.join(FILES, level), os.path.join(res, "golden.zlv"))

    game = zdriver.Game(program, args=["--timedemo", "golden.zdm", "--run", "golden.zlv"],
                        prepare=prepare, env={"SDL_VIDEODRIVER": "offscreen"}, sanitized=True)
    return game.start()


def ending(game):
    """The play-back's summary line (without the timing a timed play-back adds), or None."""
    lines = [m.group(0) for m in map(SUMMARY.search, game.out) if m]
    return lines[0] if len(lines) == 1 else None


def demo_bytes(name):
    with open(os.path.join(FILES, name), "rb") as f:
        return f.read()


class GoldenDemoTest(unittest.TestCase):
    def finish(self, game):
        self.addCleanup(game.close)
        # A ceiling, not a pause: software drawing under a sanitizer on a busy machine is slow.
        status = game.wait(10 * zdriver.TIMEOUT)
        self.assertNotIn("Sanitizer", game.stderr())
        self.assertNotIn("runtime error", game.stderr())
        return status

    def test_every_golden_demo_ends_with_its_line(self):
        golden = read_summaries()
        self.assertEqual(sorted(d for d, _, _, _ in golden),
                         sorted(n for n in os.listdir(FILES) if n.endswith(".zdm")),
                         "every demo in files/ has one line")
        queue = list(golden)
        while queue:
            batch, queue = queue[:AT_ONCE], queue[AT_ONCE:]
            games = [(d, line, play(program, demo_bytes(d), level))
                     for d, program, level, line in batch]
            for d, line, game in games:
                with self.subTest(demo=d):
                    status = self.finish(game)
                    self.assertEqual(status, 0, game.stderr())
                    self.assertEqual(ending(game), line)

    def test_a_changed_recorded_state_stops_play_back_at_its_tick(self):
        d, program, level, _ = next(g for g in read_summaries() if g[0] == "zarnok-level8.zdm")
        data = bytearray(demo_bytes(d))
        entry = 40  # the 41st tick
        at = first_entry(data) + entry * ENTRY_SIZE + 6
        data[at] ^= 0x01  # the low byte of the state checksum
        game = play(program, bytes(data), level)
        status = self.finish(game)
        self.assertEqual(status, 2, game.stderr())
        self.assertIn("the play-back differs from the recording at tick %d;" % (entry + 1),
                      game.stderr())
        self.assertRegex(ending(game) or game.stdout(), r": %d ticks," % (entry + 1))


def print_lines():
    """The summaries.txt lines as this tree plays the demos."""
    for d, program, level, _ in read_summaries():
        game = play(program, demo_bytes(d), level)
        game.wait(10 * zdriver.TIMEOUT)
        print(d, program, level, ending(game) or "(no summary: %s)" % game.stderr().strip())
        game.close()


if __name__ == "__main__":
    if sys.argv[1:] == ["--print"]:
        print_lines()
    else:
        unittest.main()
