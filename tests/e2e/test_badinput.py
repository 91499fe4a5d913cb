# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Bad input and missing files: the real program started once per case, for both programs,
taken through the menu, the credits and into play with a few seconds of keys, then asked to
quit. Each case checks the exit status and the messages, and that nothing else was reported:
no crash and no sanitizer finding (run from a sanitizer build's tree, ZNK_GAME_DIR holds that
build's programs). The cases run on private virtual displays, ZNK_E2E_WORKERS at a time."""

import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from collections import namedtuple

sys.path.insert(0, os.path.dirname(__file__))
import zdriver  # noqa: E402
import zlevel  # noqa: E402

WORKERS = int(os.environ.get("ZNK_E2E_WORKERS", "3"))
INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1

# messages: regular expressions that must each match standard error once, for both programs;
# std_messages: the same, for the standard build only. Whatever standard error holds besides
# them and the vsync warning fails the case. play: "item" proves play by the walk level's
# "Collected item" line, "bar" by the map view's black top bar, None plays without a proof.
# credits: whether the tour visits the credits, which read the logo, background, hero and
# enemy pictures; the level cases change nothing there.
Case = namedtuple("Case", "name prepare args env status messages std_messages play credits")


def case(name, prepare=None, args=("--run", "walk.zlv"), env=None, status=0, messages=(),
         std_messages=(), play="item", credits=True):
    return Case(name, prepare, tuple(args), env or {}, status, tuple(messages),
                tuple(std_messages), play, credits)


def literal(text):
    return re.escape(text)


def removed(*paths):
    def prepare(res):
        zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))
        for path in paths:
            os.remove(os.path.join(res, path))
    return prepare


def short_level(size):
    return literal("Warning: level map bad.zlv is %d bytes, not the %d bytes of one level; the "
                   "missing part is played as empty\n" % (size, zlevel.RECORD_SIZE))


def level_file(make):
    """A --run level file written by make(path)."""
    def prepare(res):
        make(os.path.join(res, "bad.zlv"))
    return prepare


def write_bytes(data):
    def make(path):
        with open(path, "wb") as f:
            f.write(data)
    return make


def walk_level_with(change):
    def make(path):
        level = zlevel.walk_test_level()
        change(level)
        level.write(path)
    return make


NO_FILE = "No such file or directory"


def picture_cases():
    tiles = sorted(set(zlevel.TILE_FILES))
    for name in tiles:
        rows = zlevel.TILE_FILES.count(name)  # black.bmp is rows 0 and 14
        yield case("missing img/" + name, removed("img/" + name),
                   messages=[literal("Error couldnt load graphic img/%s: %s\n" % (name, NO_FILE))] *
                   rows)
    for name in ("hero1", "hero2", "hero3", "hero4", "hero_jump1", "hero_shot1", "hero_shot2",
                 "hero_shot3", "hero_shot4"):
        path = "img/hero/%s.bmp" % name
        yield case("missing " + path, removed(path),
                   messages=[literal("Error couldnt load graphic %s: %s\n" % (path, NO_FILE))])
    for number in range(2, 7):
        path = "img/col%d.bmp" % number
        yield case("missing " + path, removed(path),
                   messages=[literal("Error couldnt load graphic %s: %s\n" % (path, NO_FILE))])
    for number in range(1, 11):
        path = "img/grandma/evil%d.bmp" % number
        yield case("missing " + path, removed(path),
                   messages=[literal("Couldnt load %s: %s\n" % (path, NO_FILE))])
    for name in ("shot", "vlm", "logo", "bg"):
        yield case("missing img/%s.bmp" % name, removed("img/%s.bmp" % name))
    # A level set without a backdrop of its own is played on the shared one, silently; one
    # whose picture is damaged is reported and played on the shared one too.
    own = "Brannock/img/bg.bmp"
    yield case("missing " + own, removed(own))
    yield case(own + " cut short", truncated(own, 5000),
               messages=[literal("Error couldnt load graphic %s: " % own) + ".+\n"])


def replaced(paths, width, height, bpp=24):
    """Pictures replaced by valid ones of another size or depth."""
    def prepare(res):
        zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))
        for path in paths:
            zdriver.write_bmp(os.path.join(res, path), width, height, bpp)
    return prepare


def truncated(path, size):
    def prepare(res):
        zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))
        with open(os.path.join(res, path), "r+b") as f:
            f.truncate(size)
    return prepare


SPRITES = ["img/hero/hero1.bmp", "img/hero/hero_jump1.bmp", "img/grandma/evil1.bmp",
           "img/grandma/evil2.bmp", "img/col2.bmp", "img/shot.bmp"]
SCREEN_PICTURES = ["img/logo.bmp", "img/bg.bmp", "img/vlm.bmp"]


def picture_shape_cases():
    """Pictures that load but are not what the screens expect: smaller than the frame, far
    larger, a single pixel, of 8 or 32 bits per pixel; and a picture file cut short."""
    yield case("screen pictures smaller than the frame", replaced(SCREEN_PICTURES, 64, 48))
    yield case("screen pictures far larger than the frame",
               replaced(SCREEN_PICTURES, 1300, 1000))
    yield case("sprites of one pixel", replaced(SPRITES, 1, 1))
    yield case("sprites larger than the frame", replaced(SPRITES, 700, 520))
    for bpp in (8, 32):
        yield case("pictures of %d bits per pixel" % bpp,
                   replaced(SCREEN_PICTURES + SPRITES + ["img/bluesky.bmp"], 640, 480, bpp))
    yield case("picture file cut short", truncated("img/logo.bmp", 5000))


def sound_cases():
    for name in ("open", "line", "fire", "scream"):
        yield case("missing snd/%s.wav" % name, removed("snd/%s.wav" % name))
    yield case("missing snd/soundtrack.mp3", removed("snd/soundtrack.mp3"),
               std_messages=[literal("Failed to load soundtrack snd/soundtrack.mp3: ") +
                             r"[^\n]*\n"])
    font_failed = literal("TTF_OpenFont failed for font/DejaVuSans.ttf: ") + r"[^\n]*\n"
    yield case("missing font", removed("font/DejaVuSans.ttf"), messages=[font_failed] * 2)
    yield case("audio device cannot be opened", removed(),
               env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/nonexistent/znk.raw"},
               std_messages=[literal("SDL_mixer audio open failed: ") + r"[^\n]*\n"])
    # SDL cannot start audio at all: the game plays silently (the line it says so on standard
    # output is checked by StartUpConditionsTest).
    yield case("unknown audio driver", removed(), env={"SDL_AUDIODRIVER": "nosuchdriver"})
    yield case("icon picture missing", removed("img/col1.bmp"), status=1, play=None,
               messages=[literal("Error loading icon, wrong path place this program in the "
                                 "directory with the resources.\n")])


def run_file_cases():
    rng = random.Random(20261221)
    good = zlevel.walk_test_level().record()
    long_path = "/".join(["d" * 99, "e" * 99, "f" * 94, "l.zlv"])
    assert len(long_path) == 300

    def long_file(res):
        os.makedirs(os.path.join(res, os.path.dirname(long_path)))
        zlevel.walk_test_level().write(os.path.join(res, long_path))

    yield case("--run missing file", args=("--run", "nothere.zlv"), play="bar",
               messages=[literal("Error level map nothere.zlv not found!")])
    yield case("--run empty file", level_file(write_bytes(b"")), ("--run", "bad.zlv"),
               play=None, credits=False, messages=[short_level(0)])
    yield case("--run 300-byte file", level_file(write_bytes(bytes(rng.randrange(256)
                                                                   for _ in range(300)))),
               ("--run", "bad.zlv"), play=None, credits=False, messages=[short_level(300)])
    yield case("--run random bytes", level_file(write_bytes(rng.randbytes(zlevel.RECORD_SIZE))),
               ("--run", "bad.zlv"), play=None, credits=False)
    yield case("--run file longer than a record",
               level_file(write_bytes(good + rng.randbytes(5000))), ("--run", "bad.zlv"),
               messages=[literal("Warning: level map bad.zlv is %d bytes, not the %d bytes of "
                                 "one level; only its first level is played\n"
                                 % (zlevel.RECORD_SIZE + 5000, zlevel.RECORD_SIZE))])
    yield case("--run directory", lambda res: os.mkdir(os.path.join(res, "adir")),
               ("--run", "adir"), play="bar",
               messages=[literal("Error level map adir is a directory, playing the level sets\n")])
    yield case("--run device", args=("--run", "/dev/null"), play="bar",
               messages=[literal("Error level map /dev/null is not a regular file, playing the "
                                 "level sets\n")])
    # Text from the command line reaches the terminal escaped.
    yield case("--run missing file named with escapes", args=("--run", "\x1b[2Jgone\x9b.zlv"),
               play="bar", messages=[literal("Error level map \\x1b[2Jgone\\xc2\\x9b.zlv "
                                             "not found!")])
    yield case("unknown option with escapes", args=("--\x1b]0;title\x07",), play="bar",
               messages=[literal("Warning: unknown option --\\x1b]0;title\\x07 ignored\n")])
    yield case("--run path of 300 characters", long_file, ("--run", long_path), play="bar",
               messages=[literal("Error level map path is longer than 255 bytes, playing the "
                                 "level sets\n")])


