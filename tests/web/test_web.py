# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The page in a real browser: the web build (build-web/page) served on 127.0.0.1 and played in
Debian's Chromium, headless, through chromedriver. It loads with no console error and draws
with WebGL 2; its start menu is the desktop game's front pixel for pixel; keys walk through the
menus into play; demos play back in the page to the desktop's summary line (ticks, score,
lives, ending and the frames hash): level demos of both sets and a game recorded live on the
desktop; a game recorded in the page downloads and plays on the desktop; the status area is in
sight at every size; a first visit transfers at most 6 MB; and a scripted gamepad plays."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import zbrowser  # noqa: E402
import zdriver  # noqa: E402

WEB_DIR = os.environ.get("ZNK_WEB_DIR", os.path.join(HERE, "..", "..", "build-web"))
PAGE_DIR = os.path.join(WEB_DIR, "page")
DEMO_DIR = os.path.join(zdriver.BIN_DIR, "demos")
MENU_FRONT = os.path.join(zdriver.BIN_DIR, "tests", "znk_menu_front")
SUMMARY = re.compile(r'znk: demo "(.*)": (\d+) ticks, score (-?\d+), lives (-?\d+), '
                     r'(exit reached|game over|exit not reached), frames ([0-9a-f]{8})')
# The first and last level of each set (the rest when ZNK_WEB_ALL_DEMOS is set).
LEVEL_DEMOS = (["level%d.zdm" % n for n in range(1, 9)] +
               ["brannock-level%d.zdm" % n for n in range(1, 9)]
               if os.environ.get("ZNK_WEB_ALL_DEMOS") else
               ["level1.zdm", "level8.zdm", "brannock-level1.zdm", "brannock-level8.zdm"])
RECORDED = re.compile(r"znk: demo recorded: .*: (\d+) ticks, score (-?\d+), lives (-?\d+), "
                      r"(exit reached|game over|exit not reached)")
W, H = 640, 480

# Sizes the canvas to front's 640 x 480, so that one canvas pixel is one front pixel.
FIXED = """
document.addEventListener("DOMContentLoaded", () => {
  if (location.hash === "#fixed") {
    const style = document.createElement("style");
    style.textContent = "#screen { flex: none !important; width: 640px !important; " +
                        "height: 480px !important; }";
    document.head.appendChild(style);
  }
});
"""


# Whether an element of the page is in sight: its first line inside the viewport, not covered,
# not clipped.
IN_SIGHT = """
const el = document.getElementById(arguments[0]);
if (!el || el.hidden || el.getClientRects().length === 0) return false;
const r = el.getClientRects()[0];
if (r.width < 1 || r.height < 1 || r.left < 0 || r.top < 0 ||
    r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) return false;
const hit = document.elementFromPoint(r.left + Math.min(r.width, 16) / 2, r.top + r.height / 2);
return el.contains(hit);
"""
SIZES = ((600, 400), (900, 700), (1920, 1080))
# A first visit transfers at most this much, in bytes.
FIRST_VISIT_MAX = 6000000
# With ?pad=1, navigator.getGamepads reports one pad of the standard layout (d-pad 12 to 15,
# A 0, B 1, Back 8, Start 9) whose buttons the test presses through zarnokPad.press;
# zarnokPad.seen counts the game's reads of the pads since the last press or release.
PAD = """
if (new URLSearchParams(location.search).has("pad")) {
  const pad = {id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: true,
               mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0], buttons: []};
  for (let i = 0; i < 17; ++i) {
    pad.buttons.push({pressed: false, touched: false, value: 0});
  }
  window.zarnokPad = {
    seen: 0,
    press: (button, down) => {
      pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
      window.zarnokPad.seen = 0;
    },
  };
  navigator.getGamepads = () => {
    window.zarnokPad.seen += 1;
    return [pad, null, null, null];
  };
}
"""

