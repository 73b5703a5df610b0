#!/usr/bin/env python3
"""Timing of the real window under Xvfb, against a DOS emulator doing the same work.

For each window size (720x540 on a 1024x768 screen, 1440x1080 on a 1920x1200 screen: the window
opens at the largest multiple of 720x540 that fits), runs quillmoor in its own X server for N s
idle on the menu, then N s scrolling the tutorial continuously (Down and Up held in turn, never
reaching either end), and reports:
  - the whole process's CPU time (every thread) as a share of one core, and the CPU thread's
    (quillmoor-cpu) alone;
  - the X server's CPU time over the same spans;
  - the frames drawn and the mean frame period of the real-time clock with its p99 jitter;
  - the time from process start to the first frame shown (from its --frame-log), the median
    of --starts extra starts.
Then quillmoor-term in tmux (24-bit colour) idle on the menu, whole process and tmux.

The anchor, when DOSBox and nasm are installed (the benchmark group of scripts/install-deps.sh):
in the same X server and over the same spans, DOSBox runs two small .COM programs built from
bench/anchor/ with nasm: one that waits for the retrace and writes one DAC entry a frame (as the
menu does), one that scrolls half a row a frame through the preset row scan. The ratios of the
table at the end are quillmoor's whole process over the emulator's, and the terminal's over the
window's at 720x540.

CPU time is read from /proc/PID/task/*/schedstat (nanoseconds on the CPU, every thread).

usage: bench/window_timing.py [--quillmoor PATH] [--term PATH] [--seconds N] [--starts N]
                              [--sizes 720,1440] [--no-anchor] [--no-terminal]
(default PATHs: build/release/src/frontend/{window/quillmoor,terminal/quillmoor-term};
needs Xvfb and xdotool, and tmux for the terminal)
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

NOMINAL_MS = 1000.0 * 900 * 449 / 28_322_000  # 14.268 ms: 900 dots x 449 lines at 28.322 MHz
SCREENS = {720: "1024x768x24", 1440: "1920x1200x24"}
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Each key is held this long in turn; Up a little shorter, so the scroll never meets the top.
DOWN_HOLD_S, UP_HOLD_S = 2.0, 1.8

DOSBOX_CONF = """[sdl]
fullscreen=false
output=surface
[render]
aspect=false
scaler=none
[cpu]
core=auto
cycles=auto
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
"""


def start_xvfb(screen):
    r, w = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while select.select([r], [], [], 10)[0]:
        c = os.read(r, 1)
        if not c or c == b"\n":
            break
        number += c
    os.close(r)
    if not number:
        server.kill()
        sys.exit("window_timing: Xvfb did not start")
    return server, ":" + number.decode()


def cpu_ns(pid, name=None):
    """Nanoseconds on the CPU of every thread of `pid` (or of the thread called `name`)."""
    total = 0
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return 0
    for tid in tids:
        try:
            if name is not None:
                with open(f"/proc/{pid}/task/{tid}/comm") as f:
                    if f.read().strip() != name:
                        continue
            with open(f"/proc/{pid}/task/{tid}/schedstat") as s:
                total += int(s.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def percentile(values, p):
    values = sorted(values)
    if not values:
        return float("nan")
    return values[min(len(values) - 1, int(round(p / 100.0 * (len(values) - 1))))]


def period_stats(edges, start_ns, end_ns):
    inside = [(f, t) for f, t in edges if start_ns <= t <= end_ns]
    if len(inside) < 2:
        return None
    (f0, t0), (f1, t1) = inside[0], inside[-1]
    mean_ms = (t1 - t0) / (f1 - f0) / 1e6
    jitter = [abs((b[1] - a[1]) / 1e6 - NOMINAL_MS)
              for a, b in zip(inside, inside[1:]) if b[0] == a[0] + 1]
    return mean_ms, percentile(jitter, 99)


def read_log(path):
    log = {"edges": [], "frames": [], "renderer": "", "steps": []}
    with open(path) as f:
        for line in f:
            w = line.split()
            if w[0] == "clock":
                log["wall0"], log["steady0"] = int(w[1]), int(w[2])
            elif w[0] == "started":
                log["started"] = int(w[1])
            elif w[0] == "renderer":
                log["renderer"] = " ".join(w[1:])
            elif w[0] == "step":
                log["steps"].append((" ".join(w[1:-1]), int(w[-1])))
            elif w[0] == "edge":
                log["edges"].append((int(w[1]), int(w[2])))
            elif w[0] == "frame":
                log["frames"].append(tuple(int(x) for x in w[1:]))
    return log


def xdotool(env, *a):
    return subprocess.run(["xdotool", *a], env=env, capture_output=True, text=True).stdout


class Run:
    """One quillmoor in the given X server, with its frame log."""

    def __init__(self, quillmoor, env):
        self.env = env
        self.log_path = tempfile.NamedTemporaryFile(prefix="quillmoor-frames-", suffix=".log",
                                                    delete=False).name
        self.spawned_wall = time.time_ns()
        self.q = subprocess.Popen([quillmoor, "--frame-log", self.log_path], env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        wid = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "^quillmoor$").split()
        if not wid:
            sys.exit("window_timing: no window")
        self.wid = wid[0]

    def tap(self, key):
        xdotool(self.env, "keydown", key)
        time.sleep(0.04)
        xdotool(self.env, "keyup", key)
        time.sleep(0.25)

    def finish(self):
        self.tap("Escape")
        time.sleep(0.3)
        self.tap("Escape")
        try:
            out, err = self.q.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.q.kill()
            out, err = self.q.communicate()
        log = read_log(self.log_path)
        os.unlink(self.log_path)
        log["status"], log["stdout"], log["stderr"] = self.q.returncode, out, err
        shown = [fr for fr in log["frames"] if fr[3]]
        log["first_ms"] = None
        if shown:
            spawned = self.spawned_wall - log["wall0"] + log["steady0"]
            log["first_ms"] = (shown[0][3] - spawned) / 1e6
            log["first_from_main_ms"] = (shown[0][3] - log["started"]) / 1e6
        return log


def measure(pid, other_pid, seconds, during=None, thread="quillmoor-cpu"):
    """CPU shares (% of a core) of the process, one of its threads and another process (the X
    server or tmux) over `seconds`; `during`, if given, runs meanwhile until the time is up."""
    cpu0, proc0, x0 = cpu_ns(pid, thread), cpu_ns(pid), cpu_ns(other_pid)
    t0 = time.time_ns()
    end = time.monotonic() + seconds
    if during:
        during(end)
    time.sleep(max(0.0, end - time.monotonic()))
    cpu1, proc1, x1 = cpu_ns(pid, thread), cpu_ns(pid), cpu_ns(other_pid)
    t1 = time.time_ns()
    span = (t1 - t0) / 1e9
    return {"from": t0, "to": t1, "process": (proc1 - proc0) / 1e9 / span * 100,
            "cpu_thread": (cpu1 - cpu0) / 1e9 / span * 100, "x": (x1 - x0) / 1e9 / span * 100}


def alternate_keys(env, first, second):
    """Holds `first` and `second` in turn until the end time given."""
    def run(end):
        keys = [(first, DOWN_HOLD_S), (second, UP_HOLD_S)]
        i = 0
        while time.monotonic() < end:
            key, hold = keys[i % 2]
            xdotool(env, "keydown", key)
            time.sleep(max(0.0, min(hold, end - time.monotonic())))
            xdotool(env, "keyup", key)
            i += 1
    return run


def build_anchor(work):
    """The anchor's .COM programs, or None when DOSBox or nasm is missing."""
    if not shutil.which("dosbox") or not shutil.which("nasm"):
        return None
    programs = {}
    for name in ("retrace_dac", "scroll"):
        out = os.path.join(work, name + ".com")
        subprocess.run(["nasm", "-f", "bin", "-o", out,
                        os.path.join(ROOT, "bench", "anchor", name + ".asm")], check=True)
        programs[name] = name + ".com"
    with open(os.path.join(work, "dosbox.conf"), "w") as f:
        f.write(DOSBOX_CONF)
    return programs


