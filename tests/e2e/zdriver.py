# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Drives the real game from outside: a private copy of the resource directory, real key
presses through xdotool, standard output read as it comes, screenshots read as pixels."""

import ctypes
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# How long a test waits for what it needs to see: generous, so that a machine busy with other
# work or a sanitizer build only makes a run slower, never wrong.
TIMEOUT = float(os.environ.get("ZNK_E2E_TIMEOUT", "60"))

GAME_DIR = os.environ.get("ZNK_GAME_DIR", os.path.join(os.path.dirname(__file__), "..", "..",
                                                       "build", "game"))
BIN_DIR = os.environ.get("ZNK_BIN_DIR", os.path.join(GAME_DIR, ".."))
# Where a failed test leaves the last screenshot of each failed wait: beside ctest's own log
# (Testing/Temporary/LastTest.log of the build tree) unless ZNK_E2E_FAILED_SHOTS names another
# directory.
FAILED_SHOTS = os.environ.get("ZNK_E2E_FAILED_SHOTS",
                              os.path.join(BIN_DIR, "Testing", "Temporary"))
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


# An X server resets when its last client leaves, and a program that connects during the reset
# cannot open the display: SDL then falls back to its offscreen driver and the game stops ("no
# display to show the window on"). While a game starts, the only other clients are the game
# before it, just ended, and the window search's xdotool calls; on two busy cores the reset one
# of them sets off lasts long enough to be met. Private displays never reset; on the test run's
# display the driver keeps a connection of its own open.
_held_displays = {}


def hold_display(name):
    """Keeps a connection to the display open while the tests run, so that it never resets."""
    if name in _held_displays:
        return
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    connection = xlib.XOpenDisplay(name.encode())
    if connection:
        _held_displays[name] = connection


def ensure_display():
    """Use the display the test run provides (held open), or start a private Xvfb."""
    if os.environ.get("DISPLAY"):
        hold_display(os.environ["DISPLAY"])
        return None
    server, name = start_display("1280x1024")
    os.environ["DISPLAY"] = name
    return server


def wait_until(done, timeout=TIMEOUT, step=0.05):
    """Polls done() until it gives a true value or the timeout has passed; returns its last
    value."""
    end = time.monotonic() + timeout
    while True:
        value = done()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


def hold_down(press, release, hold, until, timeout):
    """Presses, then releases: once until() is true (the game has answered; its result is
    returned, or False after the timeout), or without until after hold seconds, for input the
    game reads as held for a few frames."""
    press()
    try:
        if until is None:
            time.sleep(hold)
            return True
        return wait_until(until, timeout)
    finally:
        release()


def xdotool(*args, timeout=10, display=None):
    env = dict(os.environ, DISPLAY=display) if display else None
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout,
                          env=env)


def start_display(size="640x480"):
    """A private Xvfb on a display number the server picks itself, returned with its name once
    it accepts connections (it writes the number then); it never resets (see hold_display)."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", size + "x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(writer,),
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
        """Colour at x, y; IndexError outside the picture or past the end of a short file."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError((x, y))
        row = y if self.top_down else self.height - 1 - y
        i = row * self.stride + x * self.bpp // 8
        if self.bpp == 8:
            return self.palette[self.pixels[i]]
        if i + 3 > len(self.pixels):
            raise IndexError((x, y))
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

    def send(self, command, timeout=TIMEOUT):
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

    def press(self, number, hold=0.15, slot=0, until=None, timeout=TIMEOUT):
        """Holds a button, then lets it go: until until() is true (the game has answered; the
        result is returned), else for a few frames."""
        answered = hold_down(lambda: self.button(number, 1, slot),
                             lambda: self.button(number, 0, slot), hold, until, timeout)
        if until is not None and not answered:
            note_failed_wait(self.game)
        return answered

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def demo_entries(path):
    """The (input bits, frames, clock) of each entry of a demo file, up to its end marker (see
    the README's demo file: a 26-byte header, the level path, the 1014-value start state)."""
    with open(path, "rb") as f:
        data = f.read()
    at = 26 + struct.unpack_from("<H", data, 24)[0] + 4 * 1014
    found = []
    while at + 10 <= len(data) and data[at] != 0xFF:
        found.append(struct.unpack_from("<BBI", data, at))
        at += 10
    return found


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
# The screenshot each failed wait last looked at, oldest first, with its program; a failing
# test keeps them as PNGs (GameTestCase.run).
failed_waits = []


def note_failed_wait(game):
    if game.last_shot:
        failed_waits.append((game.program, game.last_shot[0]))

# What each screen draws, bottom layer first, in frame pixels: ("picture", file, x, y) opaque,
# ("sprite", file, x, y) keyed on white, ("mirrored", file, x, y) keyed and drawn mirrored,
# ("fill", colour, x, y, w, h), ("unknown", x, y, w, h) for text in random colours and for
# whatever changes with play (the level view and its sprites, the credits' blend). A picture
# the game could not load is not drawn, and what lies outside every layer still shows earlier
# frames: neither is known. ("above", y) places a picture's bottom edge on row y. The credits
# are shown through a strong wobble, which moves every pixel: they are told by their lit panel
# instead (see ScreenModel.classify).
SCREENS = {
    "logo": (("picture", "logo.bmp", 0, 0),),  # the menu's first second
    "menu": (("picture", "logo.bmp", 0, 0), ("fill", (0, 0, 0), 50, 50, 540, 380),
             ("sprite", "hero/hero1.bmp", 125, ("above", 380)), ("unknown", 75, 70, 515, 225),
             ("unknown", 245, 380, 345, 45)),  # the controls
    "intro": (("picture", "bg.bmp", 0, 0), ("fill", (0, 0, 0), 50, 50, 540, 380),
              ("sprite", "hero/hero1.bmp", 100, 100), ("unknown", 150, 95, 440, 125),
              ("unknown", 145, 245, 445, 65),  # the controls
              ("picture", "vlm.bmp", 0, ("above", 480))),
    "pause": (("picture", "bg.bmp", 0, 0), ("fill", (0, 0, 0), 50, 50, 540, 380),
              ("unknown", 75, 70, 515, 60), ("unknown", 75, 155, 515, 50)),
    "game": (("picture", "bg.bmp", 0, 0), ("unknown", 75, 75, 525, 405),
             ("fill", (0, 0, 0), 25, 15, 590, 30), ("unknown", 25, 24, 590, 21),
             ("unknown", 415, 48, 200, 24)),  # the line after a death
}
# A level set with a backdrop of its own shows it on these screens instead of bg.bmp, by path
# from img/.
SET_BACKDROPS = ("../Brannock/img/bg.bmp",)
GRID = [(x, y) for y in range(6, 480, 12) for x in range(6, 640, 12)]
WHITE = (255, 255, 255)


class ScreenModel:
    """The colours each screen shows at the points of a grid over the frame, from the
    resource directory's own pictures: a screenshot is the screen whose known points it
    matches best. Pictures that are missing, cut short or of another size only make fewer
    points known, so the screens stay recognisable with the bad files of the bad-input
    table."""

    def __init__(self, res):
        self.pictures = {}
        self.expected = []
        screens = list(SCREENS.items())
        for name, layers in SCREENS.items():
            for backdrop in SET_BACKDROPS:
                if ("picture", "bg.bmp", 0, 0) in layers:
                    screens.append((name, tuple(("picture", backdrop, 0, 0) if layer ==
                                                ("picture", "bg.bmp", 0, 0) else layer
                                                for layer in layers)))
        for name, layers in screens:
            layers = [self.place(layer, res) for layer in layers]
            points = []
            for fx, fy in GRID:
                colours = set()
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        seen = self.paint(layers, fx + dx, fy + dy)
                        if seen is None:
                            break
                        colours.add(seen)
                    else:
                        continue
                    break
                else:
                    points.append((fx, fy, colours))
            self.expected.append((name, points))

    def place(self, layer, res):
        """A layer with its picture loaded (None when the game could not load it either) and
        its rectangle."""
        kind = layer[0]
        if kind == "fill":
            return layer
        if kind == "unknown":
            return (kind, None) + layer[1:]
        picture = self.pictures.get(layer[1])
        if layer[1] not in self.pictures:
            try:
                picture = Bitmap(os.path.join(res, "img", layer[1]))
                picture.pixel(0, 0)
            except (OSError, IndexError, struct.error, ValueError, ZeroDivisionError):
                picture = None
            self.pictures[layer[1]] = picture
        if picture is None:
            return None
        x, y = layer[2], layer[3]
        if isinstance(y, tuple):
            y = y[1] - picture.height
        if kind == "mirrored":
            x -= picture.width
        return (kind, picture, x, y, picture.width, picture.height)

    @staticmethod
    def paint(layers, fx, fy):
        """The colour drawn last at frame pixel fx, fy, or None when it is not known."""
        for layer in reversed(layers):
            if layer is None:
                continue
            kind, what, x, y, w, h = layer
            if not (x <= fx < x + w and y <= fy < y + h):
                continue
            if kind == "unknown":
                return None
            if kind == "fill":
                return what
            px, py = fx - x, fy - y
            if kind == "mirrored":
                if px >= w - 1:  # the mirrored copy leaves out one column
                    continue
                px = w - 1 - px
            try:
                colour = what.pixel(px, py)
            except IndexError:
                return None
            if kind != "picture" and colour == WHITE:
                continue  # the key colour: what lies below shows through
            return colour
        return None

    def classify(self, at, visible):
        """Names the screen whose known points the picture matches best, with at most one
        point in 25 amiss and enough points seen. Else "credits" when the upper part of the
        menu's black panel is mostly lit by the credits' blend, else "other"."""
        best, best_rank = "other", (0.04, 0)
        for name, points in self.expected:
            seen = [(fx, fy, colours) for fx, fy, colours in points if visible(fx, fy)]
            if len(seen) < 30:
                continue
            miss = sum(not close_to(at(fx, fy), colours) for fx, fy, colours in seen)
            # Of two screens that fit as well, the one with more points known.
            rank = (miss / len(seen), -len(seen))
            if rank <= best_rank:
                best, best_rank = name, rank
        if best == "other":
            panel = [(fx, fy) for fx in range(80, 561, 30) for fy in range(70, 281, 30)
                     if visible(fx, fy)]
            lit = sum(not is_black(at(fx, fy)) for fx, fy in panel)
            if len(panel) >= 10 and lit >= 0.6 * len(panel):
                best = "credits"
        return best


class Game:
    """One run of a program in its own copy of the resource directory."""

    def __init__(self, program="zarnok", args=(), prepare=None, env=None, pad=False,
                 pad_at_start=None, sanitized=False, trace=False):
        self.dir = tempfile.mkdtemp(prefix="znk-e2e-")
        self.res = os.path.join(self.dir, "game")
        shutil.copytree(GAME_DIR, self.res, ignore=shutil.ignore_patterns(*PROGRAMS))
        if prepare:
            prepare(self.res)
        self.program = program
        self.binary = os.path.abspath(os.path.join(GAME_DIR, program))
        self.args = list(args)
        # Settings and scores of its own: a run never reads or writes the player's.
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy",
                        XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        XDG_DATA_HOME=os.path.join(self.dir, "data"))
        self.env.update(env or {})
        if trace:
            # The game's diagnostic trace: a line for each frame and each timed call.
            self.env["ZNK_TRACE"] = "1"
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
        self.readers = []
        self.window = None
        self.model = None
        self.last_shot = None

    def start(self):
        self.proc = subprocess.Popen([self.binary, *self.args], cwd=self.res, env=self.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        self.readers = [threading.Thread(target=self._read, args=(stream, sink), daemon=True)
                        for stream, sink in ((self.proc.stdout, self.out),
                                             (self.proc.stderr, self.err))]
        for reader in self.readers:
            reader.start()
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

    def wait_for(self, text, timeout=TIMEOUT, stream=None, count=1):
        """True once count lines of standard output (or of the given stream) contain text;
        False after the timeout, or once the program has ended without them."""
        lines = self.out if stream is None else stream

        def seen():
            return sum(text in line for line in list(lines)) >= count

        def ended():
            if self.proc.poll() is None:
                return False
            self.join_readers()
            return True

        wait_until(lambda: seen() or ended(), timeout)
        return seen()

    def trace_mark(self):
        """A place in standard error: wait_trace looks at the lines after it."""
        return len(self.err)

    def wait_trace(self, pattern, since=0, count=1, timeout=TIMEOUT):
        """Waits until count lines of the game's trace (Game(trace=True)) after the mark since
        match pattern, a regular expression for the text after "znk-trace: ". Returns the mark
        just past the count-th, or None after the timeout or once the program has ended."""
        regex = re.compile(r"^znk-trace: " + pattern)

        def found():
            seen = 0
            for at, line in enumerate(list(self.err)[since:], since + 1):
                seen += bool(regex.search(line))
                if seen >= count:
                    return at
            return None

        wait_until(lambda: found() or self.proc.poll() is not None, timeout)
        return found()

    def wait_menu_poll(self, read, since, count=1, timeout=TIMEOUT):
        """Waits until count menu polls after the mark since have run on the menu reading read
        ("none", "select", "up", ...), then for a frame drawn after the last, which shows what
        it did. Returns the mark after that frame, or None."""
        at = self.wait_trace(r"menu poll after frame \d+ screen menu input %s$" % read, since,
                             count, timeout)
        return at and self.wait_trace(r"frame \d+ ", at, 1, timeout)

    def join_readers(self, timeout=TIMEOUT):
        """Waits until both output streams have been read to their end (the program closed
        them, normally by ending)."""
        for reader in self.readers:
            reader.join(timeout)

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
        """Holds a key down for a while, for play that only needs keys held across some ticks
        (the tick reads held keys every 75 ms)."""
        self.key(name, hold=seconds)

    def find_window(self, timeout=TIMEOUT):
        """The game's window once it is mapped, so that it can take the keyboard focus."""
        def mapped():
            return xdotool("search", "--onlyvisible", "--name", "^Zarnok$",
                           display=self.display).stdout.split()

        found = wait_until(lambda: mapped() or self.proc.poll() is not None, timeout, 0.1)
        self.window = found[-1] if isinstance(found, list) else None
        return self.window

    def key(self, name, hold=0.15, until=None, timeout=TIMEOUT):
        """Presses a key. Keys the game reads as held (Return on the intro and the credits,
        the play keys) are held until until() is true (the game has answered; the result is
        returned), else for a few frames. Menu keys and Escape are read as events, which SDL
        queues: a short press is never lost."""
        if self.window:
            xdotool("windowfocus", self.window, display=self.display)
        answered = hold_down(lambda: xdotool("keydown", name, display=self.display),
                             lambda: xdotool("keyup", name, display=self.display), hold, until,
                             timeout)
        if until is not None and not answered:
            note_failed_wait(self)
        return answered

    def fit_window(self, width, height, x=0, y=0):
        """Moves and sizes the window (the joystick build's is larger than most test
        displays), and waits until the X server has done it."""
        xdotool("windowmove", self.window, str(x), str(y), display=self.display)
        xdotool("windowsize", self.window, str(width), str(height), display=self.display)
        return wait_until(lambda: self.geometry() == (x, y, width, height))

    def screen(self):
        """Names the screen shown ("logo", "menu", "intro", "pause", "credits", "game" or
        "other");
        the screenshot it was told from is kept in last_shot with the window's geometry."""
        if self.model is None:
            self.model = ScreenModel(self.res)
        shot = screenshot(self.display)
        geometry = self.geometry()
        self.last_shot = (shot, geometry)

        def at(fx, fy):
            return shot.pixel(*self.to_screen(fx, fy, geometry))

        def visible(fx, fy):
            x, y = self.to_screen(fx, fy, geometry)
            return 0 <= x < shot.width and 0 <= y < shot.height

        return self.model.classify(at, visible)

    def wait_screen(self, name, timeout=TIMEOUT):
        """True once the screen shown is name (a string or a tuple of names)."""
        names = (name,) if isinstance(name, str) else name

        def shown():
            if self.proc.poll() is not None:
                return "ended"
            return self.screen() in names

        if wait_until(shown, timeout) is True:
            return True
        note_failed_wait(self)
        return False

    def wait(self, timeout=TIMEOUT):
        """The exit status once the program has ended and its output is all read; None (and
        the program killed) after the timeout."""
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = None
        self.join_readers()
        return status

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


def keep_failed_waits(name, waits):
    """Writes the screenshots of failed waits as FAILED_SHOTS/NAME.png (the last one) and
    NAME-1.png, NAME-2.png ... (the earlier ones, oldest first); returns the paths written."""
    name = "".join(c if c.isalnum() or c in "._-" else "_" for c in name)
    paths = []
    for number, (program, picture) in enumerate(waits, 1):
        suffix = "" if number == len(waits) else "-%d" % number
        path = os.path.join(os.path.abspath(FAILED_SHOTS), name + suffix + ".png")
        try:
            os.makedirs(FAILED_SHOTS, exist_ok=True)
            picture.save_png(path)
        except (OSError, subprocess.SubprocessError) as e:
            print("e2e: could not keep a screenshot of %s in %s: %s" % (program, path, e),
                  file=sys.stderr)
            continue
        paths.append((program, path))
    return paths


class GameTestCase(unittest.TestCase):
    """A test that starts real programs on the test run's display (or a private Xvfb)."""

    def run(self, result=None):
        """Runs the test; when it fails, the screenshots its failed waits last looked at are kept
        beside the test's output, named after the test (script, class and method)."""
        del failed_waits[:]
        failed_before = len(result.failures) + len(result.errors) if result else 0
        result = super().run(result)
        if result and len(result.failures) + len(result.errors) > failed_before:
            script = os.path.splitext(os.path.basename(sys.modules[type(self).__module__]
                                                        .__file__))[0]
            name = "%s.%s.%s" % (script, type(self).__name__, self._testMethodName)
            for program, path in keep_failed_waits(name, failed_waits[-5:]):
                print("\ne2e: last screenshot of a failed wait (%s): %s" % (program, path),
                      file=sys.stderr, flush=True)
        del failed_waits[:]
        return result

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
        self.assertIsNotNone(game.find_window(), "no game window (status %r)\n%s" % (
            game.proc.poll(), game.stderr()))
        return game

    def front_pixel(self, game, shot, fx, fy, geometry=None):
        return shot.pixel(*game.to_screen(fx, fy, geometry))

    def assert_clean_exit(self, game, timeout=TIMEOUT):
        status = game.wait(timeout)
        self.assertEqual(status, 0, "exit status %r\n%s" % (status, game.stderr()))
        self.assertEqual(game.out[-1], "znk: exit", game.stdout())
        self.assertNotIn("Sanitizer", game.stderr())
        self.assertNotIn("runtime error", game.stderr())

    def which_screen(self, game):
        """Names the screen shown: "logo", "menu", "intro", "pause", "credits", "game" or
        "other" (see ScreenModel)."""
        return game.screen()

    def bitmap(self, game, name):
        cache = self.__dict__.setdefault("_bitmaps", {})
        if name not in cache:
            cache[name] = Bitmap(os.path.join(game.res, "img", name))
        return cache[name]

    def wait_for_screen(self, game, name, timeout=TIMEOUT):
        """Waits until the screen shown is name; the screenshot that showed it is in
        game.last_shot."""
        if not game.wait_screen(name, timeout):
            shown = "ended" if game.proc.poll() is not None else game.screen()
            if shown != "ended":
                failed_waits[-1:] = [(game.program, game.last_shot[0])]  # the newest look
            self.assertEqual(shown, name, "the screen shown")

    def open_first_level_set(self, game):
        """From the start menu: Single Player, then the first level set, on to its intro."""
        game.key("space")
        game.key("space")
        self.wait_for_screen(game, "intro")

    def start_level(self, game):
        """From the level intro into play: Return, held until play is shown."""
        game.key("Return", until=lambda: game.screen() == "game")
        self.wait_for_screen(game, "game")

    def into_play(self, game):
        """From a fresh start, by keyboard: past the logo and both menus, then the intro."""
        self.wait_for_screen(game, "menu")
        self.open_first_level_set(game)
        self.start_level(game)