def wild_level_cases():
    def start(cell):
        return lambda level: setattr(level, "start", cell)

    def enemies(level):
        level.enemies = [INT_MIN, -1, -24, 8000, 7999, 7990, INT_MAX, 7975, 23, 1, -7999]

    def items(level):
        level.items = [(INT_MIN, 1), (-1, 2), (8000, 3), (INT_MAX, 4), (7999, -1),
                       (zlevel.cell(20, 17), INT_MIN), (zlevel.cell(21, 17), 9)]

    def tiles(level):
        for i, tile in enumerate((-1, 15, 16, 1000, INT_MAX, INT_MIN, 14)):
            for column in range(14, 30, 2):
                level.tiles[zlevel.cell(column + (i % 2), 2 + i)] = tile
        level.tiles[7999] = INT_MIN

    def bottom(level):
        # The hero's 64-pixel sprite starts in the last row and reaches below the frame;
        # enemies stand there too, and walk left (drawn mirrored) off the bottom edge.
        for column in range(0, 40):
            for row in range(20, 24):
                level.set(zlevel.cell(column, row), zlevel.SKY, 0)
        for column in range(0, 40):
            level.set(zlevel.cell(column, 0), zlevel.GRASS, 1)  # under row 23 is row 0 next door
        level.start = zlevel.cell(8, 23)
        level.enemies = [zlevel.cell(14, 23), zlevel.cell(20, 22)]

    yield case("start cell negative", level_file(walk_level_with(start(-5000))),
               ("--run", "bad.zlv"), play=None, credits=False)
    yield case("start cell far out", level_file(walk_level_with(start(INT_MAX))),
               ("--run", "bad.zlv"), play=None, credits=False)
    yield case("enemy cells out of range", level_file(walk_level_with(enemies)),
               ("--run", "bad.zlv"), play="bar", credits=False)
    yield case("item cells and kinds out of range", level_file(walk_level_with(items)),
               ("--run", "bad.zlv"), play="bar", credits=False)
    yield case("tile values out of range", level_file(walk_level_with(tiles)),
               ("--run", "bad.zlv"), play="bar", credits=False)
    yield case("hero starts in the bottom row", level_file(walk_level_with(bottom)),
               ("--run", "bad.zlv"), play="bar", credits=False)