# With ?nostorage=1 the browser's storage refuses the page, as in a private window.
NO_STORAGE = """
if (new URLSearchParams(location.search).has("nostorage")) {
  Object.defineProperty(window, "indexedDB", {value: {open: () => {
    throw new DOMException("The storage is switched off", "SecurityError");
  }}});
}
"""
# The tab hidden or shown as the browser tells a page, its frames running on, so that the test
# sees what the page shows meanwhile.
VISIBILITY = """
if (arguments[0]) {
  Object.defineProperty(document, "hidden", {value: true, configurable: true});
  Object.defineProperty(document, "visibilityState", {value: "hidden", configurable: true});
} else {
  delete document.hidden;
  delete document.visibilityState;
}
document.dispatchEvent(new Event("visibilitychange"));
"""
# Resolves once the page's clock has moved on by arguments[0] ms, animation frames running.
PAGE_TIME_PASSES = """
const done = arguments[arguments.length - 1];
const until = performance.now() + arguments[0];
const frame = () => performance.now() >= until ? done(true) : requestAnimationFrame(frame);
requestAnimationFrame(frame);
"""
SETTINGS = "/home/web_user/.config/zarnok/settings.ini"
SCORES = "/home/web_user/.local/share/zarnok/scores"


def summary_of(text):
    found = [m.groups() for m in map(SUMMARY.search, text.splitlines()) if m]
    return found[0] if len(found) == 1 else None


