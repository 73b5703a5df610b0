#!/usr/bin/python3
"""The one-file web page in headless Chromium.

The virtual-clock mode must draw exactly the pixels quillmoor-capture --png draws for the same key
script and frame; in real time, keys sent through the browser must drive the program as in the
window; files given to the page must show as quillmoor-capture --open shows them, a refused one
named on the page; and the page must make no request but its own.

Usage: web_test.py PAGE CAPTURE [unittest options]. When the page, Chromium or Selenium is missing
the tests are skipped, unless CI or QUILLMOOR_REQUIRE_WEB is set: then they fail.
web_test.py PAGE CAPTURE --lacking prints what is missing (nothing when all is there) and exits 0.
"""
import base64
import functools
import http.server
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zipfile

if len(sys.argv) < 3:
    sys.exit(__doc__)
PAGE, CAPTURE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
REQUIRED = bool(os.environ.get("CI") or os.environ.get("QUILLMOOR_REQUIRE_WEB"))

try:
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import browser
    SELENIUM = None
except ImportError as e:  # python3-selenium not installed
    SELENIUM = str(e)


def lacking():
    if SELENIUM:
        return SELENIUM
    if not os.path.exists(PAGE):
        return f"{PAGE} is not built (make web)"
    return browser.missing()


def page_url(**params):
    url = "file://" + PAGE
    return url + "?" + urllib.parse.urlencode(params) if params else url


def wait_for(condition, timeout=5.0, what="condition"):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.01)


def browser_log_errors(driver):
    return [e for e in driver.get_log("browser")]


# Decodes a PNG in the page and compares it with the picture canvas: the count of differing bytes
# and the pixel of the first.
COMPARE = """
const [png, done] = arguments;
const img = new Image();
img.onload = () => {
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const x = c.getContext('2d');
  x.drawImage(img, 0, 0);
  const want = x.getImageData(0, 0, img.width, img.height).data;
  const got = quillmoorPage.source.getContext('2d').getImageData(0, 0, img.width, img.height).data;
  let diff = 0, first = -1;
  for (let i = 0; i < want.length; ++i) {
    if (want[i] !== got[i]) { if (first < 0) first = i >> 2; ++diff; }
  }
  done([img.width, img.height, diff, first]);
};
img.onerror = () => done([0, 0, -1, -1]);
img.src = 'data:image/png;base64,' + png;
"""


def capture_png(script, frame, *extra):
    """quillmoor-capture's picture of `frame` of a key script, base64 for COMPARE."""
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "frame.png")
        subprocess.run([CAPTURE, "--keys", script, "--png", f"{frame}:{png}",
                        "--max-frames", str(frame + 1), *extra], check=False, capture_output=True)
        with open(png, "rb") as f:
            return base64.b64encode(f.read()).decode()


def capture_screen(script, frame):
    """quillmoor-capture's display rows 0-25 (character, attribute) at `frame` of a key script."""
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "screen.bin")
        subprocess.run([CAPTURE, "--keys", script, "--screen", f"{frame}:{dump}",
                        "--max-frames", str(frame + 1)], check=False, capture_output=True)
        with open(dump, "rb") as f:
            return list(f.read())


# The menu's labels: (row, first column of the bar, width), as the program's catalogue has them.
LABELS = {"editorial": (0, 12, 11), "results": (0, 23, 9), "tutorial": (0, 32, 10),
          "hall of fame": (0, 42, 14), "halcyon": (1, 12, 9), "driftwood": (1, 21, 11),
          "ozone": (1, 32, 7), "pale comet": (1, 39, 12), "kestrel": (1, 51, 9),
          "saltmarsh raven": (2, 12, 17), "fernfall": (2, 29, 10), "lynx": (2, 39, 6),
          "ember": (2, 45, 7)}
# Key scripts that open a page from the menu, as a person would type them.
OPEN_OZONE = "wait 10, tap down, wait 10, tap right, wait 10, tap right, wait 10, tap enter"
OPEN_TUTORIAL = "wait 10, tap right, wait 10, tap right, wait 10, tap enter"


@functools.lru_cache(maxsize=None)
def tutorial_rows():
    """The tutorial's first 125 rows as the capture tool shows them, a screenful at a time."""
    rows = []
    for screenfuls in range(5):
        script = OPEN_TUTORIAL + ", wait 20" + ", tap pgdn, wait 70" * screenfuls
        frame = 53 + 71 * screenfuls + 5
        screen = capture_screen(script, frame)
        rows += [bytes(screen[r * 160:(r + 1) * 160:2]) for r in range(25)]
    return rows


def top_row(cells):
    """The tutorial's row on the screen's first row (of the rows tutorial_rows has), or None."""
    shown = [bytes(cells[r * 160:(r + 1) * 160:2]) for r in range(25)]
    rows = tutorial_rows()
    for top in range(len(rows) - 24):
        if rows[top:top + 25] == shown:
            return top
    return None


# Keeps each place the bar goes to, at every animation frame (a place lasts 8 frames at least).
RECORD_BAR = """
window.barTrail = [];
(function watch() {
  const c = quillmoorPage.cells;
  let at = null;
  for (let r = 0; r < 3 && !at; ++r) {
    for (let col = 0; col < 80; ++col) {
      if (c[r * 160 + 2 * col + 1] >> 4 === 2) { at = [r, col]; break; }
    }
  }
  const last = barTrail[barTrail.length - 1];
  if (at && (!last || last[0] !== at[0] || last[1] !== at[1])) barTrail.push(at);
  requestAnimationFrame(watch);
})();
"""


class OneBrowser(unittest.TestCase):
    """One headless Chromium for all the cases of a class."""

    @classmethod
    def setUpClass(cls):
        cls.context = browser.chromium()
        cls.driver = cls.context.__enter__()
        cls.driver.set_script_timeout(20)

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)