def huge_bmp_header(path):
    """A 1 KB picture whose header declares 30000 x 30000 pixels at 24 bits."""
    header = struct.pack("<2sIHHI", b"BM", 1024, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 30000, 30000, 1, 24, 0, 0, 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write((header + info).ljust(1024, b"\0"))


def make_fifo(path):
    os.mkfifo(path)


def zero_device(path):
    os.symlink("/dev/zero", path)


def replaced_by(make, *paths):
    """Resources replaced by what make(path) puts in their place."""
    def prepare(res):
        zlevel.walk_test_level().write(os.path.join(res, "walk.zlv"))
        for path in paths:
            full = os.path.join(res, path)
            if os.path.exists(full):
                os.remove(full)
            make(full)
    return prepare


def file_kind_cases():
    """Files that would make start-up allocate without bound, wait for ever or read for ever:
    pictures declaring huge sizes, FIFOs nobody writes to, links to /dev/zero. The pictures
    the driver reads itself to tell the screens apart (logo, bg, vlm, hero1) get no FIFO: the
    test would wait on it."""
    huge = "picture of 30000 x 30000 pixels is larger than the 4096 x 4096 the game can use"
    not_regular = "not a regular file"
    icon = literal("Error loading icon, wrong path place this program in the directory with the "
                   "resources.\n")
    yield case("pictures declaring 30000 x 30000 pixels",
               replaced_by(huge_bmp_header, "img/grass.bmp", "img/hero/hero2.bmp",
                           "img/grandma/evil2.bmp", "img/col3.bmp", "img/bg.bmp", "img/logo.bmp"),
               messages=[literal("Error couldnt load graphic img/grass.bmp: %s\n" % huge),
                         literal("Error couldnt load graphic img/hero/hero2.bmp: %s\n" % huge),
                         literal("Couldnt load img/grandma/evil2.bmp: %s\n" % huge),
                         literal("Error couldnt load graphic img/col3.bmp: %s\n" % huge)])
    yield case("icon declaring 30000 x 30000 pixels", replaced_by(huge_bmp_header, "img/col1.bmp"),
               status=1, play=None, messages=[icon])
    yield case("FIFOs as pictures, font and sounds",
               replaced_by(make_fifo, "img/bluesky.bmp", "img/hero/hero3.bmp",
                           "img/grandma/evil4.bmp", "img/shot.bmp", "font/DejaVuSans.ttf",
                           "snd/fire.wav", "snd/soundtrack.mp3"),
               messages=[literal("Error couldnt load graphic img/bluesky.bmp: %s\n" % not_regular),
                         literal("Error couldnt load graphic img/hero/hero3.bmp: %s\n" %
                                 not_regular),
                         literal("Couldnt load img/grandma/evil4.bmp: %s\n" % not_regular)] +
               [literal("TTF_OpenFont failed for font/DejaVuSans.ttf: %s\n" % not_regular)] * 2,
               std_messages=[literal("Failed to load soundtrack snd/soundtrack.mp3: %s\n" %
                                     not_regular)])
    yield case("FIFO as the icon", replaced_by(make_fifo, "img/col1.bmp"), status=1, play=None,
               messages=[icon])
    yield case("links to /dev/zero as snd/open.wav and a tile",
               replaced_by(zero_device, "snd/open.wav", "img/brick.bmp"),
               messages=[literal("Error couldnt load graphic img/brick.bmp: %s\n" % not_regular)])
    yield case("FIFO as the --run file", replaced_by(make_fifo, "bad.zlv"), ("--run", "bad.zlv"),
               play="bar", messages=[literal("Error level map bad.zlv is not a regular file, "
                                             "playing the level sets\n")])
    # Read once at start-up and again when the tour picks the first level set.
    yield case("FIFO as level/level1.zlv", replaced_by(make_fifo, "level/level1.zlv"), args=(),
               play=None, messages=[literal("Error level map level/level1.zlv not found!")] * 2)


CASES = list(picture_cases()) + list(picture_shape_cases()) + list(sound_cases()) + \
    list(run_file_cases()) + list(wild_level_cases()) + list(file_kind_cases())
# ZNK_BADINPUT_ONLY=REGEX runs only the cases whose names it finds, when looking into one.
if os.environ.get("ZNK_BADINPUT_ONLY"):
    CASES = [c for c in CASES if re.search(os.environ["ZNK_BADINPUT_ONLY"], c.name)]

Result = namedtuple("Result", "status stdout stderr problems")


def tour(game, item, problems):
    """Menu, credits and back, a level set (or the --run level) through its intro, a few
    seconds of play, Escape to the menu and Escape out. Each step waits for the screen it
    leads to (told from the case's own pictures, see zdriver.ScreenModel) or for the game's
    own line; keys the game reads as held are held until it has answered."""
    x, y, _, _ = game.geometry()
    if x < 0 or y < 0:  # the joystick build's window is larger than the private display
        game.fit_window(640, 480)
    if not game.wait_screen("menu"):
        problems.append("the start menu is not shown")
    if item.credits:
        game.key("Down")
        game.key("space")
        # Where bad pictures leave the credits' blend black they may pass for another screen,
        # never for the menu.
        if not zdriver.wait_until(lambda: game.screen() != "menu"):
            problems.append("the credits are not shown")
        if not game.key("Return", until=lambda: game.screen() == "menu"):
            problems.append("Return on the credits does not lead back to the menu")
        game.key("Up")
    game.key("space")
    game.key("space")  # level set 0, or the --run level
    if not game.wait_screen("intro"):
        problems.append("the level intro is not shown")
    if item.play == "bar":
        if not game.key("Return", until=lambda: game.screen() == "game"):
            problems.append("the map view's top bar is not shown after the level intro")
    elif not game.key("Return", until=lambda: game.screen() != "intro"):
        problems.append("Return on the level intro does not start play")
    if item.play == "item":
        if not game.key("Right", until=lambda: game.count("Collected item: ")):
            problems.append("walking right in the walk level collected nothing")
    else:
        game.hold("Right", 0.7)
    game.key("a")
    game.key("s")
    game.hold("Left", 0.4)
    game.key("s")
    game.key("Escape")
    game.key("Escape")


def run_case(item, program, display):
    env = dict(item.env, DISPLAY=display)
    game = zdriver.Game(program, args=item.args, prepare=item.prepare, env=env, sanitized=True)
    problems = []
    try:
        game.start()
        if item.status == 0:
            if not game.wait_for("znk: initialized"):
                problems.append("no znk: initialized")
            elif not game.find_window():
                problems.append("no window")
            else:
                tour(game, item, problems)
        status = game.wait()  # and every line read
        return Result(status, game.stdout(), game.stderr(), problems)
    finally:
        game.close()


class BadInputTest(unittest.TestCase):
    def test_cases(self):
        jobs = [(index, program) for index in range(len(CASES)) for program in zdriver.PROGRAMS]
        results = {}
        servers = [zdriver.start_display() for _ in range(max(1, WORKERS))]
        for server, _ in servers:
            self.addCleanup(server.wait)
            self.addCleanup(server.kill)
        lock = threading.Lock()

        def worker(display):
            while True:
                with lock:
                    if not jobs:
                        return
                    job = jobs.pop(0)
                try:
                    results[job] = run_case(CASES[job[0]], job[1], display)
                except Exception as error:  # reported with the case below
                    results[job] = Result(None, "", "", ["driver: %r" % error])

        threads = [threading.Thread(target=worker, args=(display,)) for _, display in servers]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for index, item in enumerate(CASES):
            for program in zdriver.PROGRAMS:
                with self.subTest(case=item.name, program=program):
                    self.check(item, program, results[(index, program)])

    def check(self, item, program, result):
        where = "\n--- stdout:\n%s\n--- stderr:\n%s" % (result.stdout, result.stderr)
        self.assertEqual(result.problems, [], where)
        self.assertEqual(result.status, item.status, where)
        rest = result.stderr + "\n"
        expected = list(item.messages) + (list(item.std_messages) if program == "zarnok" else [])
        for pattern in expected:
            rest, found = re.subn(pattern, "", rest, count=1)
            self.assertEqual(found, 1, "expected message %r%s" % (pattern, where))
        rest = re.sub(r"Warning: could not enable vsync: [^\n]*\n", "", rest)
        self.assertEqual(rest.strip(), "", "unexpected messages" + where)
        if item.status == 0:
            lines = result.stdout.splitlines()
            self.assertIn("znk: initialized", lines, where)
            self.assertEqual(lines[-1], "znk: exit", where)
        elif item.status == 1:
            self.assertEqual(result.stdout, "", where)


def free_display_name():
    """An X display name that no server answers on."""
    number = 5000 + os.getpid() % 1000
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" %
                                                                           number):
        number += 1
    return ":%d" % number