class WebPageTest(zdriver.GameTestCase):
    visits = 0

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not os.path.isfile(os.path.join(PAGE_DIR, "index.html")):
            raise AssertionError("no page in %s: build the web tree first" % PAGE_DIR)
        # The desktop's play-backs draw into a small display of their own: the frames hash is
        # front's, whatever the window's size, and a smaller window presents faster.
        cls.small, cls.small_display = zdriver.start_display("640x480")
        cls.live = tempfile.mkdtemp(prefix="znk-web-")
        cls.web = zbrowser.Server(PAGE_DIR, demos=DEMO_DIR, live=cls.live)
        cls.browser = zbrowser.Browser(900, 700)
        for script in (FIXED, PAD, NO_STORAGE):
            cls.browser.add_script(script)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.web.close()
        shutil.rmtree(cls.live, ignore_errors=True)
        cls.small.terminate()
        cls.small.wait()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        # Each test starts with nothing kept by the ones before it.
        self.browser.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": self.web.url.rstrip("/"), "storageTypes": "indexeddb"})

    def open_page(self, query="", fixed=True):
        b = self.browser
        b.take_console()
        b.console = []
        # A new address each time, so that the page is loaded afresh, never only scrolled to.
        WebPageTest.visits += 1
        query += ("&" if query else "?") + "visit=%d" % WebPageTest.visits
        b.open(self.web.url + query + ("#fixed" if fixed else ""))
        self.assertTrue(b.wait_output("znk: initialized"), b.output())
        return b

    def canvas_frame(self):
        w, h, rgba = self.browser.canvas_pixels()
        self.assertEqual((w, h), (W, H), "the canvas is not front's size")
        return rgba

    def screen_of(self, rgba):
        model = self.__dict__.setdefault("_model", zdriver.ScreenModel(zdriver.GAME_DIR))

        def at(fx, fy):
            i = 4 * (fy * W + fx)
            return tuple(rgba[i:i + 3])
        return model.classify(at, lambda fx, fy: 0 <= fx < W and 0 <= fy < H)

    def wait_screen(self, name):
        seen = self.browser.wait_for(lambda: self.screen_of(self.canvas_frame()) == name)
        self.assertTrue(seen, "the page never showed the %s screen" % name)

    def key(self, name, until=None):
        """A key held until the game has answered (or for a few frames when until is None)."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        key = getattr(Keys, name.upper(), name)
        ActionChains(self.browser.driver).key_down(key).perform()
        try:
            if until:
                self.assertTrue(self.browser.wait_for(until), "no answer to " + name)
            else:
                self.browser.wait_for(lambda: False, timeout=0.3)
        finally:
            ActionChains(self.browser.driver).key_up(key).perform()

    def play_in_page(self, url):
        """Plays a demo back in the page as fast as it goes; its summary and exit status."""
        b = self.open_page("?timedemo=" + url, fixed=False)
        self.assertTrue(b.wait_for(lambda: b.exit_status() is not None, 10 * zbrowser.TIMEOUT),
                        b.output())
        return summary_of(b.output()), b.exit_status(), b.output()

    def desktop_playback(self, demo):
        """Starts the desktop's zarnok --timedemo; finish_desktop reads its summary."""
        game = zdriver.Game("zarnok", args=["--timedemo", demo],
                            env={"DISPLAY": self.small_display})
        self.addCleanup(game.close)
        return game.start()

    def finish_desktop(self, game):
        status = game.wait(10 * zdriver.TIMEOUT)
        return summary_of(game.stdout()), status, game.stderr()

    def record_on_desktop(self):
        """A game of the first set's level 1, chosen on the menu, played by keyboard in the
        desktop's zarnok --record: walking and jumping, then Escape. Returns the demo's path
        (a set level is stored by its path in the resource directory, which the page has)."""
        game = self.run_game("zarnok", args=["--record", "live.zdm"])
        self.into_play(game)
        self.assertTrue(game.wait_for("znk: recording a demo"), game.stdout())
        game.key("Right", hold=1.2)
        game.key("a", hold=0.3)
        game.key("Right", hold=0.8)
        game.key("Escape", until=lambda: game.count("znk: demo recorded") >= 1)
        self.wait_for_screen(game, "menu")
        game.key("Escape")
        self.assert_clean_exit(game)
        path = os.path.join(self.live, "live.zdm")
        shutil.copy(os.path.join(game.res, "live.zdm"), path)
        return path

    def assert_plays_as_on_the_desktop(self, desktop, url):
        summary, status, err = self.finish_desktop(desktop)
        self.assertIsNotNone(summary, err)
        page, page_status, out = self.play_in_page(url)
        self.assertEqual(page, summary, out)
        self.assertEqual(page_status, status, out)
        self.assertEqual(self.browser.console_errors(), [])

    def test_the_page_loads_with_no_console_error_and_draws_with_webgl2(self):
        b = self.open_page(fixed=False)
        self.assertTrue(b.wait_for(lambda: "Running" in b.js(
            "return document.getElementById('status').textContent")))
        self.assertTrue(b.js("return document.getElementById('canvas').getContext('webgl2') "
                             "!== null"), "the game's context is not WebGL 2")
        # Frames are drawn: the letterboxed picture is not all black.
        w, h, rgba = b.canvas_pixels()
        self.assertGreater(w, 0)
        self.assertTrue(b.wait_for(lambda: any(b.canvas_pixels()[2][0::97])))
        controls = b.js("return document.getElementById('controls').textContent")
        for word in ("Space", "Return", "Escape", "full screen"):
            self.assertIn(word, controls)
        self.assertEqual(b.console_errors(), [])
        self.assertNotIn("Error", b.output())

    def test_the_start_menu_is_the_desktop_front_pixel_for_pixel(self):
        # The desktop's menu frame for three seeds: the pixels all three share must be the
        # canvas's exactly; the rest are the title and cursor, drawn in a new random colour
        # each frame, which must be lit in the canvas.
        frames = []
        for seed in (1, 2, 3):
            out = os.path.join(self.live, "menu%d.rgba" % seed)
            subprocess.run([MENU_FRONT, out, str(seed), "menu"], cwd=zdriver.GAME_DIR,
                           check=True, timeout=60)
            with open(out, "rb") as f:
                frames.append(f.read())
        self.open_page()
        self.wait_screen("menu")
        canvas = self.canvas_frame()
        if os.environ.get("ZNK_WEB_DUMP"):
            with open(os.environ["ZNK_WEB_DUMP"], "wb") as f:
                f.write(canvas)
        # The random colours' pixels, with two around each for the faint edges of the glyphs
        # that a darker colour rounds to black.
        varying = set()
        for i in range(0, W * H * 4, 4):
            if not frames[0][i:i + 3] == frames[1][i:i + 3] == frames[2][i:i + 3]:
                x, y = (i // 4) % W, (i // 4) // W
                varying.update((x + dx, y + dy) for dx in range(-2, 3) for dy in range(-2, 3))
        fixed = differ = random_lit = 0
        for i in range(0, W * H * 4, 4):
            if ((i // 4) % W, (i // 4) // W) in varying:
                random_lit += any(canvas[i:i + 3])
                continue
            fixed += 1
            if canvas[i:i + 3] != frames[0][i:i + 3]:
                differ += 1
        self.assertGreater(fixed, 0.95 * W * H)
        self.assertEqual(differ, 0, "%d of %d pixels differ from the desktop's front"
                         % (differ, fixed))
        self.assertGreater(random_lit, 50, "the title and cursor are not drawn")
        self.assertEqual(self.browser.console_errors(), [])

    def audio_state(self):
        return self.browser.js("const a = Module.SDL2 && Module.SDL2.audioContext; "
                               "return a ? a.state : 'none'")

    def test_keys_walk_through_the_menus_into_play_and_escape_ends_the_game(self):
        b = self.open_page()
        self.wait_screen("menu")
        # The browser lets sound start only after a key or a click.
        self.assertEqual(self.audio_state(), "suspended")
        self.key("space")
        self.assertTrue(b.wait_for(lambda: self.audio_state() == "running"), self.audio_state())
        self.key("space")
        self.wait_screen("intro")
        self.key("return", until=lambda: self.screen_of(self.canvas_frame()) == "game")
        self.key("escape", until=lambda: self.screen_of(self.canvas_frame()) == "menu")
        self.key("escape", until=lambda: b.exit_status() is not None)
        self.assertEqual(b.exit_status(), 0, b.output())
        self.assertEqual(b.output().splitlines()[-1], "znk: exit", b.output())
        self.assertIn("has ended", b.js("return document.getElementById('status').textContent"))
        self.assertEqual(b.console_errors(), [])

    def download(self, link_id):
        """The bytes behind a download link of the page."""
        import base64
        b = self.browser
        self.assertTrue(b.wait_for(lambda: b.js("return !!document.getElementById(arguments[0])",
                                                link_id)), b.output())
        data = b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(document.getElementById(arguments[0]).href)
              .then((r) => r.arrayBuffer())
              .then((buffer) => {
                const bytes = new Uint8Array(buffer);
                let s = "";
                for (let i = 0; i < bytes.length; i += 8192) {
                  s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                }
                done(btoa(s));
              }, (error) => done("failed: " + error));
        """, link_id)
        self.assertFalse(data.startswith("failed"), data)
        return base64.b64decode(data)

    def test_a_game_recorded_in_the_page_downloads_and_plays_on_the_desktop_the_same(self):
        b = self.open_page("?record=1")
        self.wait_screen("menu")
        self.key("space")
        self.key("space")
        self.wait_screen("intro")
        self.key("return", until=lambda: "znk: recording a demo" in b.output())
        self.key("right")
        self.key("a")
        self.key("escape", until=lambda: "znk: demo recorded" in b.output())
        path = os.path.join(self.live, "page.zdm")
        with open(path, "wb") as f:
            f.write(self.download("demo-download"))
        self.assertEqual(b.js("return document.getElementById('demo-download').download"),
                         "zarnok.zdm")
        recorded = [m.groups() for m in map(RECORDED.search, b.output().splitlines()) if m]
        self.assertEqual(len(recorded), 1, b.output())
        # The frame loop goes on after the recording: the menu answers and Escape ends the game.
        self.wait_screen("menu")
        self.key("escape", until=lambda: b.exit_status() is not None)
        self.assertEqual(b.exit_status(), 0, b.output())
        status = b.js("return document.getElementById('status').textContent")
        self.assertIn("has ended", status)
        self.assertTrue(b.js("return !!document.getElementById('demo-download')"))
        self.assertEqual(b.console_errors(), [])
        summary, status, err = self.finish_desktop(self.desktop_playback(path))
        self.assertEqual(status, 0, err)
        self.assertIsNotNone(summary, err)
        self.assertEqual(summary[1:5], recorded[0], err)
        # And the page plays its own recording back as the desktop does.
        page, page_status, out = self.play_in_page("live/page.zdm")
        self.assertEqual(page, summary, out)
        self.assertEqual(page_status, 0, out)

    def in_sight(self, element):
        return self.browser.js(IN_SIGHT, element)

    def status_text(self):
        return self.browser.js("return document.getElementById('status-area').textContent")

    def test_the_status_is_in_sight_at_every_size_while_loading_running_and_ended(self):
        b = self.browser
        # The viewport at each size, and every file fetched afresh, so the loading is seen.
        b.driver.execute_cdp_cmd("Network.enable", {})
        b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})

        def viewport(w, h):
            b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": w, "height": h, "deviceScaleFactor": 1, "mobile": False})
        try:
            for w, h in SIZES:
                with self.subTest(size="%dx%d" % (w, h)):
                    viewport(w, h)
                    # The package's reply stops half way, so the page is seen loading.
                    self.web.hold("index.data.gz")
                    try:
                        b.open(self.web.url + "?size=%dx%d" % (w, h))
                        self.assertEqual(b.js("return [innerWidth, innerHeight]"), [w, h])
                        self.assertTrue(b.wait_for(lambda: self.in_sight("progress") and b.js(
                            "return document.getElementById('progress').value") > 0),
                            self.status_text())
                        self.assertIn("Loading", self.status_text())
                        self.assertTrue(self.in_sight("status"))
                    finally:
                        self.web.release()
                    self.assertTrue(b.wait_output("znk: initialized"), b.output())
                    self.assertTrue(b.wait_for(lambda: "Running" in self.status_text()))
                    self.assertTrue(self.in_sight("status"))
                    self.assertFalse(self.in_sight("progress"))
                    # The picture keeps most of the height.
                    self.assertGreater(b.js("return document.getElementById('canvas')"
                                            ".getBoundingClientRect().height"), h / 2)
                    # Escape on the start menu ends the game; the page says so and offers to
                    # start again.
                    self.key("escape", until=lambda: b.exit_status() is not None)
                    self.assertEqual(b.exit_status(), 0, b.output())
                    self.assertIn("has ended", self.status_text())
                    self.assertTrue(self.in_sight("start-again"))
                    self.assertEqual(b.console_errors(), [])
            # An error is in sight too, beside the end message, in the smallest window.
            viewport(*SIZES[0])
            b.open(self.web.url + "?playdemo=demos/no-such.zdm")
            self.assertTrue(b.wait_for(lambda: b.exit_status() is not None), b.output())
            self.assertNotEqual(b.exit_status(), 0)
            self.assertIn("cannot fetch the demo", b.js(
                "return document.getElementById('error').textContent"))
            self.assertTrue(self.in_sight("error"))
            self.assertTrue(self.in_sight("start-again"))
            # Starting again loads the page afresh, with its options.
            b.driver.find_element("id", "start-again").click()
            self.assertTrue(b.wait_for(lambda: b.exit_status() is None))
            self.assertTrue(b.wait_for(lambda: b.exit_status() is not None), b.output())
            self.assertIn("no-such.zdm", b.js("return location.search"))
        finally:
            b.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
            b.take_console()
            b.console = []

    def test_a_first_visit_transfers_at_most_6_mb(self):
        server = zbrowser.Server(PAGE_DIR)
        self.addCleanup(server.close)
        fresh = zbrowser.Browser(900, 700)
        self.addCleanup(fresh.close)
        fresh.open(server.url)
        self.assertTrue(fresh.wait_output("znk: initialized"), fresh.output())
        self.assertTrue(fresh.wait_for(lambda: any(fresh.canvas_pixels()[2][0::97])))
        sent = server.bytes_sent()
        print("first visit: %d bytes" % sent, file=sys.stderr)
        self.assertLessEqual(sent, FIRST_VISIT_MAX)
        self.assertEqual(fresh.console_errors(), [])

    def lit_in(self, rgba, x0, y0, x1, y1, colour=None):
        """Pixels in the frame's rectangle that are lit (or of exactly the given colour)."""
        n = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                px = tuple(rgba[4 * (y * W + x):4 * (y * W + x) + 3])
                n += px == colour if colour else sum(px) > 60
        return n

    def menu_cursor_row(self):
        # The cursor "=)>" stands left of the row it points at: x 100, rows 50 apart from 175.
        rgba = self.canvas_frame()
        lit = [self.lit_in(rgba, 100, 175 + 50 * r, 124, 193 + 50 * r) for r in range(3)]
        return lit.index(max(lit)) if max(lit) > 10 else None

    def on_level_set_menu(self):
        # The main menu's third row, "Exit", is yellow; the level-set menu has two rows.
        return (self.screen_of(self.canvas_frame()) == "menu" and
                self.lit_in(self.canvas_frame(), 125, 275, 175, 295, (255, 255, 0)) == 0)

    def tap(self, button):
        """A pad button pressed until the game has read it down, then released until it has
        read it up: one press, as short as the page can see it."""
        b = self.browser
        for down in (True, False):
            b.js("zarnokPad.press(arguments[0], arguments[1])", button, down)
            self.assertTrue(b.wait_for(lambda: b.js("return zarnokPad.seen") >= 2),
                            "the game does not read the pad")

    def pad_to_row(self, row):
        """Taps the d-pad until the menu's cursor is on row (a held d-pad also moves it at
        each menu poll, so a tap may move it twice)."""
        up, down = 12, 13
        for _ in range(6):
            now = self.menu_cursor_row()
            if now == row:
                return
            self.tap(down if now < row else up)
            self.assertTrue(self.browser.wait_for(lambda: self.menu_cursor_row() != now),
                            "the d-pad does not move the cursor")
        self.fail("the cursor never reached row %d" % row)

    def tap_until(self, button, done):
        self.tap(button)
        self.assertTrue(self.browser.wait_for(done), "no answer to pad button %d" % button)

    def test_a_scripted_gamepad_moves_the_menu_and_starts_a_game(self):
        a, b_button, back, start = 0, 1, 8, 9
        b = self.open_page("?pad=1")
        self.assertIn("initialized controller", b.output())
        self.wait_screen("menu")
        self.assertEqual(self.menu_cursor_row(), 0)
        # Down, then A: the credits, which only a cursor moved off the first row opens.
        self.pad_to_row(1)
        self.tap_until(a, lambda: self.screen_of(self.canvas_frame()) == "credits")
        self.tap_until(b_button, lambda: self.screen_of(self.canvas_frame()) == "menu")
        self.pad_to_row(0)
        # A on "Single Player" opens the level sets, A again the first set's intro, and Start
        # starts the level.
        self.tap_until(a, self.on_level_set_menu)
        self.tap_until(a, lambda: self.screen_of(self.canvas_frame()) == "intro")
        self.tap_until(start, lambda: self.screen_of(self.canvas_frame()) == "game")
        self.tap_until(back, lambda: self.screen_of(self.canvas_frame()) == "menu")
        self.assertIsNone(b.exit_status())
        self.assertEqual(b.console_errors(), [])

    def page_file(self, path):
        """A file of the page's file system, or None."""
        return self.browser.js("try { return FS.readFile(arguments[0], {encoding: 'utf8'}); } "
                               "catch (e) { return null; }", path)

    def written_back(self):
        return self.browser.wait_for(lambda: self.browser.js(
            "return typeof zarnokStorage === 'object' && !zarnokStorage.busy()"))

    def change_music_volume(self):
        """The options screen's first row, the music volume, one step down, then back to the
        menu, which saves the settings."""
        self.key("o", until=lambda: self.screen_of(self.canvas_frame()) != "menu")
        self.key("left")
        self.key("escape", until=lambda: self.screen_of(self.canvas_frame()) == "menu")

    def best_score_in_set(self, row):
        """A game of the set on the level-set menu's row, walked and jumped right until an item
        is collected, then left with Escape: a best score for that set."""
        b = self.browser
        self.wait_screen("menu")
        self.key("space", until=self.on_level_set_menu)
        if row:
            self.key("down")
        self.key("space")
        self.wait_screen("intro")
        self.key("return", until=lambda: self.screen_of(self.canvas_frame()) == "game")
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        collected = b.output().count("Collected item")

        def done():
            return b.output().count("Collected item") > collected
        # Right held, jumping again and again over the kerbs and hedges, up to the first item.
        chain = ActionChains(b.driver)
        chain.key_down(Keys.RIGHT).perform()
        try:
            for _ in range(int(zbrowser.TIMEOUT / 0.6)):
                self.key("a", until=None)
                if b.wait_for(done, timeout=0.3):
                    break
        finally:
            ActionChains(b.driver).key_up(Keys.RIGHT).perform()
        self.assertTrue(done(), "no item collected: " + b.output())
        self.key("escape", until=lambda: self.screen_of(self.canvas_frame()) == "menu")

    def scores_of(self, text):
        found = dict(re.findall(r"^(\w+) = (\d+)$", text or "", re.M))
        return {k: int(v) for k, v in found.items()}

    def test_settings_and_best_scores_are_kept_in_the_browser_and_two_tabs_keep_both(self):
        b = self.browser
        d = b.driver
        first = d.current_window_handle
        # A second tab, started before anything is kept: its copy knows nothing of the
        # first tab's saves when it saves its own.
        second = b.new_tab()
        self.addCleanup(lambda: (d.switch_to.window(second), d.close(), d.switch_to.window(first)))
        self.open_page()
        d.switch_to.window(first)
        self.open_page()
        self.wait_screen("menu")
        self.change_music_volume()
        self.best_score_in_set(0)
        self.assertTrue(self.written_back())
        self.assertIn("music_volume = 90\n", self.page_file(SETTINGS))
        mine = self.scores_of(self.page_file(SCORES))
        self.assertGreater(mine["zarnok"], 0, self.page_file(SCORES))
        d.switch_to.window(second)
        self.assertEqual(self.scores_of(self.page_file(SCORES)), {})
        self.best_score_in_set(1)
        self.assertTrue(self.written_back())
        theirs = self.scores_of(self.page_file(SCORES))
        self.assertGreater(theirs["brannock"], 0)
        # The second tab's save kept the first tab's best, and shows it.
        self.assertEqual(theirs["zarnok"], mine["zarnok"])
        self.assertEqual(b.console_errors(), [])
        # A reload of the first tab finds both bests and the setting.
        d.switch_to.window(first)
        self.open_page()
        self.assertEqual(self.scores_of(self.page_file(SCORES)),
                         {"zarnok": mine["zarnok"], "brannock": theirs["brannock"]})
        self.assertIn("music_volume = 90\n", self.page_file(SETTINGS))
        self.assertNotIn("Warning", b.output())
        self.assertEqual(b.console_errors(), [])

    def test_without_the_browsers_storage_the_page_plays_on_and_says_so_once(self):
        b = self.open_page("?nostorage=1")
        self.wait_screen("menu")
        note = b.js("return document.getElementById('note').textContent")
        self.assertIn("keeps nothing", note)
        self.assertTrue(self.in_sight("note"))
        # A save still works in the page's own files, and nothing more is said.
        self.change_music_volume()
        self.assertTrue(b.wait_for(lambda: "music_volume = 90\n" in (self.page_file(SETTINGS)
                                                                      or "")))
        self.assertEqual(b.js("return document.getElementById('note').textContent"), note)
        self.assertNotIn("Error", b.output())
        self.assertEqual(b.console_errors(), [])

    def set_hidden(self, hidden):
        self.browser.js(VISIBILITY, hidden)

    def page_time_passes(self, ms):
        self.assertTrue(self.browser.driver.execute_async_script(PAGE_TIME_PASSES, ms))

    def away_to_another_tab(self, ms):
        """Another tab in front for ms of its time (this one hidden meanwhile), then back."""
        d = self.browser.driver
        mine = d.current_window_handle
        self.browser.new_tab()
        self.page_time_passes(ms)
        d.close()
        d.switch_to.window(mine)

    def page_into_play(self):
        self.wait_screen("menu")
        self.key("space")
        self.key("space")
        self.wait_screen("intro")
        self.key("return", until=lambda: self.screen_of(self.canvas_frame()) == "game")

    def test_a_hidden_tab_pauses_play_and_its_sound(self):
        b = self.open_page()
        self.page_into_play()
        self.assertEqual(self.audio_state(), "running")
        self.set_hidden(True)
        self.wait_screen("pause")
        self.assertTrue(b.wait_for(lambda: self.audio_state() == "suspended"), self.audio_state())
        self.set_hidden(False)
        self.assertTrue(b.wait_for(lambda: self.audio_state() == "running"), self.audio_state())
        # Shown again, the pause screen stays until the player resumes.
        self.page_time_passes(500)
        self.wait_screen("pause")
        self.key("p", until=lambda: self.screen_of(self.canvas_frame()) == "game")
        # A real switch to another tab and back does the same.
        self.away_to_another_tab(100)
        self.wait_screen("pause")
        self.key("escape", until=lambda: self.screen_of(self.canvas_frame()) == "menu")
        self.key("escape", until=lambda: b.exit_status() is not None)
        self.assertEqual(b.exit_status(), 0, b.output())
        self.assertEqual(b.console_errors(), [])

    def test_recording_and_play_back_stand_still_while_the_tab_is_hidden(self):
        b = self.open_page("?record=1")
        self.page_into_play()
        self.assertTrue(b.wait_output("znk: recording a demo"), b.output())
        self.key("right")
        self.away_to_another_tab(1500)
        self.key("right")
        self.key("escape", until=lambda: "znk: demo recorded" in b.output())
        path = os.path.join(self.live, "hidden.zdm")
        with open(path, "wb") as f:
            f.write(self.download("demo-download"))
        clocks = [clock for _, _, clock in zdriver.demo_entries(path)]
        gaps = [b - a for a, b in zip(clocks, clocks[1:])]
        self.assertGreater(len(gaps), 10)
        # No tick stands for the hidden stretch: the clock stood still meanwhile.
        self.assertLess(max(gaps), 1000, gaps)
        recorded = [m.groups() for m in map(RECORDED.search, b.output().splitlines()) if m]
        summary, status, err = self.finish_desktop(self.desktop_playback(path))
        self.assertEqual(status, 0, err)
        self.assertEqual(summary[1:5], recorded[0], err)
        # A paced play-back hidden half way goes on where it stood, to the same ending.
        b = self.open_page("?playdemo=live/hidden.zdm")
        self.assertTrue(b.wait_for(lambda: self.screen_of(self.canvas_frame()) == "game"))
        self.away_to_another_tab(1500)
        self.assertTrue(b.wait_for(lambda: b.exit_status() is not None), b.output())
        self.assertEqual(b.exit_status(), 0, b.output())
        self.assertEqual(summary_of(b.output())[:5], summary[:5], b.output())
        self.assertEqual(b.console_errors(), [])

    def test_a_paced_play_back_with_an_item_effect_keeps_the_recorded_time(self):
        # The first level's demo collects its star half way: the effect is on from there to
        # the end. The page draws only the frames it shows, so software GL keeps the pace.
        name = "level1.zdm"
        desktop = self.desktop_playback(os.path.join(DEMO_DIR, name))
        summary, status, err = self.finish_desktop(desktop)
        self.assertIsNotNone(summary, err)
        b = self.open_page("?playdemo=demos/" + name, fixed=False)
        import time
        began = time.monotonic()
        self.assertTrue(b.wait_for(lambda: b.exit_status() is not None, 10 * zbrowser.TIMEOUT),
                        b.output())
        took = time.monotonic() - began
        self.assertIn("Collected item", b.output())
        self.assertEqual(b.exit_status(), 0, b.output())
        # Every recorded frame was played: the same ending, and no tick differed.
        self.assertEqual(summary_of(b.output())[:5], summary[:5], b.output())
        recorded = int(summary[1]) * 0.075
        print("paced play-back of %s: %.1f s for %.1f s recorded" % (name, took, recorded),
              file=sys.stderr)
        self.assertLessEqual(took, 1.25 * recorded)
        self.assertEqual(b.console_errors(), [])

    def test_level_demos_play_back_in_the_page_as_on_the_desktop(self):
        # The desktop's play-backs run side by side while the page plays one after another.
        desktop = [(name, self.desktop_playback(os.path.join(DEMO_DIR, name)))
                   for name in LEVEL_DEMOS]
        for name, game in desktop:
            with self.subTest(demo=name):
                self.assert_plays_as_on_the_desktop(game, "demos/" + name)

    def test_a_game_recorded_live_on_the_desktop_plays_back_in_the_page_the_same(self):
        demo = self.record_on_desktop()
        self.assert_plays_as_on_the_desktop(self.desktop_playback(demo), "live/live.zdm")


if __name__ == "__main__":
    unittest.main()
