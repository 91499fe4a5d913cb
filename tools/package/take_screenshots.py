#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Takes the software-centre screenshots from the real game with the tests' driver: the start
menu, the first level's intro and a moment of play, full screen on a private 1024x768 display.

usage: take_screenshots.py GAME_DIR OUT_DIR   (writes OUT_DIR/menu.png, intro.png, play.png)
"""

import os
import sys

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def shoot(zdriver, out):
    server, display = zdriver.start_display("1024x768")
    # The driver's screen recognition lives on its test case; one that runs no test lends it.
    class Driver(zdriver.GameTestCase):
        def runTest(self):
            pass

    driver = Driver()
    game = zdriver.Game("zarnok", env={"DISPLAY": display})
    try:
        game.start()
        if not game.wait_for("znk: initialized", 60.0) or not game.find_window(60.0):
            raise RuntimeError("the game did not start: " + game.stderr())
        driver.wait_for_screen(game, "menu", 60.0)
        zdriver.screenshot(display).save_png(os.path.join(out, "menu.png"))
        driver.open_first_level_set(game)
        zdriver.screenshot(display).save_png(os.path.join(out, "intro.png"))
        if hasattr(driver, "start_level"):
            driver.start_level(game)
        else:
            game.key("Return")
            driver.wait_for_screen(game, "game", 60.0)
        game.hold("Right", 1.0)  # a few steps in, so the view has scrolled
        zdriver.screenshot(display).save_png(os.path.join(out, "play.png"))
        game.key("Escape")
        game.key("Escape")
        if game.wait(60.0) != 0:
            raise RuntimeError("the game did not end cleanly: " + game.stderr())
    finally:
        game.close()
        server.terminate()
        server.wait()


def main(argv):
    if len(argv) != 3:
        print("usage: take_screenshots.py GAME_DIR OUT_DIR", file=sys.stderr)
        return 2
    os.environ["ZNK_GAME_DIR"] = os.path.abspath(argv[1])
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
    import zdriver
    os.makedirs(argv[2], exist_ok=True)
    try:
        shoot(zdriver, argv[2])
    except (RuntimeError, AssertionError) as error:
        print("take_screenshots: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
