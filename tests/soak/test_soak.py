# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Soak: one program (argument: zarnok or zarnok-js) under random keyboard and pad input for
ZNK_SOAK_SECONDS (default 60), across every screen, level switches and deaths, on a private
virtual display. Run from a sanitizer build's tree it runs that build's programs. Passes when
no run reported anything (sanitizer report, crash, unexpected exit status) and no run's memory
grew beyond the bound below. The game's own levels are replaced in its private copy by short
ones, so that random walking reaches the exits and the enemies often. ZNK_SOAK_SEED repeats a
run's input."""

import os
import random
import re
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

PROGRAM = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else "zarnok"
SECONDS = float(os.environ.get("ZNK_SOAK_SECONDS", "60"))
SEED = int(os.environ.get("ZNK_SOAK_SEED", str(int(time.time()))))

# Memory bound: from 15 s after start-up (fonts, pictures, driver and sanitizer caches are all
# in by then) a run's resident size may rise by at most 64 MiB over its value at that time.
# Measured: the plain build rises about 8 MiB in two minutes of soak, the ThreadSanitizer build
# (whose bookkeeping grows with the history it keeps) about 15 MiB a minute; idle screens do
# not rise at all. A leak of one text surface per frame (some 2 MiB a second) or of one
# picture-sized allocation per frame passes the bound well within a run.
WARM_UP_SECONDS = 15.0
GROWTH_BOUND_KB = 64 * 1024

REPORTS = re.compile(r"WARNING: ThreadSanitizer|ERROR: AddressSanitizer|ERROR: LeakSanitizer|"
                     r"runtime error:|SUMMARY: \w+Sanitizer")


def resident_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def short_levels(res):
    for number in range(1, 9):
        zlevel.short_level(number).write(os.path.join(res, "level", "level%d.zlv" % number))


class Soaker:
    """Random input for one program; keeps a run going and starts a new one when a run ends
    (Escape on the menu, the Exit row and the pad's Back end the program by design)."""

    def __init__(self, test, display):
        self.test, self.display = test, display
        self.rng = random.Random(SEED)
        self.game = None
        self.runs = []  # (status, stdout, stderr, samples)
        self.screens = set()
        self.pad_attached = False
        self.actions = {}

    def start(self):
        env = {"DISPLAY": self.display, "LP_NUM_THREADS": "0"}
        # A small quarantine, so that freed memory the AddressSanitizer holds back does not
        # look like growth.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                     "quarantine_size_mb=16"]))
        self.game = zdriver.Game(PROGRAM, prepare=short_levels, env=env, pad=True,
                                 sanitized=True)
        self.game.start()
        self.samples = []
        self.started = time.time()
        self.pad_attached = False
        if not self.game.wait_for("znk: initialized") or not self.game.find_window():
            self.finish()
            return False
        if PROGRAM == "zarnok-js":
            self.game.fit_window(800, 600)
        return True

    def fit_window(self, width, height):
        """The joystick build's window, moved and sized to lie on the private display, so
        that the screen checks see all of it."""
        zdriver.xdotool("windowmove", self.game.window, "0", "0", display=self.display)
        zdriver.xdotool("windowsize", self.game.window, str(width), str(height),
                        display=self.display)

    def finish(self, quit_now=False):
        game = self.game
        if quit_now and game.proc.poll() is None:
            game.terminate()  # SIGTERM reaches the game as SDL_QUIT
        status = game.wait()  # and every line read
        self.runs.append((status, game.stdout(), game.stderr(), self.samples))
        game.close()
        self.game = None

    def sample(self):
        kb = resident_kb(self.game.proc.pid)
        if kb:
            self.samples.append((time.time() - self.started, kb))

    def screen(self):
        try:
            name = self.test.which_screen(self.game)
        except Exception:  # the window may be gone when the run has just ended
            return "gone"
        self.screens.add(name)
        return name

    # One random burst of input. Quitting inputs are sent only away from the menu.
    def act(self):
        game, rng = self.game, self.rng
        joystick = PROGRAM == "zarnok-js"
        choice = rng.choices(
            ["walk", "jump", "shoot", "menu key", "return", "escape", "pad attach",
             "pad button", "pad axis", "back", "resize"],
            weights=[30, 10, 8, 10, 8, 3, 3, 15, 6, 2, 2 if joystick else 0])[0]
        self.actions[choice] = self.actions.get(choice, 0) + 1
        if choice == "walk":
            game.hold(rng.choice(["Right", "Right", "Left"]), rng.uniform(0.1, 1.2))
        elif choice == "jump":
            game.key("a", rng.uniform(0.1, 0.6))
        elif choice == "shoot":
            game.key("s", rng.uniform(0.1, 0.4))
        elif choice == "menu key":
            game.key(rng.choice(["Up", "Down", "space", "space"]), 0.1)
        elif choice == "return":
            game.key("Return", rng.uniform(0.1, 0.3))
        elif choice == "escape":
            if self.screen() not in ("logo", "menu", "other", "gone"):
                game.key("Escape")
        elif choice == "pad attach":
            if self.pad_attached:
                game.pad.detach()
            else:
                game.pad.attach("stick" if joystick else "pad")
            self.pad_attached = not self.pad_attached
        elif choice == "pad button" and self.pad_attached:
            if joystick:
                game.pad.press(rng.choice([0, 0, 1, 1, 2, 3]), rng.uniform(0.05, 0.8))
            else:
                game.pad.press(rng.choice([zdriver.PAD_A, zdriver.PAD_A, zdriver.PAD_B,
                                           zdriver.PAD_X, zdriver.PAD_Y, zdriver.PAD_START,
                                           zdriver.PAD_START, zdriver.PAD_UP,
                                           zdriver.PAD_DOWN, zdriver.PAD_LEFT,
                                           zdriver.PAD_RIGHT, zdriver.PAD_RIGHT]),
                               rng.uniform(0.05, 0.8))
        elif choice == "pad axis" and self.pad_attached:
            axis = rng.choice([zdriver.AXIS_LEFTX, zdriver.AXIS_LEFTX, zdriver.AXIS_LEFTY])
            game.pad.axis(axis, rng.choice([-32768, -8001, -8000, 8000, 8001, 20000, 32767]))
            time.sleep(rng.uniform(0.1, 0.8))
            game.pad.axis(axis, 0)
            if joystick and rng.random() < 0.5:
                game.pad.hat(0, rng.choice([zdriver.HAT_UP, zdriver.HAT_DOWN]))
                time.sleep(rng.uniform(0.1, 0.5))
                game.pad.hat(0, 0)
        elif choice == "back" and self.pad_attached:
            if self.screen() not in ("logo", "menu", "other", "gone"):
                game.pad.press(rng.choice([6, 11]) if joystick else zdriver.PAD_BACK)
        elif choice == "resize":
            self.fit_window(rng.randrange(120, 801), rng.randrange(90, 601))

    def run(self):
        end = time.time() + SECONDS
        while time.time() < end:
            if not self.game and not self.start():
                continue
            if self.game.proc.poll() is not None:
                self.finish()
                continue
            self.sample()
            try:
                self.act()
            except AssertionError:
                # The test pad gets no answer, or "SDL is not running", from a run that is
                # ending (an Exit or a quit chosen by the random input): let it end.
                try:
                    self.game.proc.wait(30)
                except Exception:
                    raise AssertionError("the test pad failed in a running game: " +
                                         self.game.stderr()[-2000:])
            # Now and then a look at the screen: from the menu mostly straight into a level set
            # (away from the Exit row first), from a level intro mostly into play, so that the
            # random input spends its time on every screen and not on the menu alone.
            if self.rng.random() < 0.35:
                shown = self.screen()
                if shown == "menu" and self.rng.random() < 0.8:
                    for key in ("Up", "Up", "space") + (("Down",) if self.rng.random() < 0.4
                                                        else ()) + ("space",):
                        self.game.key(key, 0.1)
                elif shown == "intro" and self.rng.random() < 0.8:
                    self.game.key("Return", 0.4)
        if self.game:
            self.finish(quit_now=True)