class VirtualClock(OneBrowser):
    """The page's virtual-clock mode against quillmoor-capture --png."""

    CASES = [
        # name, key script, frame
        ("menu at power-on", "", 0),
        ("menu, bar rising", "", 20),
        ("menu, bar bright", "", 64),
        ("menu, bar falling", "", 110),
        ("menu, bar moved", "tap right, wait 12, tap down", 40),
        ("still page", "tap right, wait 10, tap enter, wait 30", 60),
        ("scrolled page, half a row", "tap right, wait 10, tap right, wait 10, tap enter, wait 20, "
         "press down, wait 37, release down", 120),
        ("scrolled page, end", "tap right, wait 10, tap right, wait 10, tap enter, wait 20, "
         "tap end", 500),
        ("after the program", "wait 30, tap esc", 200),
    ]

    def test_frames_match_the_capture_tool(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name, script, frame in self.CASES:
                with self.subTest(name):
                    png = os.path.join(tmp, f"{frame}.png")
                    subprocess.run([CAPTURE, "--keys", script, "--png", f"{frame}:{png}",
                                    "--max-frames", str(frame + 1)],
                                   check=False, capture_output=True)
                    with open(png, "rb") as f:
                        encoded = base64.b64encode(f.read()).decode()
                    self.driver.get(page_url(frame=frame, keys=script))
                    wait_for(lambda: self.driver.execute_script(
                        "return window.quillmoorPage && quillmoorPage.testShown !== null"),
                        what="the test frame")
                    w, h, diff, first = self.driver.execute_async_script(COMPARE, encoded)
                    self.assertEqual((w, h), (720, 400))
                    self.assertEqual(diff, 0, f"first differing pixel at "
                                              f"({first % 720}, {first // 720})")
                    self.assertEqual(browser_log_errors(self.driver), [])


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art", "fixtures")


def sauce_record(title, rows, width=80):
    rec = b"SAUCE00" + title.ljust(35) + b"fixture".ljust(20) + b"quillmoor".ljust(20)
    rec += b"19970621" + struct.pack("<IBBHHHHBB", 0, 1, 1, width, rows, 0, 0, 0, 0)
    return b"\x1a" + rec + b"IBM VGA".ljust(22, b"\0")


def xbin_fixture():
    """An XBin of 100 x 12 cells with its own palette and a font of 8 lines, non-blink: 8-dot
    text in its own look, wider than the screen."""
    data = b"XBIN\x1a" + struct.pack("<HHBB", 100, 12, 8, 0x0B)
    data += bytes(v for c in range(16) for v in ((c * 4 + 3) % 64, (c * 9 + 10) % 64, 63 - c * 2))
    data += bytes((g * 37 + line * 11) & 0xFF for g in range(256) for line in range(8))
    data += bytes(v for r in range(12) for c in range(100)
                  for v in ((r * 7 + c * 3) & 0xFF, (r + c) % 16 | ((r * 3 + c) % 16) << 4))
    return data


def write_fixtures(folder):
    """A small picture with every SAUCE field, a tall one that scrolls, an XBin in a look of its
    own, and one that is refused."""
    paths = {}
    with open(os.path.join(FIXTURES, "sauced.ans"), "rb") as f:
        paths["small"] = os.path.join(folder, "sauced.ans")
        with open(paths["small"], "wb") as out:
            out.write(f.read())
    rows = [b"\x1b[0;%d;%dmrow %03d " % (31 + r % 7, 40 + r // 7 % 8, r) +
            bytes([0xB0 + r % 3]) * 40 for r in range(120)]
    paths["tall"] = os.path.join(folder, "tall.ans")
    with open(paths["tall"], "wb") as out:
        out.write(b"\r\n".join(rows) + b"\r\n" + sauce_record(b"tall", 120))
    paths["xbin"] = os.path.join(folder, "look.xb")
    with open(paths["xbin"], "wb") as out:
        out.write(xbin_fixture())
    paths["wide"] = os.path.join(folder, "wide.ans")
    with open(paths["wide"], "wb") as out:
        out.write(b"wide\r\n" + sauce_record(b"wide", 1, width=300))
    return paths


def choose(driver, *paths):
    """Files chosen with the page's file control."""
    driver.find_element("id", "files").send_keys("\n".join(paths))


# Drops files made in the page onto it, as a drag from the desktop does.
DROP = """
const dropped = new DataTransfer();
for (const [name, bytes] of arguments[0]) {
  dropped.items.add(new File([new Uint8Array(bytes)], name));
}
const over = new DragEvent('dragover', {dataTransfer: dropped, bubbles: true, cancelable: true});
document.getElementById('screen').dispatchEvent(over);
document.getElementById('screen').dispatchEvent(
    new DragEvent('drop', {dataTransfer: dropped, bubbles: true, cancelable: true}));
return over.defaultPrevented;
"""


def drop(driver, *paths, name=None):
    """Drops the files at `paths`, under their own names or all under `name`."""
    files = []
    for path in paths:
        with open(path, "rb") as f:
            files.append([name or os.path.basename(path), list(f.read())])
    return driver.execute_script(DROP, files)


class OpenedFilesOnTheVirtualClock(OneBrowser):
    """Files given to the page in its virtual-clock mode against quillmoor-capture --open."""

    CASES = [
        # name, key script, frame
        # The list in natural order: look.xb, sauced.ans, tall.ans.
        ("the list and its SAUCE panel", "", 30),
        ("the bar on the tall file", "wait 20, tap down, wait 10, tap down", 50),
        ("the small file opened", "wait 20, tap down, wait 10, tap enter, wait 20", 70),
        ("the tall file scrolled", "wait 20, tap down, wait 10, tap down, wait 10, tap enter, "
         "wait 20, press down, wait 45, release down", 120),
        ("back on the list", "wait 20, tap down, wait 10, tap enter, wait 20, tap esc, wait 20",
         90),
        ("the sign-off", "wait 20, tap esc", 120),
        ("the XBin in its own look, panned", "wait 20, tap enter, wait 20, press right, wait 20, "
         "release right", 80),
    ]

    def test_frames_match_the_capture_tool(self):
        with tempfile.TemporaryDirectory() as tmp:
            fixtures = write_fixtures(tmp)
            given = [fixtures["small"], fixtures["tall"], fixtures["xbin"]]
            for name, script, frame in self.CASES:
                with self.subTest(name):
                    png = os.path.join(tmp, f"{frame}.png")
                    subprocess.run([CAPTURE, "--keys", script, "--png", f"{frame}:{png}",
                                    "--max-frames", str(frame + 1), "--open"] + given,
                                   check=False, capture_output=True)
                    with open(png, "rb") as f:
                        encoded = base64.b64encode(f.read()).decode()
                    self.driver.get(page_url(frame=frame, keys=script, open=1))
                    # A refused file first: the page shows why and waits for the next.
                    choose(self.driver, fixtures["wide"])
                    wait_for(lambda: self.driver.find_element("id", "message").is_displayed(),
                             what="the refusal")
                    self.assertEqual(self.driver.execute_script(
                        "return quillmoorPage.testShown"), None)
                    choose(self.driver, *given)
                    wait_for(lambda: self.driver.execute_script(
                        "return quillmoorPage.testShown !== null"), what="the test frame")
                    w, h, diff, first = self.driver.execute_async_script(COMPARE, encoded)
                    self.assertEqual((w, h), (640, 400) if "XBin" in name else (720, 400))
                    self.assertEqual(diff, 0, f"first differing pixel at "
                                              f"({first % w}, {first // w})")
                    self.assertEqual(browser_log_errors(self.driver), [])


# DevTools key events: what a keyboard sends, with the key's code and its Windows key code.
KEYS = {
    "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40), "ArrowLeft": ("ArrowLeft", 37),
    "ArrowRight": ("ArrowRight", 39), "Home": ("Home", 36), "End": ("End", 35),
    "PageUp": ("PageUp", 33), "PageDown": ("PageDown", 34), "Enter": ("Enter", 13),
    "Escape": ("Escape", 27), "Tab": ("Tab", 9), "F11": ("F11", 122),
    # The keypad with Num Lock off, as the keyboard sends it.
    "Numpad1": ("End", 35), "Numpad2": ("ArrowDown", 40), "Numpad3": ("PageDown", 34),
    "Numpad4": ("ArrowLeft", 37), "Numpad6": ("ArrowRight", 39), "Numpad7": ("Home", 36),
    "Numpad8": ("ArrowUp", 38), "Numpad9": ("PageUp", 33), "NumpadEnter": ("Enter", 13),
}


class LivePage(unittest.TestCase):
    """The live page in real time, and what its tests share: keys, the mouse and fingers through
    DevTools, the cells the program shows."""

    SIZE = (1280, 720)
    TOUCH = False

    def setUp(self):
        self.context = browser.chromium(*self.SIZE, touch=self.TOUCH)
        self.driver = self.context.__enter__()
        self.driver.get(page_url())
        wait_for(lambda: self.row(0).strip().startswith("editorial"), what="the menu")

    def tearDown(self):
        try:
            self.assertEqual(browser_log_errors(self.driver), [], "console messages")
        finally:
            self.context.__exit__(None, None, None)

    def key(self, code, down, repeat=False):
        key, vk = KEYS[code]
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "rawKeyDown" if down else "keyUp", "code": code, "key": key,
            "windowsVirtualKeyCode": vk, "autoRepeat": repeat})

    def tap(self, code, hold=0.05):
        self.key(code, True)
        time.sleep(hold)
        self.key(code, False)

    def settle(self):
        """Waits out the menu's hold-off after a move, within which a tap goes unseen."""
        time.sleep(0.15)

    def cells(self):
        # Blank until a run's first frame: the page has no cells while a run starts.
        cells = self.driver.execute_script(
            "const c = quillmoorPage.cells; return c ? Array.from(c) : null")
        return cells if cells is not None else [0] * 4160

    def row(self, r, cells=None):
        cells = cells or self.cells()
        return bytes(cells[r * 160 + 2 * c] or 0x20 for c in range(80)).decode("cp437")

    def bar(self):
        """Where the selection bar is: (row, first column), from the cells' attributes."""
        cells = self.cells()
        for r in range(3):
            for c in range(80):
                if cells[r * 160 + 2 * c + 1] >> 4 == 2:
                    return (r, c)
        return None

    def on_menu(self):
        return self.row(0).strip().startswith("editorial")

    def picture(self):
        """The picture's box on the page: x, y, width, height in CSS pixels."""
        return self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.x, r.y, r.width, r.height]")

    def cell_point(self, col, row):
        """The middle of a cell of the picture, in the window."""
        x, y, w, h = self.picture()
        return x + (col + 0.5) * w / 80, y + (row + 0.5) * h / 25

    def label_point(self, name):
        row, col, width = LABELS[name]
        return self.cell_point(col + width // 2, row)

    def mouse(self, kind, x, y, **more):
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none",
            "clickCount": 1, **more})

    def click_at(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def wheel(self, x, y, dy):
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": dy})

    def touch_at(self, x, y, hold=0.05):
        """A finger on the page, through DevTools' touch events."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(hold)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def touch_control(self, name):
        r = self.driver.find_element("id", name).rect
        self.touch_at(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)

    def swipe(self, x, y, dy, steps, pause):
        """A finger moved `dy` pixels (up: negative) in `steps`, `pause` seconds apart, then
        still for a moment and lifted, or lifted at once when `pause` is short (a flick)."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": x, "y": y + dy * i / steps}]})
        if pause > 0.02:
            time.sleep(0.2)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def wait_still(self, what):
        """Waits until the cells stay the same for a while (a move or a scroll has ended)."""
        last = [None, time.monotonic()]

        def still():
            now = self.cells()
            if now != last[0]:
                last[:] = [now, time.monotonic()]
            return time.monotonic() - last[1] > 0.3 and now
        return wait_for(still, timeout=10, what=what)

    def shown(self, selector):
        return self.driver.execute_script(
            f"const e = document.querySelector('{selector}'); return !!e && e.offsetParent !== null")


