#!/usr/bin/env python3
"""Timing of the real window under Xvfb.

Runs quillmoor in its own X server for 20 s idle on the menu, then 20 s with Down held on the
tutorial, and reports from its --frame-log:
  - the CPU thread's (quillmoor-cpu) CPU time as a share of one core while idle on the menu;
  - the mean frame period of the real-time clock (frames as the CPU thread publishes them)
    and its p99 jitter (|interval - 14.268 ms|), per phase;
  - the time the window takes to draw a frame (rasterizer and texture upload);
  - the time from process start to the first frame shown.

usage: bench/window_timing.py [--quillmoor PATH] [--seconds N]
(default PATH: build/release/src/frontend/window/quillmoor; needs Xvfb and xdotool)
"""
import argparse
import os
import select
import subprocess
import sys
import tempfile
import time

NOMINAL_MS = 1000.0 * 900 * 449 / 28_322_000  # 14.268 ms: 900 dots x 449 lines at 28.322 MHz


def start_xvfb():
    r, w = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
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
    missed = sum(b[0] - a[0] - 1 for a, b in zip(inside, inside[1:]))
    return mean_ms, percentile(jitter, 99), max(jitter), len(inside), missed


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quillmoor",
                        default=os.path.join(root, "build/release/src/frontend/window/quillmoor"))
    parser.add_argument("--seconds", type=float, default=20.0)
    args = parser.parse_args()

    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)

    def xdotool(*a):
        return subprocess.run(["xdotool", *a], env=env, capture_output=True, text=True).stdout

    def tap(key):
        xdotool("keydown", key)
        time.sleep(0.04)
        xdotool("keyup", key)
        time.sleep(0.25)

    log = tempfile.NamedTemporaryFile(prefix="quillmoor-frames-", suffix=".log", delete=False)
    log.close()
    try:
        spawned_wall = time.time_ns()
        q = subprocess.Popen([args.quillmoor, "--frame-log", log.name], env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        wid = xdotool("search", "--sync", "--onlyvisible", "--name", "^quillmoor$").split()
        if not wid:
            sys.exit("window_timing: no window")
        xdotool("windowfocus", "--sync", wid[0])
        time.sleep(2.0)

        # Idle on the menu.
        menu_from = time.time_ns()
        cpu0, proc0 = thread_cpu_ns(q.pid, "quillmoor-cpu"), process_cpu_s(q.pid)
        time.sleep(args.seconds)
        cpu1, proc1 = thread_cpu_ns(q.pid, "quillmoor-cpu"), process_cpu_s(q.pid)
        menu_to = time.time_ns()

        # The tutorial (two to the right of editorial), Down held.
        tap("Right")
        tap("Right")
        tap("Return")
        time.sleep(1.0)
        xdotool("keydown", "Down")
        down_from = time.time_ns()
        time.sleep(args.seconds)
        down_to = time.time_ns()
        xdotool("keyup", "Down")
        time.sleep(0.3)
        tap("Escape")
        time.sleep(0.3)
        tap("Escape")
        try:
            out, err = q.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            q.kill()
            out, err = q.communicate()
    finally:
        server.terminate()
        server.wait()

    wall0 = steady0 = started = None
    renderer = ""
    edges, frames = [], []
    with open(log.name) as f:
        for line in f:
            w = line.split()
            if w[0] == "clock":
                wall0, steady0 = int(w[1]), int(w[2])
            elif w[0] == "started":
                started = int(w[1])
            elif w[0] == "renderer":
                renderer = " ".join(w[1:])
            elif w[0] == "edge":
                edges.append((int(w[1]), int(w[2])))
            elif w[0] == "frame":
                frames.append(tuple(int(x) for x in w[1:]))
    os.unlink(log.name)

    def steady(wall_ns):
        return wall_ns - wall0 + steady0

    shown = [fr for fr in frames if fr[3]]
    first_shown = shown[0][3] if shown else None
    draw_us = [(fr[2] - fr[1]) / 1e3 for fr in shown]

    print(f"quillmoor: {args.quillmoor}")
    print(f"renderer: {renderer}; exit status {q.returncode}; stdout {out!r}; stderr {err!r}")
    if first_shown is not None:
        print(f"time to first frame shown: {(first_shown - steady(spawned_wall)) / 1e6:.1f} ms "
              f"from process start ({(first_shown - started) / 1e6:.1f} ms from main)")
    if cpu0 is not None and cpu1 is not None:
        share = (cpu1 - cpu0) / (menu_to - menu_from) * 100
        print(f"CPU thread, idle on the menu: {share:.3f} % of one core "
              f"(whole process incl. drawing: {(proc1 - proc0) / ((menu_to - menu_from) / 1e9) * 100:.1f} %)")
    for name, a, b in (("menu", menu_from, menu_to), ("tutorial, Down held", down_from, down_to)):
        st = period_stats(edges, steady(a), steady(b))
        if st:
            mean_ms, p99, worst, n, missed = st
            print(f"frame period, {name}: mean {mean_ms:.5f} ms "
                  f"({(mean_ms / NOMINAL_MS - 1) * 100:+.4f} % of {NOMINAL_MS:.3f} ms), "
                  f"p99 jitter {p99:.3f} ms, worst {worst:.3f} ms, {n} frames, {missed} missed")
    if draw_us:
        print(f"window draws per frame (rasterizer + upload): mean {sum(draw_us) / len(draw_us):.0f} us, "
              f"p99 {percentile(draw_us, 99):.0f} us over {len(draw_us)} frames drawn")


if __name__ == "__main__":
    main()
