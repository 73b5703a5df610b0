#!/usr/bin/python3
"""Figures of the one-file web page in headless Chromium.

  - the size of quillmoor.html, gzipped too, and of the WebAssembly inside it;
  - the time from navigation to the first frame drawn on the canvas (median of 5 fresh loads);
  - the CPU time of the page's renderer process as a share of one core, SECONDS idle on the menu
    SECONDS with Down held on the tutorial and SECONDS idle on a still page (all of Chromium's
    processes beside it), and for scale a bare canvas animation;
  - the idle menu against the bare canvas again, in turns, twice each, and their ratio;
  - the page out of sight (its tab in the background), SECONDS;
  - the program's frame period as the page's clock paces it, over PERIOD seconds: the mean against
    14.268 ms, the drift between the first and the second half, and how late the newest frame is
    when an animation frame puts it on the canvas.

usage: /usr/bin/python3 bench/web_timing.py [--page PATH] [--seconds N] [--period-seconds N]
(default PATH: build/web/quillmoor.html, which `make web` writes; needs python3-selenium)
"""
import argparse
import base64
import gzip
import os
import re
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "frontend", "web"))
import browser  # noqa: E402

NOMINAL_MS = 1000.0 * 900 * 449 / 28_322_000


def sizes(page):
    with open(page, "rb") as f:
        html = f.read()
    match = re.search(rb"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", html)
    wasm = len(base64.b64decode(match.group(1))) if match else 0
    return len(html), len(gzip.compress(html, 9)), wasm


def processes(root):
    """pid -> (command line, cpu seconds) of the Chromium processes below process `root` (the
    browser's driver): the machine may run other browsers, whose time is not this page's."""
    table = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace")
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        table[int(pid)] = (int(fields[1]), cmd, cpu)
    found = {}
    for pid, (parent, cmd, cpu) in table.items():
        at = parent
        while at > 1 and at != root:
            at = table[at][0] if at in table else 0
        if at == root and "chromium" in cmd.split(" ")[0]:
            found[pid] = (cmd, cpu)
    return found


def cpu_share(driver, seconds):
    """The share of a core the page's renderer, and all of its browser's processes, took over
    `seconds`."""
    root = driver.service.process.pid
    before = processes(root)
    time.sleep(seconds)
    after = processes(root)
    renderer = total = 0.0
    for pid, (cmd, cpu) in after.items():
        used = cpu - before.get(pid, (cmd, 0.0))[1]
        total += used
        if "--type=renderer" in cmd and "--extension-process" not in cmd:
            renderer += used
    return 100.0 * renderer / seconds, 100.0 * total / seconds


# For scale: the least a page can do that changes the picture every animation frame, here a
# 720x16 band of a 720x400 canvas shown at 4:3, as the pulsing bar does.
FLOOR_PAGE = """<!DOCTYPE html><html><body style="margin:0;background:#000;overflow:hidden">
<canvas id=c width=720 height=400 style="position:absolute;left:174px;width:932px;height:699px">
</canvas><script>
const x = document.getElementById('c').getContext('2d', {alpha: false});
const band = new ImageData(720, 16);
let n = 0;
function step() {
  ++n;
  for (let i = 0; i < band.data.length; i += 4) { band.data[i] = n & 255; band.data[i + 3] = 255; }
  x.putImageData(band, 0, 0);
  requestAnimationFrame(step);
}
requestAnimationFrame(step);
</script></body></html>"""


def idle_share(url, seconds):
    """The CPU share of a page left alone for `seconds`, in a fresh browser."""
    with browser.chromium() as driver:
        driver.get(url)
        time.sleep(2)
        return cpu_share(driver, seconds)


def key(driver, code, vk, down):
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": "rawKeyDown" if down else "keyUp", "code": code, "key": code,
        "windowsVirtualKeyCode": vk})