class RealTime(LivePage):
    """The live page from the keyboard."""

    def test_bar_page_scroll_and_the_end(self):
        self.assertFalse(self.driver.find_element("id", "keypad").is_displayed(),
                         "the key pad is for touch screens only")
        start = self.bar()
        self.assertEqual(start[0], 0)
        self.tap("ArrowRight")
        moved = wait_for(lambda: self.bar() != start and self.bar(), what="the bar to move")
        self.assertEqual(moved[0], 0)
        self.assertGreater(moved[1], start[1])
        # Held, Down moves the bar on row by row.
        self.key("ArrowDown", True)
        wait_for(lambda: self.bar()[0] == 2, what="the bar on the last row")
        self.key("ArrowDown", False)
        self.settle()
        # Home, then two to the right: the tutorial, the tall page.
        self.tap("Home")
        wait_for(lambda: self.bar() == start, what="Home")
        self.settle()
        for _ in range(2):
            before = self.bar()
            self.tap("ArrowRight")
            wait_for(lambda: self.bar() != before, what="the bar to move")
            self.settle()
        self.tap("Enter")
        wait_for(lambda: not self.on_menu(), what="the page to open")
        top = self.cells()
        self.key("ArrowDown", True)
        time.sleep(0.7)
        self.key("ArrowDown", False)
        wait_for(lambda: self.cells() != top, what="the page to scroll")
        self.tap("Escape")
        wait_for(self.on_menu, what="Esc back to the menu")
        self.tap("Escape")
        wait_for(lambda: self.row(0).startswith("quillmoor 1997"), what="the sign-off")
        self.assertEqual(self.row(1).strip(), "")
        self.assertTrue(self.driver.execute_script(
            "return !document.getElementById('again').hidden"))
        self.driver.find_element("id", "again").click()
        wait_for(self.on_menu, what="the program again")

    def test_every_key_of_the_menu(self):
        # key, where the bar goes from the first item (row, column of its label's bar)
        first = self.bar()
        last = (2, 45)  # ember
        cases = [
            ("ArrowRight", (0, 23)), ("Tab", (0, 23)), ("Numpad6", (0, 23)),
            ("ArrowDown", (1, 12)), ("Numpad2", (1, 12)),
            ("End", last), ("PageDown", last), ("Numpad1", last), ("Numpad3", last),
        ]
        for code, want in cases:
            with self.subTest(code):
                self.tap(code)
                wait_for(lambda: self.bar() == want, what=f"{code} to move the bar to {want}")
                self.settle()
                back = {(0, 23): "ArrowLeft", (1, 12): "Numpad8"}.get(want, "Home")
                self.tap(back)
                wait_for(lambda: self.bar() == first, what=f"{back} back to the first item")
                self.settle()
        for code, back in [("Numpad9", "Numpad7"), ("ArrowUp", "PageUp"), ("Numpad4", "Numpad9")]:
            with self.subTest(code):
                self.tap("End")
                wait_for(lambda: self.bar() == last, what="End")
                self.settle()
                self.tap(code)
                wait_for(lambda: self.bar() != last, what=f"{code} to move the bar")
                self.settle()
                self.tap(back)
                wait_for(lambda: self.bar() == first, what=f"{back} to the first item")
                self.settle()
        # The host's key: full screen, never the program's.
        self.tap("F11")
        time.sleep(0.2)
        self.assertEqual(self.bar(), first)
        # Keypad Enter opens the item; Esc closes it.
        self.tap("NumpadEnter")
        wait_for(lambda: not self.on_menu(), what="keypad Enter to open the page")
        self.tap("Escape")
        wait_for(self.on_menu, what="Esc back to the menu")

    def test_page_controls(self):
        size = lambda: self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.width, r.height]")
        w, h = size()
        self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
        self.assertEqual(self.driver.title, "quillmoor 1997")
        # The favicon is cut from the menu once the program has drawn it.
        wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('icon').href.startsWith('data:image/png')"),
            what="the favicon made from the menu")
        self.driver.find_element("id", "hide-keys").click()
        wait_for(lambda: size()[1] > h, what="the picture to take the keys line's room")
        self.assertAlmostEqual(size()[0] / size()[1], 4 / 3, delta=0.01)
        self.driver.find_element("id", "fullscreen").click()
        time.sleep(0.2)
        # Esc on the menu, then Enter on the DOS screen starts the program again.
        self.tap("Escape")
        wait_for(lambda: self.row(0).startswith("quillmoor 1997"), what="the sign-off")
        self.tap("Enter")
        wait_for(self.on_menu, what="Enter to start again")

    def test_a_tap_shorter_than_a_frame_is_seen(self):
        start = self.bar()
        self.tap("ArrowRight", hold=0)
        moved = wait_for(lambda: self.bar() != start and self.bar(), what="the bar to move")
        time.sleep(0.3)
        self.assertEqual(self.bar(), moved, "one tap, one move")

    def test_a_stalled_page_resyncs_instead_of_bursting(self):
        self.driver.get(page_url(stats=1))
        wait_for(self.on_menu, what="the menu")
        time.sleep(0.5)
        # The page's thread held up for 2 s, as a stalled machine holds it.
        self.driver.execute_script(
            "const end = performance.now() + 2000; while (performance.now() < end) {}")
        time.sleep(1.5)
        edges = self.driver.execute_script("return quillmoorPage.stats.edges")
        wake = max(i for i in range(1, len(edges)) if edges[i][1] - edges[i - 1][1] > 1000)
        back = edges[wake][1]
        # The frame that slept through it and the one after; then the clock's own pace.
        burst = [f for f, t in edges[wake:] if t - back < 5]
        self.assertLessEqual(len(burst), 2)
        second = [f for f, t in edges[wake:] if t - back <= 1000]
        self.assertLess(abs(len(second) - 71), 6, "frames in the second after the stall")

    def test_losing_focus_releases_held_keys(self):
        start = self.bar()
        self.key("ArrowRight", True)
        wait_for(lambda: self.bar() != start, what="the bar to move")
        self.driver.execute_script("window.dispatchEvent(new Event('blur'))")
        time.sleep(0.05)
        after_blur = self.bar()
        time.sleep(0.5)  # 35 frames: a held key would have moved the bar four times
        self.assertEqual(self.bar(), after_blur)
        self.key("ArrowRight", False)


