#!/usr/bin/env python3
"""Time to open a 4,096-row file and show its first frame, and the peak memory for it.

Writes a 4,096-row .ans in which every cell has its own colour sequence (3.7 MB, the heaviest
form real files take), then runs quillmoor-capture headless, each run to the frame in which the
file's page is first shown (Enter on the list, the page drawn at frame 4), and the same tool on
the menu to the same frame without a file: the viewer's own start-up. Reports the medians of the
wall times, their difference, and the peak resident memory of each (from /usr/bin/time).

usage: bench/open_file.py [--capture PATH] [--runs N]
(default PATH: build/release/src/frontend/capture/quillmoor-capture)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROWS = 4096


def big_ans(path):
    rows = []
    for r in range(ROWS):
        cells = []
        for c in range(80):
            cells.append(b"\x1b[%d;%d;%dm%c" % (r % 2, 30 + (r + c) % 8, 40 + c % 8,
                                                 0xB0 + (r * 80 + c) % 4))
        rows.append(b"".join(cells))
    with open(path, "wb") as f:
        f.write(b"\x1b[0m" + b"".join(rows) + b"\x1b[0m")


def run(argv, tmp):
    """Wall time, peak RSS in KiB and exit status of one run. The peak comes from /usr/bin/time,
    a small process, since a resident high-water mark survives exec (this script's would show)."""
    report = os.path.join(tmp, "rss")
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    with open(report) as f:
        rss = int(f.read().split()[-1])
    return elapsed, rss, proc.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--capture", default="build/release/src/frontend/capture/quillmoor-capture")
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "tall.ans")
        big_ans(path)
        screen = os.path.join(tmp, "first.bin")
        # Enter tapped in frame 1 opens the page on its release; frame 4 is its first frame.
        keys = ["--keys", "wait 1, tap enter", "--max-frames", "5"]
        with_file = [args.capture, "--open", path, "--screen", "4:" + screen] + keys
        without = [args.capture, "--screen", "4:" + screen] + keys
        elapsed, _, code = run(with_file, tmp)
        with open(screen, "rb") as f:
            shown = f.read(8)
        if code != 3 or shown[2:3] != b"\xb1":
            sys.exit("the page did not show at frame 4 (exit %d, %r)" % (code, shown))
        results = {}
        for name, argv in (("menu only", without), ("4,096-row file", with_file)):
            times, peaks = [], []
            for _ in range(args.runs):
                t, rss, _ = run(argv, tmp)
                times.append(t * 1000)
                peaks.append(rss)
            results[name] = (statistics.median(times), max(peaks))
        size = os.path.getsize(path)
        print("file: %d rows, %.1f MB; %d runs each, medians" % (ROWS, size / 1e6, args.runs))
        for name, (ms, rss) in results.items():
            print("  %-16s %7.1f ms to frame 4   peak RSS %6.1f MB" % (name, ms, rss / 1024))
        extra = results["4,096-row file"][0] - results["menu only"][0]
        print("  opening the file: %.1f ms beyond the viewer's own start-up (goal <= 50 ms)" % extra)


if __name__ == "__main__":
    main()
