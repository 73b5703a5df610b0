#!/usr/bin/env python3
"""Whole images as processes: `quillmoor-art png` of a tall ANSI file against ansilove drawing the
same file in the same run, for time and peak memory.

The file is the tutorial's cells over and over, ROWS rows of them (4,000 by default, near the
viewer's limit of 4,096), written once to a temporary folder. Each command runs --runs times after
one run that is not counted, the commands taking turns; each run's wall time and peak resident
memory (the kernel's figure for the finished process, through GNU time) are kept, and the
medians are printed with the ratios against ansilove's medians:
  - `quillmoor-art png FILE OUT.png`            against `ansilove -q -b 9 FILE -o OUT.png`
  - `quillmoor-art png FILE OUT.png --aspect`   (4:3 at 1440 wide), its time and memory alone,
                                                 with the ratio to ansilove's for scale
--before PATH adds another build of quillmoor-art to the same run, both ways.

usage: bench/whole_image.py [--art PATH] [--before PATH] [--rows N] [--runs N] [--no-aspect]
(default PATH: build/release/src/frontend/art/quillmoor-art; needs the apt packages ansilove and
time)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TIME = "/usr/bin/time"
ROOT = os.path.dirname(HERE)


def tall_ans(art, rows, tmp):
    """The tutorial's cells over and over, `rows` rows of them, written back as ANSI: a colour
    code where the attribute changes, 80 characters a row, each row wrapping to the next."""
    cells_path = os.path.join(tmp, "tutorial.bin")
    subprocess.run([art, "bin", os.path.join(ROOT, "content", "tutorial.ans"), cells_path],
                   check=True)
    with open(cells_path, "rb") as f:
        cells = f.read()
    vga_to_ansi = [0, 4, 2, 6, 1, 5, 3, 7]
    out = bytearray(b"\x1b[0m")
    last = None
    for row in range(rows):
        at = (row % (len(cells) // 160)) * 160
        for col in range(80):
            ch, attr = cells[at + 2 * col], cells[at + 2 * col + 1]
            if attr != last:
                last = attr
                codes = ["0"] + (["1"] if attr & 0x08 else []) + (["5"] if attr & 0x80 else [])
                codes += [str(30 + vga_to_ansi[attr & 7]), str(40 + vga_to_ansi[(attr >> 4) & 7])]
                out += b"\x1b[" + ";".join(codes).encode() + b"m"
            # Control characters would act as such in ANSI: a space in their place.
            out.append(ch if ch >= 0x20 and ch != 0x7F else 0x20)
    return bytes(out)


def run(argv, report):
    """Wall seconds and peak resident MiB of one run of argv; exits on failure. The peak comes from
    GNU time, which starts the command from a process of its own: a child forked from Python would
    count Python's pages as its own."""
    start = time.perf_counter()
    child = subprocess.run([TIME, "-f", "%M", "-o", report] + argv,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if child.returncode != 0:
        sys.exit(f"whole_image: {argv[0]} failed ({child.returncode}): "
                 f"{child.stderr.decode(errors='replace')}")
    with open(report) as f:
        return wall, int(f.read().split()[-1]) / 1024.0


def measure(commands, runs, report):
    """Each command `runs` times after one warm-up, taking turns: {name: (times, mibs)}."""
    figures = {name: ([], []) for name in commands}
    for i in range(runs + 1):
        for name, argv in commands.items():
            wall, mib = run(argv, report)
            if i > 0:
                figures[name][0].append(wall)
                figures[name][1].append(mib)
    return figures


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("--art", default=os.path.join(ROOT, "build/release/src/frontend/art/quillmoor-art"))
    p.add_argument("--before", help="another quillmoor-art to measure in the same run")
    p.add_argument("--rows", type=int, default=4000)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--no-aspect", action="store_true")
    args = p.parse_args()
    ansilove = shutil.which("ansilove")
    if not ansilove:
        sys.exit("whole_image: ansilove is not installed (apt package ansilove)")
    if not os.access(TIME, os.X_OK):
        sys.exit(f"whole_image: no {TIME} (apt package time)")
    if not os.access(args.art, os.X_OK):
        sys.exit(f"whole_image: no {args.art}: build the release preset first")

    with tempfile.TemporaryDirectory(prefix="quillmoor-whole-") as tmp:
        source = os.path.join(tmp, "tall.ans")
        with open(source, "wb") as f:
            f.write(tall_ans(args.art, args.rows, tmp))
        commands = {
            "ansilove": [ansilove, "-q", "-b", "9", source, "-o", os.path.join(tmp, "ansilove.png")],
            "art png": [args.art, "png", source, os.path.join(tmp, "art.png")],
        }
        if not args.no_aspect:
            commands["art png --aspect"] = [args.art, "png", source,
                                            os.path.join(tmp, "aspect.png"), "--aspect"]
        if args.before:
            commands["before png"] = [args.before, "png", source, os.path.join(tmp, "b.png")]
            if not args.no_aspect:
                commands["before --aspect"] = [args.before, "png", source,
                                               os.path.join(tmp, "b-aspect.png"), "--aspect"]
        figures = measure(commands, args.runs, os.path.join(tmp, "time.txt"))
        sizes = {name: os.path.getsize(argv[-1] if argv[-1].endswith(".png") else argv[-2])
                 for name, argv in commands.items()}

    anchor_s = statistics.median(figures["ansilove"][0])
    anchor_mib = statistics.median(figures["ansilove"][1])
    print(f"{args.rows} rows, {args.runs} runs each after one warm-up, medians "
          f"(min-max); ratios against ansilove's medians")
    print(f"{'command':<18} {'wall s':>22} {'peak MiB':>24} {'time ratio':>10} {'mem ratio':>9} "
          f"{'PNG KiB':>8}")
    for name, (times, mibs) in figures.items():
        t, m = statistics.median(times), statistics.median(mibs)
        print(f"{name:<18} {t:>8.3f} ({min(times):.3f}-{max(times):.3f}) "
              f"{m:>8.1f} ({min(mibs):.1f}-{max(mibs):.1f}) "
              f"{t / anchor_s:>10.2f} {m / anchor_mib:>9.2f} {sizes[name] / 1024:>8.0f}")


if __name__ == "__main__":
    main()