class TouchScreen(LivePage):
    """A tablet held upright: the key pad is there and drives the program."""

    SIZE = (800, 1280)
    TOUCH = True

    def pad(self, code):
        return self.driver.find_element("css selector", f'#keypad button[data-code="{code}"]')

    def touch(self, code, hold=0.05):
        """A finger on the key pad's button, through DevTools' touch events."""
        r = self.pad(code).rect
        point = {"x": r["x"] + r["width"] / 2, "y": r["y"] + r["height"] / 2}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [point]})
        time.sleep(hold)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def test_key_pad_moves_the_bar_and_opens_a_page(self):
        self.assertTrue(self.pad("ArrowRight").is_displayed())
        start = self.bar()
        self.touch("ArrowRight")
        wait_for(lambda: self.bar() == (0, 23), what="the key pad's right to move the bar")
        # The button lifted shows nothing of the touch: not lit, not focused, no outline.
        button = self.pad("ArrowRight")
        self.assertNotIn("pressed", button.get_attribute("class") or "")
        self.assertNotEqual(self.driver.execute_script("return document.activeElement"), button)
        self.assertEqual(button.value_of_css_property("outline-style"), "none")
        self.settle()
        self.touch("Enter")
        wait_for(lambda: not self.on_menu(), what="the key pad's Enter to open the page")
        self.touch("Escape")
        wait_for(self.on_menu, what="the key pad's Esc back to the menu")
        self.settle()
        self.touch("End")
        wait_for(lambda: self.bar() == (2, 45), what="the key pad's End")
        self.settle()
        self.touch("Home")
        wait_for(lambda: self.bar() == start, what="the key pad's Home")


class Phone(TouchScreen):
    """A phone held upright: the pad's taps, a tap on a label, a finger on a page."""

    SIZE = (390, 844)

    test_key_pad_moves_the_bar_and_opens_a_page = None  # the tablet's

    def test_a_pad_tap_is_one_move_however_long_the_finger_rests(self):
        along = [(0, 23), (0, 32), (0, 42)]
        for hold, want in zip((0.05, 0.15, 0.25), along):
            with self.subTest(hold=hold):
                self.touch("ArrowRight", hold=hold)
                wait_for(lambda: self.bar() == want, what=f"a {hold} s tap to move the bar")
                time.sleep(0.4)  # three held-key repeats' time
                self.assertEqual(self.bar(), want, "one tap, one move")

    def test_a_pad_hold_of_a_second_moves_as_a_held_key(self):
        self.touch("ArrowDown")
        wait_for(lambda: self.bar() == (1, 12), what="halcyon")
        self.settle()
        self.driver.execute_script(RECORD_BAR)
        self.touch("ArrowRight", hold=1.0)
        time.sleep(0.3)
        trail = [tuple(p) for p in self.driver.execute_script("return barTrail")]
        self.assertEqual(trail, [(1, 12), (1, 21), (1, 32), (1, 39), (1, 51)],
                         "every item of the row in turn, to kestrel at its end")

    def test_a_tap_on_a_label_opens_it(self):
        self.touch_at(*self.label_point("ozone"))
        wait_for(lambda: not self.on_menu(), what="ozone to open")
        self.wait_still("ozone's page")
        w, h, diff, first = self.driver.execute_async_script(
            COMPARE, capture_png(OPEN_OZONE + ", wait 30", 80))
        self.assertEqual((w, h), (720, 400))
        self.assertEqual(diff, 0, f"first differing pixel at ({first % 720}, {first // 720})")
        # A tap on the page is not a way out: only the close control, or Esc, is.
        self.touch_at(*self.cell_point(40, 12))
        time.sleep(0.5)
        self.assertFalse(self.on_menu())
        self.assertTrue(self.shown("#close"))
        self.touch_control("close")
        wait_for(self.on_menu, what="the close control back to the menu")
        self.assertEqual(self.bar(), (1, 32))
        self.assertFalse(self.shown("#close"))

    def test_a_finger_near_a_label_is_on_it(self):
        # A label row is 12 pixels tall here: a tap just under one still takes it, one well off
        # every label takes none.
        x, y, w, h = self.picture()
        self.touch_at(*self.cell_point(50, 12))
        time.sleep(0.5)
        self.assertEqual(self.bar(), (0, 12))
        row, col, width = LABELS["fernfall"]
        self.touch_at(x + (col + width / 2) * w / 80, y + (row + 1) * h / 25 + 8)
        wait_for(lambda: not self.on_menu(), what="fernfall to open")
        self.touch_control("close")
        wait_for(lambda: self.bar() == (row, col), what="back on the menu at fernfall")

    def test_a_swipe_scrolls_the_page(self):
        self.touch_at(*self.label_point("tutorial"))
        wait_for(lambda: top_row(self.cells()) == 0, what="the tutorial to open")
        x, y, w, h = self.picture()
        # A finger up a quarter of the picture, slowly: the page follows it, 100 of its 400 lines.
        self.swipe(x + w / 2, y + h * 0.8, -h / 4, steps=20, pause=0.03)
        self.wait_still("the page to follow the finger")
        self.assertIn(top_row(self.cells()), (6, 7), "100 lines are 6 rows and a quarter")
        # Down again half as far: 50 lines back.
        self.swipe(x + w / 2, y + h * 0.2, h / 8, steps=10, pause=0.03)
        self.wait_still("the page to follow the finger back")
        self.assertIn(top_row(self.cells()), (3, 4))
        # A flick: a screenful further on, beyond what the finger moved.
        before = top_row(self.cells())
        self.swipe(x + w / 2, y + h * 0.9, -h / 2, steps=3, pause=0.005)
        self.wait_still("the page to fly on")
        self.assertGreaterEqual(top_row(self.cells()), before + 25)


    def test_start_again_is_not_under_the_refusal_line(self):
        # On a phone the picture is short: the end's button and the refusal line must not meet.
        with tempfile.TemporaryDirectory() as folder:
            drop(self.driver, write_fixtures(folder)["wide"])
        wait_for(lambda: self.shown("#message"), what="the refusal")
        self.tap("Escape")
        wait_for(lambda: self.shown("#again"), what="the end")
        on_top = self.driver.execute_script(
            "const b = document.getElementById('again'), r = b.getBoundingClientRect();"
            "return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === b")
        self.assertTrue(on_top, "start again is not covered")
        self.assertTrue(self.shown("#message"))
        self.touch_control("again")
        wait_for(self.on_menu, what="the program again")


class PhoneSideways(Phone):
    """The phone held sideways: the picture the screen's height, the pad beside it."""

    SIZE = (844, 390)

    def test_every_label_opens_at_a_tap(self):
        for name, (row, col, width) in LABELS.items():
            with self.subTest(name):
                self.touch_at(*self.label_point(name))
                wait_for(lambda: not self.on_menu(), what=f"{name} to open")
                self.touch_control("close")
                wait_for(lambda: self.bar() == (row, col), what=f"back on the menu at {name}")


class Pointer(LivePage):
    """A desktop's mouse on the picture, and the page's own controls."""

    def test_a_click_on_a_label_opens_it_and_the_pointer_shows_where(self):
        cursor = lambda: self.driver.execute_script(
            "return getComputedStyle(document.getElementById('screen')).cursor")
        self.mouse("mouseMoved", *self.label_point("ozone"))
        wait_for(lambda: cursor() == "pointer", what="the pointer over a label")
        self.mouse("mouseMoved", *self.cell_point(40, 12))
        wait_for(lambda: cursor() == "auto", what="no pointer off the labels")
        self.click_at(*self.label_point("ember"))
        wait_for(lambda: not self.on_menu(), what="ember to open")
        self.click_at(*self.label_point("ozone"))  # where a label was: on a page, no label
        time.sleep(0.5)
        self.assertFalse(self.on_menu())
        self.driver.find_element("id", "close").click()
        wait_for(lambda: self.bar() == LABELS["ember"][:2], what="back on the menu at ember")

    def test_the_wheel_scrolls_a_page(self):
        self.click_at(*self.label_point("tutorial"))
        wait_for(lambda: top_row(self.cells()) == 0, what="the tutorial to open")
        middle = self.cell_point(40, 12)
        # Three notches: the picture moves 300 pixels, which is 300 / 676 of its 400 lines.
        for _ in range(3):
            self.wheel(*middle, 100)
        self.wait_still("the page to scroll")
        self.assertIn(top_row(self.cells()), (10, 11))
        for _ in range(6):
            self.wheel(*middle, -100)
        self.wait_still("the page to scroll back")
        self.assertEqual(top_row(self.cells()), 0)
        # On the menu the wheel does nothing.
        self.tap("Escape")
        wait_for(self.on_menu, what="the menu")
        self.wheel(*middle, 300)
        time.sleep(0.3)
        self.assertEqual(self.bar(), LABELS["tutorial"][:2])

    def test_shift_tab_moves_back(self):
        self.tap("Tab")
        wait_for(lambda: self.bar() == (0, 23), what="Tab to move right")
        self.settle()
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "rawKeyDown", "code": "ShiftLeft", "key": "Shift",
            "windowsVirtualKeyCode": 16, "modifiers": 8})
        for kind in ("rawKeyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "code": "Tab", "key": "Tab", "windowsVirtualKeyCode": 9,
                "modifiers": 8})
            time.sleep(0.05)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "keyUp", "code": "ShiftLeft", "key": "Shift", "windowsVirtualKeyCode": 16})
        wait_for(lambda: self.bar() == (0, 12), what="Shift+Tab to move left")

    def test_the_controls(self):
        # The full screen button lets go of the focus, so Space is no press of it.
        self.driver.find_element("id", "fullscreen").click()
        self.assertEqual(self.driver.execute_script("return document.activeElement.tagName"),
                         "BODY")
        # At 1280x720 no whole factor fills the window: one that fits is offered beside "fill",
        # and kept for the next visit.
        fill = self.picture()
        fit = self.driver.find_element("id", "fit")
        self.assertEqual(fit.text, "size: fill")
        fit.click()
        wait_for(lambda: self.picture()[2:] == [720, 540], what="the picture at 720x540")
        self.assertEqual(fit.text, "size: \u00d71")
        self.driver.get(page_url())
        wait_for(self.on_menu, what="the menu again")
        self.assertEqual(self.picture()[2:], [720, 540])
        self.driver.find_element("id", "fit").click()
        wait_for(lambda: self.picture() == fill, what="the picture filling the window again")
        # The line of keys says what the screen after the program takes.
        keys = lambda: self.driver.find_element("css selector", "#keys span").text
        self.assertIn("Enter or a click opens", keys())
        self.tap("Escape")
        wait_for(lambda: self.row(0).startswith("quillmoor 1997"), what="the sign-off")
        wait_for(lambda: "starts again" in keys(), what="the line for the end")
        self.assertNotIn("opens", keys())

    def test_out_of_sight_the_page_runs_no_frames(self):
        self.driver.get(page_url(stats=1))
        wait_for(self.on_menu, what="the menu")
        page = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        time.sleep(2)
        self.driver.switch_to.window(page)
        time.sleep(0.5)
        edges = self.driver.execute_script("return quillmoorPage.stats.edges")
        gaps = [b[1] - a[1] for a, b in zip(edges, edges[1:])]
        self.assertGreater(max(gaps), 1500, "no frame while the tab was in the background")
        back = edges[gaps.index(max(gaps)) + 1][1]
        # In sight again, the clock starts afresh: no burst of the frames missed.
        self.assertLessEqual(len([e for e in edges if back <= e[1] < back + 5]), 2)
        self.assertGreater(len([e for e in edges if e[1] > back]), 20, "frames again once seen")


class OpenedFilesInRealTime(LivePage):
    """Files dropped or chosen on the live page: the list, the viewer, the end, the release."""

    def setUp(self):
        super().setUp()
        self.tmp = tempfile.TemporaryDirectory()
        self.fixtures = write_fixtures(self.tmp.name)

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            self.tmp.cleanup()

    def on_list(self):
        return self.row(0).strip().startswith("files::")

    def message(self):
        m = self.driver.find_element("id", "message")
        return m.find_element("css selector", "span").text if m.is_displayed() else None

    def top_row(self):
        """The tall fixture's row on the screen's first row."""
        words = self.row(0).split()
        return int(words[1]) if len(words) > 1 and words[0] == "row" else -1

    def list_bar(self):
        """The label row under the bar (the bar's background is not black)."""
        cells = self.cells()
        for r in range(1, 12):
            if cells[r * 160 + 2 * 13 + 1] >> 4:
                return r
        return None

    def test_chosen_files_list_open_scroll_and_end(self):
        choose(self.driver, self.fixtures["small"], self.fixtures["tall"])
        wait_for(self.on_list, what="the file list")
        self.assertEqual((self.row(1).strip(), self.row(2).strip()), ("sauced.ans", "tall.ans"))
        self.assertIn("moorland at dusk", self.row(15))
        shot = os.environ.get("QUILLMOOR_WEB_SCREENSHOT")
        if shot:
            self.driver.save_screenshot(shot)
        self.settle()
        self.tap("ArrowDown")
        wait_for(lambda: self.list_bar() == 2, what="the bar on the tall file")
        self.settle()
        self.tap("Enter")
        wait_for(lambda: self.row(0).startswith("row 000"), what="the tall file to open")
        self.key("ArrowDown", True)
        wait_for(lambda: self.top_row() >= 2, what="the tall file to scroll")
        self.key("ArrowDown", False)
        self.tap("Escape")
        wait_for(self.on_list, what="Esc back to the list")
        self.settle()
        self.tap("Escape")
        wait_for(lambda: self.row(0).startswith("quillmoor 1997"), what="the sign-off")
        self.assertTrue(self.driver.find_element("id", "again").is_displayed())
        # Start again is the release, not the files.
        self.driver.find_element("id", "again").click()
        wait_for(self.on_menu, what="the release's menu again")

    def test_dropped_files_replace_the_run_and_a_refused_one_is_shown(self):
        self.assertTrue(drop(self.driver, self.fixtures["small"]), "the page takes a drop")
        wait_for(self.on_list, what="the dropped file's list")
        self.assertEqual(self.row(2).strip(), "")
        # A refused file leaves the list as it is and says why, on the page.
        drop(self.driver, self.fixtures["wide"])
        wait_for(self.message, what="the refusal")
        self.assertRegex(self.message(), r"^wide\.ans:\d+: .*wider than the 255 columns")
        self.assertTrue(self.on_list())
        # A name's control bytes are shown, not passed on.
        drop(self.driver, self.fixtures["wide"], name="w\x1b[31m\nide.ans")
        wait_for(lambda: self.message().startswith("w\\x1b"), what="the second refusal")
        self.assertTrue(self.message().startswith("w\\x1b[31m\\x0aide.ans:2: "), self.message())
        # Files that open replace the run, in natural order, and the line goes.
        drop(self.driver, self.fixtures["tall"], self.fixtures["small"])
        wait_for(lambda: self.row(2).strip() == "tall.ans", what="the new list")
        self.assertEqual(self.row(1).strip(), "sauced.ans")
        self.assertEqual(self.message(), None)
        # On the DOS screen after the end, files start the program on them too.
        self.settle()
        self.tap("Escape")
        wait_for(lambda: self.row(0).startswith("quillmoor 1997"), what="the sign-off")
        drop(self.driver, self.fixtures["small"])
        wait_for(self.on_list, what="the list from the DOS screen")
        self.assertFalse(self.driver.find_element("id", "again").is_displayed())

    def test_a_click_on_a_file_opens_it(self):
        choose(self.driver, self.fixtures["small"], self.fixtures["tall"])
        wait_for(self.on_list, what="the file list")
        self.click_at(*self.cell_point(16, 2))  # "tall.ans"
        wait_for(lambda: self.row(0).startswith("row 000"), what="the tall file to open")
        self.driver.find_element("id", "close").click()
        wait_for(lambda: self.on_list() and self.list_bar() == 2, what="back on the list")

    def test_the_drop_hint_and_the_refusal_line(self):
        shown = lambda: self.driver.find_element("id", "drop").is_displayed()
        self.driver.execute_script(
            "const t = new DataTransfer(); t.items.add(new File(['x'], 'a.ans'));"
            "window.dispatchEvent(new DragEvent('dragover', {dataTransfer: t, cancelable: true}))")
        self.assertTrue(shown(), "the page says where files go while they are dragged over it")
        self.assertIn("drop .ans", self.driver.find_element("id", "drop").text)
        drop(self.driver, self.fixtures["wide"])
        wait_for(self.message, what="the refusal")
        self.assertFalse(shown())
        # Over the picture, not taking room from it, and closed with its own button.
        before = self.picture()
        self.assertEqual(self.driver.find_element("id", "message").rect["y"] +
                         self.driver.find_element("id", "message").rect["height"],
                         self.driver.find_element("id", "stage").rect["height"])
        self.assertEqual(self.picture(), before)
        self.driver.find_element("id", "dismiss").click()
        wait_for(lambda: self.message() is None, what="the line to close")

    def test_a_dropped_zip_is_a_folder(self):
        pack = os.path.join(self.tmp.name, "pack.zip")
        with zipfile.ZipFile(pack, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("FILE_ID.DIZ", "a pack dropped onto the page\r\n")
            with open(self.fixtures["tall"], "rb") as f:
                z.writestr("art/tall.ans", f.read())
        drop(self.driver, pack)
        wait_for(self.on_list, what="the pack's list")
        self.assertEqual(self.row(0).split(), ["files::..", "pack.zip"])
        self.assertEqual((self.row(1).strip(), self.row(2).strip()), ("art/", "FILE_ID.DIZ"))
        self.settle()
        self.tap("Enter")
        wait_for(lambda: self.row(2).strip() == "tall.ans", what="into the pack's folder")
        self.assertEqual(self.row(1).strip(), "..")
        self.settle()
        self.tap("ArrowDown")
        wait_for(lambda: self.list_bar() == 2, what="the bar on the member")
        self.settle()
        self.tap("Enter")
        wait_for(lambda: self.row(0).startswith("row 000"), what="the member to open")
        self.assertEqual(self.message(), None)

    def test_a_click_on_a_packs_folder_goes_in(self):
        pack = os.path.join(self.tmp.name, "pack.zip")
        with zipfile.ZipFile(pack, "w", zipfile.ZIP_DEFLATED) as z:
            with open(self.fixtures["tall"], "rb") as f:
                z.writestr("art/tall.ans", f.read())
            z.writestr("readme.txt", "a pack\r\n")
        drop(self.driver, pack)
        wait_for(self.on_list, what="the pack's list")
        self.click_at(*self.cell_point(14, 1))  # "art/"
        wait_for(lambda: self.row(2).strip() == "tall.ans", what="into the pack's folder")
        self.click_at(*self.cell_point(15, 2))
        wait_for(lambda: self.row(0).startswith("row 000"), what="the member to open")

    def test_a_drop_with_a_bad_file_lists_it_with_the_rest(self):
        png = os.path.join(self.tmp.name, "image.png")
        with open(png, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + bytes(64))
        drop(self.driver, png, self.fixtures["small"])
        wait_for(self.on_list, what="the list")
        self.assertEqual(self.message(), None)
        self.assertEqual(self.row(1).strip(), "! image.png")
        self.assertEqual(self.row(2).strip(), "sauced.ans")
        self.assertIn("not a picture (PNG image)", self.row(15))

    def test_the_release_when_no_file_is_given(self):
        self.assertTrue(self.on_menu())
        choose(self.driver, self.fixtures["wide"])
        wait_for(self.message, what="the refusal")
        self.assertTrue(self.on_menu())


# What the page's layout comes to: the picture's box, every control shown, and whether anything
# reaches past the window or the line of keys is cut.
LAYOUT = """
const box = e => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
const shown = e => e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden';
const keys = document.querySelector('#keys span');
return {
  picture: box(document.getElementById('screen')),
  controls: Array.from(document.querySelectorAll('button')).filter(shown)
      .map(b => [b.id || b.dataset.code, ...box(b)]),
  keys: shown(keys) ? {text: keys.textContent, box: box(keys),
                       cut: keys.scrollWidth > keys.clientWidth + 1 ||
                            keys.scrollHeight > keys.clientHeight + 1} : null,
  mode: document.body.className,
};
"""


class Layout(unittest.TestCase):
    """The page at a desktop's, a phone's and a tablet's sizes: the picture as large as the room
    allows in its 4:3 shape, every control large enough to touch and on the screen."""

    SIZES = [
        # width, height, touch, what the picture fills
        (1280, 720, False, "height"), (1920, 1080, False, "height"),
        (390, 844, True, "width"), (800, 1280, True, "width"), (844, 390, True, "height"),
    ]

    def test_every_size(self):
        shots = os.environ.get("QUILLMOOR_WEB_SCREENSHOTS")
        for width, height, touch, fills in self.SIZES:
            with self.subTest(f"{width}x{height}"), browser.chromium(width, height,
                                                                     touch=touch) as driver:
                driver.get(page_url())
                wait_for(lambda: driver.execute_script(
                    "return window.quillmoorPage && quillmoorPage.labels !== undefined"),
                    what="the menu")
                time.sleep(0.3)
                if shots:
                    os.makedirs(shots, exist_ok=True)
                    driver.save_screenshot(os.path.join(shots, f"{width}x{height}.png"))
                got = driver.execute_script(LAYOUT)
                x, y, w, h = got["picture"]
                print(f"{width}x{height} ({got['mode']}): picture {w:g}x{h:g} at {x:g},{y:g}; "
                      f"controls {', '.join(f'{c[0]} {c[3]:g}x{c[4]:g}' for c in got['controls'])}",
                      file=sys.stderr)
                self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
                if fills == "width":
                    self.assertEqual((x, w), (0, width), "the picture as wide as the screen")
                else:
                    self.assertAlmostEqual(h, height - (44 if not touch else 0), delta=1,
                                           msg="the picture as tall as the room")
                for name, cx, cy, cw, ch in got["controls"] + [["picture", x, y, w, h]]:
                    self.assertGreaterEqual(min(cw, ch), 44 if name != "picture" else 0, name)
                    self.assertTrue(cx >= 0 and cy >= 0 and cx + cw <= width + 0.5 and
                                    cy + ch <= height + 0.5, f"{name} on the screen")
                    if name != "picture" and not touch:
                        self.assertFalse(cx < x + w and cx + cw > x and cy < y + h and
                                         cy + ch > y, f"{name} beside the picture, not on it")
                keys = got["keys"]
                self.assertIsNotNone(keys)
                self.assertFalse(keys["cut"], "the line of keys whole")
                self.assertEqual("F11" in keys["text"], not touch, keys["text"])
                if touch:
                    self.assertTrue(driver.find_element("id", "keypad").is_displayed())
                self.assertEqual(browser_log_errors(driver), [])


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class OneFile(unittest.TestCase):
    """The page is the only request, from file:// and from a plain web server."""

    def requests(self, driver):
        import json
        urls = []
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def load(self, url):
        with browser.chromium() as driver:
            driver.get("about:blank")
            driver.get_log("performance")  # what the browser's own start-up page fetched
            driver.execute_cdp_cmd("Network.enable", {})
            driver.get(url)
            wait_for(lambda: driver.execute_script(
                "return window.quillmoorPage && quillmoorPage.cells !== null"), what="a frame")
            time.sleep(0.5)
            self.assertEqual(browser_log_errors(driver), [])
            return self.requests(driver)

    def test_file_url_makes_no_other_request(self):
        urls = self.load(page_url())
        self.assertEqual([u for u in urls if not u.startswith("data:")], [page_url()])

    def test_web_server_sees_one_request(self):
        paths = []

        class Recording(QuietHandler):
            def do_GET(self):
                paths.append(self.path)
                super().do_GET()

        handler = functools.partial(Recording, directory=os.path.dirname(PAGE))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            self.load(f"http://127.0.0.1:{server.server_port}/{os.path.basename(PAGE)}")
        finally:
            server.shutdown()
            server.server_close()
        self.assertEqual(paths, ["/" + os.path.basename(PAGE)])


if __name__ == "__main__":
    if sys.argv[3:] == ["--lacking"]:
        print(lacking() or "")
        sys.exit(0)
    if lacking():
        print(f"web tests cannot run: {lacking()}", file=sys.stderr)
        sys.exit(1 if REQUIRED else 77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