def tap(driver, code, vk):
    key(driver, code, vk, True)
    time.sleep(0.05)
    key(driver, code, vk, False)
    time.sleep(0.2)


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100.0 * (len(values) - 1))))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "quillmoor.html"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--period-seconds", type=float, default=60)
    args = parser.parse_args()
    url = "file://" + os.path.abspath(args.page)

    html, gzipped, wasm = sizes(args.page)
    print(f"quillmoor.html: {html} bytes ({html / 1024:.0f} KiB), gzipped {gzipped} bytes "
          f"({gzipped / 1024:.0f} KiB); WebAssembly inside: {wasm} bytes ({wasm / 1024:.0f} KiB)")

    first = []
    for _ in range(5):
        with browser.chromium() as driver:
            driver.get(url + "?stats")
            while driver.execute_script("return quillmoorPage.stats.firstFrame") is None:
                time.sleep(0.01)
            first.append(driver.execute_script("return quillmoorPage.stats.firstFrame"))
    print(f"navigation to first frame drawn: median {statistics.median(first):.1f} ms "
          f"(runs: {', '.join(f'{t:.1f}' for t in first)})")

    with browser.chromium() as driver:
        driver.get(url + "?stats")
        time.sleep(2)
        renderer, total = cpu_share(driver, args.seconds)
        print(f"idle on the menu, {args.seconds:.0f} s: renderer {renderer:.2f} % of a core "
              f"(all Chromium processes {total:.2f} %)")
        tap(driver, "ArrowRight", 39)
        tap(driver, "ArrowRight", 39)
        tap(driver, "Enter", 13)
        time.sleep(0.5)
        key(driver, "ArrowDown", 40, True)
        renderer, total = cpu_share(driver, args.seconds)
        key(driver, "ArrowDown", 40, False)
        print(f"Down held on the tutorial, {args.seconds:.0f} s: renderer {renderer:.2f} % of a "
              f"core (all Chromium processes {total:.2f} %)")
        tap(driver, "Escape", 27)
        tap(driver, "ArrowRight", 39)
        tap(driver, "Enter", 13)
        time.sleep(1)
        renderer, total = cpu_share(driver, args.seconds)
        print(f"idle on a still page (results), {args.seconds:.0f} s: renderer {renderer:.2f} % of "
              f"a core (all Chromium processes {total:.2f} %)")

    with tempfile.NamedTemporaryFile("w", suffix=".html") as floor:
        floor.write(FLOOR_PAGE)
        floor.flush()
        renderer, total = idle_share("file://" + floor.name, args.seconds)
        print(f"for scale, a bare canvas band redrawn every animation frame, {args.seconds:.0f} s: "
              f"renderer {renderer:.2f} % of a core (all Chromium processes {total:.2f} %)")
        # The two in turns, so that the machine's other load falls on both alike.
        menu, bare = [], []
        for _ in range(2):
            menu.append(idle_share(url, args.seconds)[0])
            bare.append(idle_share("file://" + floor.name, args.seconds)[0])
        print(f"idle menu against the bare canvas, in turns, {args.seconds:.0f} s each: menu "
              f"{', '.join(f'{m:.2f}' for m in menu)} %, bare canvas "
              f"{', '.join(f'{b:.2f}' for b in bare)} % of a core: ratio "
              f"{sum(menu) / sum(bare):.2f}")

    with browser.chromium() as driver:
        driver.get(url)
        time.sleep(2)
        page = driver.current_window_handle
        driver.switch_to.new_window("tab")
        time.sleep(1)
        renderer, total = cpu_share(driver, args.seconds)
        driver.switch_to.window(page)
        print(f"out of sight (its tab in the background), {args.seconds:.0f} s: renderers "
              f"{renderer:.2f} % of a core (all Chromium processes {total:.2f} %)")

    with browser.chromium() as driver:
        driver.get(url + "?stats")
        time.sleep(1)
        driver.execute_script("quillmoorPage.stats.edges.length = 0; "
                              "quillmoorPage.stats.late.length = 0")
        time.sleep(args.period_seconds)
        edges = driver.execute_script("return quillmoorPage.stats.edges")
        late = driver.execute_script("return quillmoorPage.stats.late")
    (f0, t0), (f1, t1) = edges[0], edges[-1]
    mean = (t1 - t0) / (f1 - f0)
    half = len(edges) // 2
    (fm, tm) = edges[half]
    first_half, second_half = (tm - t0) / (fm - f0), (t1 - tm) / (f1 - fm)
    steps = [b[1] - a[1] for a, b in zip(edges, edges[1:]) if b[0] == a[0] + 1]
    jitter = [abs(s - NOMINAL_MS) for s in steps]
    missing = sum(b[0] - a[0] - 1 for a, b in zip(edges, edges[1:]))
    drift = (t1 - t0) - (f1 - f0) * NOMINAL_MS
    print(f"frame period over {args.period_seconds:.0f} s ({f1 - f0} frames): mean "
          f"{mean:.5f} ms ({100 * (mean - NOMINAL_MS) / NOMINAL_MS:+.4f} %), first half "
          f"{first_half:.5f}, second half {second_half:.5f}, end-to-end drift {drift:+.2f} ms; "
          f"interval jitter p50 {percentile(jitter, 50):.3f} p99 {percentile(jitter, 99):.3f} ms; "
          f"frames skipped {missing}")
    print(f"newest frame's age when an animation frame draws it: median "
          f"{statistics.median(late):.2f} ms, p99 {percentile(late, 99):.2f} ms, max "
          f"{max(late):.2f} ms ({len(late)} draws)")


if __name__ == "__main__":
    main()
