# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Drives the page in Debian's Chromium, headless, through chromedriver (python3-selenium), with
the page and the demos served on 127.0.0.1 by a server of the test's own."""

import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import zdriver  # noqa: E402

TIMEOUT = float(os.environ.get("ZNK_E2E_TIMEOUT", "60"))
CHROMIUM = os.environ.get("ZNK_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("ZNK_CHROMEDRIVER", "/usr/bin/chromedriver")


class _Files(http.server.SimpleHTTPRequestHandler):
    """The page's folder at /, and extra folders under their own prefixes; every reply's body
    counted, and a file named by the server's gate held at half way until the gate opens."""

    def __init__(self, *args, roots, server_state, **kwargs):
        self.roots = roots
        self.state = server_state
        super().__init__(*args, directory=roots["/"], **kwargs)

    def copyfile(self, source, outputfile):
        data = source.read()
        state = self.state
        held = state.gate_name and self.path.split("?", 1)[0].endswith(state.gate_name)
        first = data[:len(data) // 2] if held else data
        outputfile.write(first)
        if held:
            outputfile.flush()
            state.gate.wait(TIMEOUT)
            outputfile.write(data[len(first):])
        with state.lock:
            state.sent += len(data)

    def translate_path(self, path):
        for prefix, folder in self.roots.items():
            if prefix != "/" and path.startswith(prefix):
                rest = path[len(prefix):].split("?", 1)[0]
                return os.path.join(folder, os.path.normpath("/" + rest).lstrip("/"))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


class _State:
    def __init__(self):
        self.lock = threading.Lock()
        self.sent = 0
        self.gate_name = None
        self.gate = threading.Event()


class Server:
    """A static file server on 127.0.0.1, on a free port, for the test's duration."""

    def __init__(self, page_dir, **extra):
        roots = {"/": page_dir}
        roots.update({"/" + name + "/": folder for name, folder in extra.items()})
        self.state = _State()
        handler = functools.partial(_Files, roots=roots, server_state=self.state)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def bytes_sent(self):
        """The bodies of the replies so far, in bytes."""
        with self.state.lock:
            return self.state.sent

    def hold(self, name):
        """Replies with the file whose path ends in name stop half way until release()."""
        self.state.gate.clear()
        self.state.gate_name = name

    def release(self):
        self.state.gate_name = None
        self.state.gate.set()

    def close(self):
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()


# Read back by the tests: the canvas keeps its last frame after it is shown.
_KEEP_FRAMES = """
(() => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === "webgl2" || kind === "webgl") {
      attributes = Object.assign({}, attributes || {}, {preserveDrawingBuffer: true});
    }
    return get.call(this, kind, attributes);
  };
})();
"""


class Browser:
    """Headless Chromium with a fresh profile, WebGL 2 through SwiftShader, its console kept."""

    def __init__(self, width=640, height=480):
        self.profile = tempfile.mkdtemp(prefix="znk-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ("--headless", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--disable-quic",
                    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    "--user-data-dir=" + self.profile,
                    "--window-size=%d,%d" % (width, height)):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.scripts = []
        self.add_script(_KEEP_FRAMES)
        self.console = []

    def add_script(self, source):
        """A script run before the page's own in every page this browser opens."""
        self.scripts.append(source)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def new_tab(self):
        """A second tab of the same profile, switched to, with the same scripts; its handle."""
        self.driver.switch_to.new_window("tab")
        for source in self.scripts:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": source})
        return self.driver.current_window_handle

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def take_console(self):
        """The console entries since the last call, kept in self.console too."""
        entries = self.driver.get_log("browser")
        self.console.extend(entries)
        return entries

    def console_errors(self):
        self.take_console()
        return [e for e in self.console if e.get("level") == "SEVERE"]

    def output(self):
        """What the game has printed (standard output and error) so far."""
        return self.js("return document.getElementById('output').textContent")

    def wait_for(self, done, timeout=TIMEOUT, step=0.05):
        return zdriver.wait_until(done, timeout, step)

    def wait_output(self, text, timeout=TIMEOUT):
        return self.wait_for(lambda: text in self.output(), timeout)

    def exit_status(self):
        return self.js("return window.zarnokExitStatus === undefined ? null : "
                       "window.zarnokExitStatus")

    def canvas_pixels(self):
        """The canvas as (width, height, RGBA bytes), read through a 2D copy of its last frame."""
        data = self.js("""
            const c = document.getElementById('canvas');
            const copy = document.createElement('canvas');
            copy.width = c.width; copy.height = c.height;
            const g = copy.getContext('2d');
            g.drawImage(c, 0, 0);
            const px = g.getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < px.length; i += 8192) {
              s += String.fromCharCode.apply(null, px.subarray(i, i + 8192));
            }
            return [c.width, c.height, btoa(s)];
        """)
        import base64
        return data[0], data[1], base64.b64decode(data[2])
