# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Records a golden demo by real key presses (xdotool) on a copy of a level file:

    record_golden.py PROGRAM LEVEL.zlv OUT.zdm PLAN

with PLAN one of "item" (walk right, jump, shoot, on over the first item) or "death" (walk
right, jumping now and then, until a life is lost). Run under a display (xvfb-run) from a
built tree; only a change of the demo format calls for it again."""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import zdriver  # noqa: E402


def press(game, name, seconds):
    game.key(name, hold=seconds)


def record(program, level, out, plan):
    name = os.path.basename(level)
    demo = "golden.zdm"
    game = zdriver.Game(program, args=["--run", name, "--record", demo],
                        prepare=lambda res: shutil.copy(level, os.path.join(res, name)),
                        env={"ZNK_TRACE": "1"})
    try:
        game.start()
        assert game.wait_for("znk: initialized"), game.stderr()
        assert game.find_window(), "no window"
        assert game.wait_screen("menu")
        game.key("space")
        game.key("space")
        assert game.wait_screen("intro")
        game.key("Return", until=lambda: game.screen() == "game")
        assert game.wait_for("znk: recording a demo"), game.stdout()
        display = game.display
        zdriver.xdotool("keydown", "Right", display=display)
        try:
            time.sleep(1.0)  # a walk
            press(game, "a", 0.3)  # a jump
            time.sleep(0.5)
            press(game, "s", 0.2)  # a shot
            if plan == "item":
                assert zdriver.wait_until(lambda: game.count("Collected item") >= 1, 30), \
                    "no item"
                time.sleep(0.5)
            else:
                # On to the right, jumping over steps, until a life is lost (the death sound's
                # event has no line of its own: the end line's lives say it).
                end = time.monotonic() + float(os.environ.get("GOLDEN_WALK_SECONDS", "12"))
                while time.monotonic() < end:
                    time.sleep(0.7)
                    press(game, "a", 0.3)
        finally:
            zdriver.xdotool("keyup", "Right", display=display)
        game.key("Escape")
        assert game.wait_for("znk: demo recorded"), game.stdout() + game.stderr()
        assert game.wait_screen("menu")
        game.key("Escape")
        status = game.wait()
        assert status == 0, game.stderr()
        print([line for line in game.out if "demo recorded" in line][0])
        shutil.copy(os.path.join(game.res, demo), out)
    finally:
        game.close()


if __name__ == "__main__":
    record(*sys.argv[1:5])
