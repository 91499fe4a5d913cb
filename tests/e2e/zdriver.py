"""Drives the real game from outside: a private copy of the resource directory, real key
presses through xdotool, standard output read as it comes, screenshots read as pixels."""

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import unittest

GAME_DIR = os.environ.get("ZNK_GAME_DIR", os.path.join(os.path.dirname(__file__), "..", "..",
                                                       "build", "game"))
BIN_DIR = os.environ.get("ZNK_BIN_DIR", os.path.join(GAME_DIR, ".."))
PAD_LIBRARY = os.path.join(BIN_DIR, "tests", "libznk_testpad.so")
# Sanitizer suppressions for whole-program runs: the graphics driver stack only.
SUPPRESSIONS = {kind: os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "soak",
                                   kind + ".supp") for kind in ("lsan", "tsan")}
PROGRAMS = ("zarnok", "zarnok-js")

# SDL game-controller button and axis numbers (SDL_GameControllerButton, SDL_GameControllerAxis).
PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_START = 0, 1, 2, 3, 4, 6
PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT = 11, 12, 13, 14
AXIS_LEFTX, AXIS_LEFTY = 0, 1
HAT_UP, HAT_DOWN = 1, 4


def ensure_display():
    """Use the display the test run provides, or start a private Xvfb."""
    if os.environ.get("DISPLAY"):
        return None
    number = 90 + os.getpid() % 50
    server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = ":%d" % number
    time.sleep(1.0)
    return server


def xdotool(*args, timeout=10, display=None):
    env = dict(os.environ, DISPLAY=display) if display else None
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout,
                          env=env)


def start_display(size="640x480"):
    """A private Xvfb on a display number the server picks itself; returns it and its name."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", size + "x24",
                               "-nolisten", "tcp"], pass_fds=(writer,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    with os.fdopen(reader) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


class Picture:
    """A screenshot: width, height and packed RGB bytes."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def save_png(self, path):
        header = b"P6 %d %d 255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + self.data, check=True)


def letterbox(w, h):
    """The game's 4:3 rectangle in a drawable of w x h: x, y counted from the bottom, w, h.
    Single-precision arithmetic, as the game does it."""
    f32 = lambda v: ctypes.c_float(v).value  # noqa: E731
    four_thirds = f32(4.0 / 3.0)
    if h and f32(f32(w) / f32(h)) > four_thirds:
        vw = int(f32(h * four_thirds))
        return (w - vw) // 2, 0, vw, h
    vh = int(f32(w / four_thirds))
    return 0, (h - vh) // 2, w, vh