def measure_anchor(work, program, env, server_pid, seconds):
    """DOSBox running `program` in the X server of `env`: its CPU share and the server's, or None
    when it would not start (it fails now and then to open the display: tried three times)."""
    for _ in range(3):
        m = anchor_once(work, program, env, server_pid, seconds)
        if m:
            return m
        time.sleep(1.0)
    return None


def anchor_once(work, program, env, server_pid, seconds):
    dos_env = dict(env, HOME=work, SDL_AUDIODRIVER="dummy")
    d = subprocess.Popen(["dosbox", "-conf", os.path.join(work, "dosbox.conf"),
                          "-c", f"mount c {work}", "-c", "c:", "-c", program],
                         env=dos_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        wid = []
        deadline = time.monotonic() + 10
        while not wid and time.monotonic() < deadline and d.poll() is None:
            wid = xdotool(env, "search", "--onlyvisible", "--name", "DOSBox").split()
            time.sleep(0.1)
        if not wid:
            return None
        geometry = xdotool(env, "getwindowgeometry", wid[0]).split("Geometry:")[-1].strip()
        time.sleep(2.0)  # DOSBox boots, the program starts
        m = measure(d.pid, server_pid, seconds, thread=None)
        if d.poll() is not None:
            return None
        m["geometry"] = geometry
        return m
    finally:
        if d.poll() is None:
            d.terminate()
        try:
            d.wait(timeout=5)
        except subprocess.TimeoutExpired:
            d.kill()
            d.wait()


def one_size(quillmoor, width, seconds, starts, anchor_work, anchor):
    server, display = start_xvfb(SCREENS[width])
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    results = {}
    try:
        run = Run(quillmoor, env)
        xdotool(env, "windowfocus", "--sync", run.wid)
        geometry = xdotool(env, "getwindowgeometry", run.wid).split("Geometry:")[-1].strip()
        time.sleep(2.0)
        idle = measure(run.q.pid, server.pid, seconds)
        # The tutorial (two to the right of editorial), scrolled down and up in turn.
        run.tap("Right")
        run.tap("Right")
        run.tap("Return")
        time.sleep(1.0)
        scroll = measure(run.q.pid, server.pid, seconds, alternate_keys(env, "Down", "Up"))
        time.sleep(0.3)
        run.tap("Escape")
        log = run.finish()
        first = []
        steps = []
        for _ in range(starts):
            extra = Run(quillmoor, env)
            time.sleep(0.5)
            extra_log = extra.finish()
            first.append(extra_log["first_ms"])
            steps.append(extra_log)
        if anchor:
            results["anchor_idle"] = measure_anchor(anchor_work, anchor["retrace_dac"], env,
                                                    server.pid, seconds)
            results["anchor_scroll"] = measure_anchor(anchor_work, anchor["scroll"], env,
                                                      server.pid, seconds)
    finally:
        server.terminate()
        server.wait()
    results["idle"], results["scroll"] = idle, scroll

    def steady(wall_ns):
        return wall_ns - log["wall0"] + log["steady0"]

    print(f"-- window {geometry} (Xvfb screen {SCREENS[width]}), renderer: {log['renderer']}; "
          f"exit status {log['status']}; stderr {log['stderr']!r}")
    for name, m in (("idle on the menu", idle), ("scrolling (Down, Up in turn)", scroll)):
        drawn = [fr for fr in log["frames"] if fr[3] and steady(m["from"]) <= fr[1] <= steady(m["to"])]
        st = period_stats(log["edges"], steady(m["from"]), steady(m["to"]))
        period = f", frame period {st[0]:.4f} ms, p99 jitter {st[1]:.3f} ms" if st else ""
        print(f"{name}: process {m['process']:.2f} % of a core (CPU thread {m['cpu_thread']:.2f} %), "
              f"X server {m['x']:.2f} %; {len(drawn)} frames drawn in {seconds:.0f} s{period}")
    for name, key in (("emulator idle (retrace, one DAC entry a frame)", "anchor_idle"),
                      ("emulator scroll (half a row a frame)", "anchor_scroll")):
        if key in results and results[key] is None:
            print(f"{name}: DOSBox did not start")
        elif key in results:
            m = results[key]
            print(f"{name}, DOSBox window {m['geometry']}: process {m['process']:.2f} % of a core, "
                  f"X server {m['x']:.2f} %")
    valid = [f for f in [log["first_ms"]] + first if f is not None]
    if valid:
        print(f"start to first frame shown: median {statistics.median(valid):.1f} ms over "
              f"{len(valid)} starts (min {min(valid):.1f}, max {max(valid):.1f}); first run "
              f"{log.get('first_from_main_ms', float('nan')):.1f} ms from main")
    # The steps from main to the first frame, median over the starts: each as the time it took.
    named = {}
    for r in [log] + steps:
        t = r.get("started")
        for name, done in r["steps"]:
            named.setdefault(name, []).append((done - t) / 1e6)
            t = done
        shown = [fr for fr in r["frames"] if fr[3]]
        if shown and t is not None:
            named.setdefault("first frame shown", []).append((shown[0][3] - t) / 1e6)
    if named:
        print("  steps from main (median ms each): " +
              ", ".join(f"{k} {statistics.median(v):.1f}" for k, v in named.items()))
    return results


def terminal_idle(term, seconds):
    """quillmoor-term idle on the menu in tmux with 24-bit colour: its CPU share and tmux's."""
    socket = f"quillmoor-bench-{os.getpid()}"
    tmux = ["tmux", "-f", "/dev/null", "-L", socket]
    subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "30", "-e",
                           "COLORTERM=truecolor", term], check=True)
    try:
        pid = server_pid = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and pid is None:
            out = subprocess.run(tmux + ["display-message", "-p", "#{pane_pid} #{pid}"],
                                 capture_output=True, text=True).stdout.split()
            if len(out) == 2:
                pid, server_pid = int(out[0]), int(out[1])
            time.sleep(0.1)
        if pid is None:
            sys.exit("window_timing: no terminal")
        time.sleep(2.0)
        return measure(pid, server_pid, seconds)
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quillmoor",
                        default=os.path.join(ROOT, "build/release/src/frontend/window/quillmoor"))
    parser.add_argument("--term",
                        default=os.path.join(ROOT, "build/release/src/frontend/terminal/quillmoor-term"))
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--sizes", default="720,1440")
    parser.add_argument("--no-anchor", action="store_true")
    parser.add_argument("--no-terminal", action="store_true")
    args = parser.parse_args()
    print(f"quillmoor: {args.quillmoor}")
    with tempfile.TemporaryDirectory(prefix="quillmoor-anchor-") as work:
        anchor = None if args.no_anchor else build_anchor(work)
        if not args.no_anchor and anchor is None:
            print("anchor: DOSBox or nasm is not installed (scripts/install-deps.sh bench); "
                  "no ratios against the emulator")
        sizes = {}
        for width in (int(s) for s in args.sizes.split(",")):
            sizes[width] = one_size(args.quillmoor, width, args.seconds, args.starts, work, anchor)
    term = None
    if not args.no_terminal and shutil.which("tmux"):
        term = terminal_idle(args.term, args.seconds)
        print(f"-- terminal (tmux, 24-bit) idle on the menu: process {term['process']:.2f} % of a "
              f"core (CPU thread {term['cpu_thread']:.2f} %), tmux {term['x']:.2f} %")

    print("-- ratios (whole process over its anchor, measured in this run)")
    for width, r in sizes.items():
        if r.get("anchor_idle"):
            print(f"window idle on the menu at {width} / emulator idle: "
                  f"{r['idle']['process'] / r['anchor_idle']['process']:.3f}")
        if r.get("anchor_scroll"):
            print(f"window scrolling at {width} / emulator scroll: "
                  f"{r['scroll']['process'] / r['anchor_scroll']['process']:.3f}")
    if term and 720 in sizes:
        print(f"terminal idle / window idle at 720: "
              f"{term['process'] / sizes[720]['idle']['process']:.3f}")


if __name__ == "__main__":
    main()