def without_vsync_warning(text):
    return re.sub(r"Warning: could not enable vsync: [^\n]*\n", "", text)


class StartUpConditionsTest(unittest.TestCase):
    """What the table's tour cannot set up: standard output or error closed by whoever started
    the game, a DISPLAY that names no X server, a video driver without windows, and the audio
    line on standard output."""

    @classmethod
    def setUpClass(cls):
        cls.server, cls.display = zdriver.start_display()

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()

    def game(self, program, env=None, prepare=None):
        game = zdriver.Game(program, args=("--run", "walk.zlv"), prepare=prepare or removed(),
                            env=dict({"DISPLAY": self.display}, **(env or {})), sanitized=True)
        self.addCleanup(game.close)
        return game

    def run_with_closed(self, program, closed):
        """Started through a shell that closes one descriptor, then quit with Escape."""
        game = self.game(program, prepare=removed("img/grass.bmp"))
        paths = [os.path.join(game.dir, name) for name in ("stdout", "stderr")]
        with open(paths[0], "w") as out, open(paths[1], "w") as err:
            game.proc = subprocess.Popen(["sh", "-c", 'exec "$0" "$@" %d>&-' % closed,
                                          game.binary, *game.args], cwd=game.res, env=game.env,
                                         stdout=out, stderr=err)
        status = None
        if game.find_window(30):
            end = time.time() + 60
            while status is None and time.time() < end:
                game.key("Escape")
                try:
                    status = game.proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
        if status is None:
            game.proc.kill()
            game.proc.wait()
        texts = []
        for path in paths:
            with open(path) as f:
                texts.append(f.read())
        return status, texts[0], texts[1]

    def test_closed_standard_output_or_error(self):
        grass = "Error couldnt load graphic img/grass.bmp: %s\n" % NO_FILE
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program, closed="stdout"):
                status, _, err = self.run_with_closed(program, 1)
                self.assertEqual(status, 0, err)
                self.assertEqual(without_vsync_warning(err), grass)
            with self.subTest(program=program, closed="stderr"):
                status, out, _ = self.run_with_closed(program, 2)
                self.assertEqual(status, 0, out)
                self.assertIn("znk: initialized", out.splitlines())
                self.assertEqual(out.splitlines()[-1], "znk: exit")

    def test_display_naming_no_server(self):
        runtime = tempfile.mkdtemp(prefix="znk-runtime-")
        self.addCleanup(os.rmdir, runtime)
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                # Nor a Wayland compositor to fall back to.
                game = self.game(program, env={"DISPLAY": free_display_name(),
                                               "WAYLAND_DISPLAY": "znk-no-compositor",
                                               "XDG_RUNTIME_DIR": runtime})
                game.start()
                status = game.wait(60)  # and every line read
                self.assertEqual(status, 1, game.stdout() + game.stderr())
                self.assertEqual(game.stdout(), "")
                self.assertRegex(game.stderr(), r"\AError no display to show the window on \(SDL "
                                 r"could only start its (offscreen|dummy) video driver\); check "
                                 r"DISPLAY, or set SDL_VIDEODRIVER to use that driver anyway\Z")

    def test_video_driver_that_cannot_give_a_window(self):
        # Asked for by name, a driver without windows is taken: start-up then stops at SDL
        # itself or at the window, and the one clean-up of a failed start-up releases what was
        # made by then (the icon at the window), leaving the sanitizers nothing to report.
        rows = [("nosuchdriver", r"\A\Z"),
                ("dummy", r"\AError creating window: [^\n]+\Z")]
        for program in zdriver.PROGRAMS:
            for driver, error in rows:
                with self.subTest(program=program, driver=driver):
                    game = self.game(program, env={"SDL_VIDEODRIVER": driver})
                    game.start()
                    status = game.wait(60)  # and every line read
                    self.assertEqual(status, 255, game.stdout() + game.stderr())
                    self.assertEqual(game.stdout(), "")
                    self.assertRegex(game.stderr(), error)

    def test_audio_that_cannot_start_is_said_once(self):
        for program in zdriver.PROGRAMS:
            with self.subTest(program=program):
                game = self.game(program, env={"SDL_AUDIODRIVER": "nosuchdriver"})
                game.start()
                self.assertTrue(game.wait_for("znk: initialized", 30), game.stderr())
                game.terminate()
                self.assertEqual(game.wait(60), 0, game.stderr())  # and every line read
                lines = game.stdout().splitlines()
                said = [i for i, line in enumerate(lines) if line.startswith("znk: audio")]
                self.assertEqual(len(said), 1, game.stdout())
                self.assertRegex(lines[said[0]], r"\Aznk: audio unavailable \(.+\), playing "
                                 r"without sound\Z")
                self.assertLess(said[0], lines.index("znk: initialized"))
                self.assertEqual(without_vsync_warning(game.stderr() + "\n").strip(), "")


if __name__ == "__main__":
    unittest.main()