class Bitmap:
    """An uncompressed BMP picture of the resource directory (8, 24 or 32 bits per pixel)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        offset, = struct.unpack_from("<I", data, 10)
        self.width, height, _, bpp = struct.unpack_from("<iihH", data, 18)
        self.top_down = height < 0
        self.height = abs(height)
        self.bpp = bpp
        header_size, = struct.unpack_from("<I", data, 14)
        self.palette = []
        if bpp == 8:
            colours, = struct.unpack_from("<I", data, 46)
            base = 14 + header_size
            for i in range(colours or 256):
                b, g, r = data[base + 4 * i: base + 4 * i + 3]
                self.palette.append((r, g, b))
        self.stride = (self.width * bpp // 8 + 3) & ~3
        self.pixels = data[offset:]

    def pixel(self, x, y):
        row = y if self.top_down else self.height - 1 - y
        i = row * self.stride + x * self.bpp // 8
        if self.bpp == 8:
            return self.palette[self.pixels[i]]
        b, g, r = self.pixels[i:i + 3]
        return (r, g, b)

    def colours_near(self, x, y, radius=1):
        return {self.pixel(min(max(x + dx, 0), self.width - 1), min(max(y + dy, 0),
                                                                       self.height - 1))
                for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)}


def write_bmp(path, width, height, bpp=24, colour=lambda x, y: (200, 60 + x % 150, y % 256)):
    """An uncompressed BMP of 8 (a grey palette), 24 or 32 bits per pixel, stored bottom-up."""
    stride = (width * bpp // 8 + 3) & ~3
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256)) if bpp == 8 else b""
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = colour(x, y)
            if bpp == 8:
                row.append((r + g + b) // 3)
            else:
                row += bytes((b, g, r)) + (b"\xff" if bpp == 32 else b"")
        rows.append(bytes(row.ljust(stride, b"\0")))
    offset = 14 + 40 + len(palette)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(data), 2835, 2835,
                       256 if bpp == 8 else 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def close_to(colour, others, tolerance=3):
    return any(all(abs(a - b) <= tolerance for a, b in zip(colour, other)) for other in others)


class Pad:
    """Commands to the test pad library inside the game (tests/e2e/padshim.cpp); every command
    waits for the library's answer on the game's standard error."""

    def __init__(self, game, fifo):
        self.game, self.fifo, self.fd, self.sent = game, fifo, None, 0

    def send(self, command, timeout=10.0):
        if self.fd is None:
            # Read-write: opening does not wait for the game's side of the FIFO.
            self.fd = os.open(self.fifo, os.O_RDWR)
        os.write(self.fd, (command + "\n").encode())
        self.sent += 1
        if not self.game.wait_for("pad: ", timeout, stream=self.game.err, count=self.sent):
            raise AssertionError("the test pad did not answer %r: %s" % (command,
                                                                         self.game.stderr()))
        answers = [line for line in list(self.game.err) if line.startswith("pad: ")]
        if not answers[self.sent - 1].startswith("pad: ok "):
            raise AssertionError(answers[self.sent - 1])

    def attach(self, kind="pad", slot=0):
        self.send("attach %d %s" % (slot, kind))

    def detach(self, slot=0):
        self.send("detach %d" % slot)

    def button(self, number, value, slot=0):
        self.send("button %d %d %d" % (slot, number, value))

    def axis(self, number, value, slot=0):
        self.send("axis %d %d %d" % (slot, number, value))

    def hat(self, number, value, slot=0):
        self.send("hat %d %d %d" % (slot, number, value))

    def press(self, number, hold=0.15, slot=0):
        """Holds a button for a few frames, then lets it go."""
        self.button(number, 1, slot)
        time.sleep(hold)
        self.button(number, 0, slot)
        time.sleep(0.1)

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def screenshot(display=None):
    # xwd, not import: the game's window has a DirectColor visual, whose colours and size
    # import gets wrong.
    env = dict(os.environ, DISPLAY=display) if display else None
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True,
                         timeout=20, env=env).stdout
    ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True,
                         check=True, timeout=20).stdout
    # Binary PPM: magic, width, height, maxval, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        if ppm[pos:pos + 1] == b"#":  # a comment runs to the end of its line
            pos = ppm.index(b"\n", pos)
            continue
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    picture = Picture(width, height, ppm[pos:pos + 3 * width * height])
    # ZNK_E2E_SHOTS=DIR keeps every screenshot as a PNG, to look at what a test saw.
    keep = os.environ.get("ZNK_E2E_SHOTS")
    if keep:
        global shots_kept
        shots_kept += 1
        os.makedirs(keep, exist_ok=True)
        picture.save_png(os.path.join(keep, "%03d.png" % shots_kept))
    return picture


shots_kept = 0


class Game:
    """One run of a program in its own copy of the resource directory."""

    def __init__(self, program="zarnok", args=(), prepare=None, env=None, pad=False,
                 pad_at_start=None, sanitized=False):
        self.dir = tempfile.mkdtemp(prefix="znk-e2e-")
        self.res = os.path.join(self.dir, "game")
        shutil.copytree(GAME_DIR, self.res, ignore=shutil.ignore_patterns(*PROGRAMS))
        if prepare:
            prepare(self.res)
        self.program = program
        self.binary = os.path.abspath(os.path.join(GAME_DIR, program))
        self.args = list(args)
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.env.update(env or {})
        self.display = self.env.get("DISPLAY")
        self.pad = None
        if pad or pad_at_start or sanitized:
            self.env["LD_PRELOAD"] = PAD_LIBRARY
            # An uninstrumented preload library comes before a shared sanitizer runtime.
            self.env["ASAN_OPTIONS"] = ":".join(
                filter(None, [self.env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        if sanitized:
            # Leak reports name the GL driver, and only the driver stack is suppressed.
            self.env["ZNK_PIN_GL_DRIVER"] = "1"
            # llvmpipe renders on the main thread alone and Mesa keeps no shader-cache thread:
            # the sanitizers then watch the game's threads, and LeakSanitizer's check at exit
            # does not meet driver threads that are still going down.
            self.env.setdefault("LP_NUM_THREADS", "0")
            self.env.setdefault("MESA_SHADER_CACHE_DISABLE", "true")
            self.env["LSAN_OPTIONS"] = ":".join(filter(None, [
                self.env.get("LSAN_OPTIONS"), "suppressions=" + SUPPRESSIONS["lsan"],
                "print_suppressions=0"]))
            self.env["TSAN_OPTIONS"] = ":".join(filter(None, [
                self.env.get("TSAN_OPTIONS"), "suppressions=" + SUPPRESSIONS["tsan"]]))
        if pad or pad_at_start:
            fifo = os.path.join(self.dir, "pad.fifo")
            os.mkfifo(fifo)
            self.env["ZNK_PAD_FIFO"] = fifo
            if pad_at_start:
                self.env["ZNK_PAD_AT_START"] = pad_at_start
            self.pad = Pad(self, fifo)
        self.out, self.err = [], []
        self.proc = None
        self.window = None

    def start(self):
        self.proc = subprocess.Popen([self.binary, *self.args], cwd=self.res, env=self.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        for stream, sink in ((self.proc.stdout, self.out), (self.proc.stderr, self.err)):
            threading.Thread(target=self._read, args=(stream, sink), daemon=True).start()
        return self

    @staticmethod
    def _read(stream, sink):
        with stream:
            for line in stream:
                sink.append(line.rstrip("\n"))

    def stdout(self):
        return "\n".join(self.out)

    def stderr(self):
        return "\n".join(self.err)

    def wait_for(self, text, timeout=20.0, stream=None, count=1):
        """True once count lines of standard output (or of the given stream) contain text."""
        lines = self.out if stream is None else stream
        end = time.time() + timeout
        while time.time() < end:
            if sum(text in line for line in list(lines)) >= count:
                return True
            if self.proc.poll() is not None:
                time.sleep(0.2)
                return sum(text in line for line in list(lines)) >= count
            time.sleep(0.05)
        return False

    def count(self, text):
        return sum(text in line for line in list(self.out))

    def geometry(self):
        """Position and size of the game window on the screen, from the X server."""
        info = xdotool("getwindowgeometry", "--shell", self.window, display=self.display).stdout
        fields = dict(line.split("=", 1) for line in info.split() if "=" in line)
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def to_screen(self, fx, fy, geometry=None):
        """Screen pixel that shows pixel fx, fy of the 640x480 frame (its centre)."""
        x, y, w, h = geometry or self.geometry()
        lx, ly, lw, lh = letterbox(w, h)
        top = h - lh - ly  # GL counts the viewport from the bottom
        return (x + lx + int((fx + 0.5) * lw / 640), y + top + int((fy + 0.5) * lh / 480))

    def hold(self, name, seconds):
        """Holds a key down for a while (the tick reads held keys every 75 ms)."""
        self.key(name, hold=seconds)

    def find_window(self, timeout=15.0):
        end = time.time() + timeout
        while time.time() < end:
            found = xdotool("search", "--name", "^Zarnok$", display=self.display).stdout.split()
            if found:
                self.window = found[-1]
                return self.window
            time.sleep(0.1)
        return None

    def key(self, name, hold=0.15):
        """Holds a key for a few frames: SDL sees key state only when it pumps events."""
        if self.window:
            xdotool("windowfocus", self.window, display=self.display)
        xdotool("keydown", name, display=self.display)
        time.sleep(hold)
        xdotool("keyup", name, display=self.display)
        time.sleep(0.1)

    def wait(self, timeout=20.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None

    def terminate(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)

    def close(self):
        if self.pad:
            self.pad.close()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def is_black(colour, tolerance=8):
    return max(colour) <= tolerance


class GameTestCase(unittest.TestCase):
    """A test that starts real programs on the test run's display (or a private Xvfb)."""

    @classmethod
    def setUpClass(cls):
        cls.server = ensure_display()

    @classmethod
    def tearDownClass(cls):
        if cls.server:
            cls.server.terminate()

    def run_game(self, program, **kw):
        game = Game(program, **kw)
        self.addCleanup(game.close)
        game.start()
        self.assertTrue(game.wait_for("znk: initialized"), game.stderr())
        self.assertIsNotNone(game.find_window(), "no game window")
        return game

    def front_pixel(self, game, shot, fx, fy, geometry=None):
        return shot.pixel(*game.to_screen(fx, fy, geometry))

    def assert_clean_exit(self, game, timeout=30.0):
        status = game.wait(timeout)
        self.assertEqual(status, 0, "exit status %r\n%s" % (status, game.stderr()))
        self.assertEqual(game.out[-1], "znk: exit", game.stdout())
        self.assertNotIn("Sanitizer", game.stderr())
        self.assertNotIn("runtime error", game.stderr())

    def which_screen(self, game):
        """Names the screen shown, by pixels only it has: "menu" (black panel, the logo beside
        it), "intro" (black panel over the background, the maker's logo in the corner),
        "pause" (the same panel without the maker's logo), "game" (black top bar over the
        level view), else "other"."""
        shot = screenshot(game.display)
        geometry = game.geometry()

        def at(fx, fy):
            return shot.pixel(*game.to_screen(fx, fy, geometry))

        def shows(fx, fy, name):
            return close_to(at(fx, fy), self.bitmap(game, name).colours_near(fx, fy, 2))

        if is_black(at(450, 400)):
            if shows(600, 240, "logo.bmp"):
                return "menu"
            if shows(600, 240, "bg.bmp"):
                vlm = self.bitmap(game, "vlm.bmp")
                bg = self.bitmap(game, "bg.bmp")
                top = 480 - vlm.height  # drawn in the bottom-left corner
                for fx, fy in ((60, 460), (30, 450), (100, 470), (62, 455), (90, 445)):
                    mark, back = vlm.pixel(fx, fy - top), bg.pixel(fx, fy)
                    if max(abs(a - b) for a, b in zip(mark, back)) > 40:
                        return "intro" if close_to(at(fx, fy), {mark}, 12) else "pause"
        elif is_black(at(320, 18)):
            return "game"
        return "other"

    def bitmap(self, game, name):
        cache = self.__dict__.setdefault("_bitmaps", {})
        if name not in cache:
            cache[name] = Bitmap(os.path.join(game.res, "img", name))
        return cache[name]

    def wait_for_screen(self, game, name, timeout=5.0):
        end = time.time() + timeout
        seen = self.which_screen(game)
        while seen != name and time.time() < end:
            time.sleep(0.1)
            seen = self.which_screen(game)
        self.assertEqual(seen, name, "the screen shown")

    def open_first_level_set(self, game):
        """From the start menu: Single Player, then the first level set, on to its intro."""
        game.key("space")
        game.key("space")
        self.wait_for_screen(game, "intro")

    def into_play(self, game):
        """From a fresh start, by keyboard: past the logo and both menus, then the intro."""
        time.sleep(1.2)
        self.open_first_level_set(game)
        game.key("Return")
        self.wait_for_screen(game, "game")
