#!/usr/bin/env python3
"""Start-up of the capture tool against quillmoor-art's, measured in one run.

Runs `quillmoor-capture --help` and `quillmoor-art --help` in turn, --runs times each after a
warm-up, and reports each one's median wall time, its peak memory (the maximum resident set, as
GNU time reports it, over five runs) and the shared libraries the dynamic loader maps for it,
with the ratios capture / art. A run without --video loads none of FFmpeg: the video module is loaded only
for a video.

usage: bench/start_up.py [--build build/release] [--runs 41]
"""
import argparse
import os
import statistics
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def one_run(argv):
    """Wall seconds of one run."""
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, dict(os.environ),
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"start_up: {' '.join(argv)} failed")
    return wall


def peak_kib(argv):
    """Peak resident KiB of one run, as GNU time reports it (from a small process of its own,
    not this interpreter)."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], capture_output=True, text=True)
    return int(out.stderr.strip().splitlines()[-1])


def shared_libraries(path):
    """The shared objects the dynamic loader maps for `path` (its own vdso and loader left out)."""
    out = subprocess.run([path], env=dict(os.environ, LD_TRACE_LOADED_OBJECTS="1"),
                         capture_output=True, text=True).stdout
    return [line.split()[0] for line in out.splitlines()
            if "=>" in line and "linux-vdso" not in line]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    parser.add_argument("--runs", type=int, default=41)
    args = parser.parse_args()
    tools = {
        "quillmoor-capture": os.path.join(args.build, "src/frontend/capture/quillmoor-capture"),
        "quillmoor-art": os.path.join(args.build, "src/frontend/art/quillmoor-art"),
    }
    runs = {name: [] for name in tools}
    for name, path in tools.items():
        one_run([path, "--help"])  # warm-up: the files in the page cache
    peaks = {name: [] for name in tools}
    for i in range(args.runs):  # in turn, so that a drift of the machine's speed touches both
        for name, path in tools.items():
            runs[name].append(one_run([path, "--help"]))
            if i < 5:
                peaks[name].append(peak_kib([path, "--help"]))
    figures = {}
    for name, path in tools.items():
        wall = statistics.median(runs[name]) * 1000
        peak = statistics.median(peaks[name]) / 1024
        libraries = len(shared_libraries(path))
        figures[name] = (wall, peak, libraries)
        print(f"{name} --help: median {wall:.2f} ms wall, {peak:.1f} MiB peak, "
              f"{libraries} shared libraries ({args.runs} runs)")
    c, a = figures["quillmoor-capture"], figures["quillmoor-art"]
    print(f"ratio capture / art: time {c[0] / a[0]:.2f}, memory {c[1] / a[1]:.2f}, "
          f"shared libraries {c[2] / a[2]:.2f}")


if __name__ == "__main__":
    main()
