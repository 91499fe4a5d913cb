"""Drives the real game from outside: a private copy of the resource directory, real key
presses through xdotool, standard output read as it comes, screenshots read as pixels."""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

GAME_DIR = os.environ.get("ZNK_GAME_DIR", os.path.join(os.path.dirname(__file__), "..", "..",
                                                       "build", "game"))
PROGRAMS = ("zarnok", "zarnok-js")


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


def xdotool(*args, timeout=10):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)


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


def screenshot():
    ppm = subprocess.run(["import", "-window", "root", "ppm:-"], capture_output=True,
                         check=True, timeout=20).stdout
    # Binary PPM: magic, width, height, maxval, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return Picture(width, height, ppm[pos:pos + 3 * width * height])


class Game:
    """One run of a program in its own copy of the resource directory."""

    def __init__(self, program="zarnok", args=(), prepare=None, env=None):
        self.dir = tempfile.mkdtemp(prefix="znk-e2e-")
        self.res = os.path.join(self.dir, "game")
        shutil.copytree(GAME_DIR, self.res, ignore=shutil.ignore_patterns(*PROGRAMS))
        if prepare:
            prepare(self.res)
        self.binary = os.path.abspath(os.path.join(GAME_DIR, program))
        self.args = list(args)
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.env.update(env or {})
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
        for line in stream:
            sink.append(line.rstrip("\n"))

    def stdout(self):
        return "\n".join(self.out)

    def stderr(self):
        return "\n".join(self.err)

    def wait_for(self, text, timeout=20.0):
        """True once a standard-output line contains text."""
        end = time.time() + timeout
        while time.time() < end:
            if any(text in line for line in list(self.out)):
                return True
            if self.proc.poll() is not None:
                time.sleep(0.2)
                return any(text in line for line in list(self.out))
            time.sleep(0.05)
        return False

    def find_window(self, timeout=15.0):
        end = time.time() + timeout
        while time.time() < end:
            found = xdotool("search", "--name", "^Zarnok$").stdout.split()
            if found:
                self.window = found[-1]
                return self.window
            time.sleep(0.1)
        return None

    def key(self, name, hold=0.15):
        """Holds a key for a few frames: SDL sees key state only when it pumps events."""
        if self.window:
            xdotool("windowfocus", self.window)
        xdotool("keydown", name)
        time.sleep(hold)
        xdotool("keyup", name)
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
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