class SoakTest(zdriver.GameTestCase):
    def test_random_play(self):
        print("soak of %s for %.0f s, seed %d" % (PROGRAM, SECONDS, SEED), flush=True)
        server, display = zdriver.start_display("800x600")
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        soaker = Soaker(self, display)
        soaker.run()
        print("runs: %d, screens seen: %s, actions: %s" % (
            len(soaker.runs), sorted(soaker.screens), sorted(soaker.actions.items())), flush=True)
        for status, out, _, _ in soaker.runs:
            print("run: status %s, %d items collected, %d pads opened" % (
                status, out.count("Collected item: "),
                out.count("znk: initialized controller") + out.count("initalied Joystick")))
        collected = sum(out.count("Collected item: ") for _, out, _, _ in soaker.runs)
        self.assertTrue("game" in soaker.screens or collected, "the soak got into play")
        for number, (status, out, err, samples) in enumerate(soaker.runs):
            with self.subTest(run=number):
                where = "\n--- stdout (end):\n%s\n--- stderr:\n%s" % (out[-3000:], err[-20000:])
                self.assertIsNone(REPORTS.search(err), "sanitizer report" + where)
                self.assertEqual(status, 0, "exit status" + where)
                self.assertTrue(out.endswith("znk: exit"), "an orderly exit" + where)
                self.check_memory(samples)

    def check_memory(self, samples):
        warm = [kb for t, kb in samples if t >= WARM_UP_SECONDS]
        if len(warm) < 5:
            return  # a short run; its growth is not measured
        growth = max(warm) - warm[0]
        print("memory from %d kB to at most %d kB over %.0f s" % (warm[0], max(warm),
                                                                   samples[-1][0]), flush=True)
        self.assertLessEqual(growth, GROWTH_BOUND_KB, "resident size grew by %d kB" % growth)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + [a for a in sys.argv[1:] if a.startswith("-")])
