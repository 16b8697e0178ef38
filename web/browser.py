"""A headless Chromium driven over its DevTools pipe, with nothing but the
Python standard library: the browser tests of the web build use it."""
import fcntl
import json
import os
import struct
import subprocess
import tempfile
import threading
import time
import zlib


class Browser:
    def __init__(self, width=540, height=960, chromium="chromium"):
        self.profile = tempfile.mkdtemp(prefix="breakin-chromium-")
        # fd 3 is what the browser reads commands from, fd 4 where it answers.
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Out of the way first: the pipes may themselves be fds 3 and 4.
            r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--remote-debugging-pipe",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
             "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
             "--autoplay-policy=no-user-gesture-required",
             f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
             "about:blank"],
            preexec_fn=child_fds, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next = 0
        self._replies = {}
        self._events = []
        self._cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        self.console = []

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                msg, buf = buf.split(b"\0", 1)
                m = json.loads(msg)
                with self._cond:
                    if "id" in m:
                        self._replies[m["id"]] = m
                    else:
                        if m.get("method") == "Runtime.consoleAPICalled":
                            args = m["params"]["args"]
                            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
                        elif m.get("method") == "Runtime.exceptionThrown":
                            d = m["params"]["exceptionDetails"]
                            self.console.append("uncaught: " + str(d.get("exception", {}).get("description", d.get("text"))))
                        self._events.append(m)
                    self._cond.notify_all()

    def call(self, method, params=None, session=True, timeout=60):
        with self._cond:
            self._next += 1
            mid = self._next
        msg = {"id": mid, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cond:
            while mid not in self._replies:
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError(method)
                self._cond.wait(left)
            reply = self._replies.pop(mid)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def open(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.call("Page.navigate", {"url": url})

    def wait_console(self, needle, timeout):
        """The first console line containing `needle`, waiting up to `timeout` s."""
        deadline = time.time() + timeout
        seen = 0
        while True:
            with self._cond:
                lines = list(self.console)
            for line in lines[seen:]:
                if needle in line:
                    return line
            seen = len(lines)
            if time.time() > deadline:
                return None
            if self.proc.poll() is not None:
                return None
            time.sleep(0.1)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True})
        return r.get("result", {}).get("value")

    def screenshot(self, path):
        import base64
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def touch_drag(self, points, step_seconds=1 / 30, midway=None):
        """One finger down at the first point, through the others, up at the
        last; `midway` (if given) runs with the finger halfway along."""
        def ev(kind, pts):
            self.call("Input.dispatchTouchEvent",
                      {"type": kind, "touchPoints": [{"x": x, "y": y} for x, y in pts]})
        ev("touchStart", [points[0]])
        for i, p in enumerate(points[1:], 1):
            time.sleep(step_seconds)
            ev("touchMove", [p])
            if midway and i == len(points) // 2:
                midway()
        time.sleep(step_seconds)
        ev("touchEnd", [])

    def touch_tap(self, x, y):
        self.touch_drag([(x, y), (x, y)], 1 / 15)

    def mouse_click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left",
                       "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})
            time.sleep(1 / 15)

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        subprocess.run(["rm", "-rf", self.profile])


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "8-bit RGB or RGBA only"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows
