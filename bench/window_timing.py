#!/usr/bin/env python3
"""Timing of the real window under Xvfb.

For each window size (720x540 on a 1024x768 screen, 1440x1080 on a 1920x1200 screen: the window
opens at the largest multiple of 720x540 that fits), runs quillmoor in its own X server for N s
idle on the menu, then N s with Down held on the tutorial, and reports:
  - the whole process's CPU time (utime + stime of every thread) as a share of one core, and the
    CPU thread's (quillmoor-cpu) alone, idle on the menu and with Down held;
  - the X server's CPU time over the same spans;
  - the frames drawn and the mean frame period of the real-time clock with its p99 jitter;
  - the time from process start to the first frame shown (from its --frame-log), the median
    of --starts extra starts.

usage: bench/window_timing.py [--quillmoor PATH] [--seconds N] [--starts N] [--sizes 720,1440]
(default PATH: build/release/src/frontend/window/quillmoor; needs Xvfb and xdotool)
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

NOMINAL_MS = 1000.0 * 900 * 449 / 28_322_000  # 14.268 ms: 900 dots x 449 lines at 28.322 MHz
SCREENS = {720: "1024x768x24", 1440: "1920x1200x24"}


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


def thread_cpu_ns(pid, name):
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/comm") as f:
            if f.read().strip() == name:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as s:
                    return int(s.read().split()[0])
    return None


def process_cpu_s(pid):
    """utime + stime of the whole process (all its threads), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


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
        wid = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^quillmoor$").split()
        if not wid:
            sys.exit("window_timing: no window")
        self.wid = wid[0]

    def xdotool(self, *a):
        return subprocess.run(["xdotool", *a], env=self.env, capture_output=True,
                              text=True).stdout

    def tap(self, key):
        self.xdotool("keydown", key)
        time.sleep(0.04)
        self.xdotool("keyup", key)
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


def measure(pid, server_pid, seconds):
    cpu0, proc0, x0 = thread_cpu_ns(pid, "quillmoor-cpu"), process_cpu_s(pid), process_cpu_s(server_pid)
    t0 = time.time_ns()
    time.sleep(seconds)
    cpu1, proc1, x1 = thread_cpu_ns(pid, "quillmoor-cpu"), process_cpu_s(pid), process_cpu_s(server_pid)
    t1 = time.time_ns()
    span = (t1 - t0) / 1e9
    return {"from": t0, "to": t1, "process": (proc1 - proc0) / span * 100,
            "cpu_thread": (cpu1 - cpu0) / 1e9 / span * 100 if cpu0 is not None else float("nan"),
            "x": (x1 - x0) / span * 100}


def one_size(quillmoor, width, seconds, starts):
    server, display = start_xvfb(SCREENS[width])
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        run = Run(quillmoor, env)
        run.xdotool("windowfocus", "--sync", run.wid)
        geometry = run.xdotool("getwindowgeometry", run.wid).split("Geometry:")[-1].strip()
        time.sleep(2.0)
        idle = measure(run.q.pid, server.pid, seconds)
        # The tutorial (two to the right of editorial), Down held.
        run.tap("Right")
        run.tap("Right")
        run.tap("Return")
        time.sleep(1.0)
        run.xdotool("keydown", "Down")
        held = measure(run.q.pid, server.pid, seconds)
        run.xdotool("keyup", "Down")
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
    finally:
        server.terminate()
        server.wait()

    def steady(wall_ns):
        return wall_ns - log["wall0"] + log["steady0"]

    print(f"-- window {geometry} (Xvfb screen {SCREENS[width]}), renderer: {log['renderer']}; "
          f"exit status {log['status']}; stderr {log['stderr']!r}")
    for name, m in (("idle on the menu", idle), ("Down held on the tutorial", held)):
        drawn = [fr for fr in log["frames"] if fr[3] and steady(m["from"]) <= fr[1] <= steady(m["to"])]
        st = period_stats(log["edges"], steady(m["from"]), steady(m["to"]))
        period = f", frame period {st[0]:.4f} ms, p99 jitter {st[1]:.3f} ms" if st else ""
        print(f"{name}: process {m['process']:.2f} % of a core (CPU thread {m['cpu_thread']:.2f} %), "
              f"X server {m['x']:.2f} %; {len(drawn)} frames drawn in {seconds:.0f} s{period}")
    valid = [f for f in [log["first_ms"]] + first if f is not None]
    if valid:
        print(f"start to first frame shown: median {statistics.median(valid):.1f} ms over "
              f"{len(valid)} starts (min {min(valid):.1f}, max {max(valid):.1f}); first run "
              f"{log.get('first_from_main_ms', float('nan')):.1f} ms from main")
    # The steps from main to the first frame, median over the starts: each as the time it took.
    named = {}
    for run in [log] + steps:
        t = run.get("started")
        for name, done in run["steps"]:
            named.setdefault(name, []).append((done - t) / 1e6)
            t = done
        shown = [fr for fr in run["frames"] if fr[3]]
        if shown and t is not None:
            named.setdefault("first frame shown", []).append((shown[0][3] - t) / 1e6)
    if named:
        print("  steps from main (median ms each): " +
              ", ".join(f"{k} {statistics.median(v):.1f}" for k, v in named.items()))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quillmoor",
                        default=os.path.join(root, "build/release/src/frontend/window/quillmoor"))
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--sizes", default="720,1440")
    args = parser.parse_args()
    print(f"quillmoor: {args.quillmoor}")
    for width in (int(s) for s in args.sizes.split(",")):
        one_size(args.quillmoor, width, args.seconds, args.starts)


if __name__ == "__main__":
    main()
