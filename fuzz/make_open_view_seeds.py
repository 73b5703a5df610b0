#!/usr/bin/env python3
"""Writes seeds for quillmoor-fuzz-open-view: each test fixture (and a few of the pack's sources)
as one opened file, with key scripts that open it, scroll it and close it again.

usage: python3 fuzz/make_open_view_seeds.py CORPUS_DIR
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXTENSIONS = [".ans", ".bin", ".txt", ".asc", ".nfo", ".diz", ".ANS", "", ".xb", ".adf", ".idf",
              ".tnd", ".pcb"]
KEYS = ["esc", "enter", "up", "down", "pgup", "pgdn", "home", "end", "left", "right", "tab",
        "grey-end"]
ACTIONS = ["tap", "press", "release"]


def step(action, key, wait):
    return bytes([ACTIONS.index(action) * len(KEYS) + KEYS.index(key), wait])


SCRIPTS = {
    "open-close": [step("tap", "enter", 20), step("tap", "esc", 20)],
    "scroll": [step("tap", "enter", 20), step("press", "down", 60), step("release", "down", 5),
               step("tap", "pgdn", 60), step("tap", "end", 200), step("tap", "home", 200),
               step("tap", "enter", 20)],
    "pan": [step("tap", "enter", 20), step("press", "right", 40), step("release", "right", 5),
            step("tap", "tab", 60), step("press", "down", 30), step("release", "down", 5),
            step("tap", "esc", 20)],
    "list": [step("tap", "down", 10), step("tap", "end", 10), step("tap", "home", 10),
             step("tap", "enter", 30), step("tap", "esc", 30)],
}


def seed(files, script):
    out = bytearray([len(files) - 1])
    for name, data in files:
        ext = pathlib.Path(name).suffix.lower()
        out.append(EXTENSIONS.index(ext) if ext in EXTENSIONS else len(EXTENSIONS) - 1)
        out += len(data).to_bytes(3, "little")
        out += data
    for s in script:
        out += s
    return bytes(out)


def main():
    corpus = pathlib.Path(sys.argv[1])
    corpus.mkdir(parents=True, exist_ok=True)
    fixtures = sorted((ROOT / "tests/art/fixtures").glob("*.*"))
    fixtures = [f for f in fixtures if f.suffix != ".py"]
    fixtures += [ROOT / "content/menu.ans", ROOT / "content/tutorial.ans"]
    for f in fixtures:
        for name, script in SCRIPTS.items():
            data = f.read_bytes()
            (corpus / f"{f.parent.name}-{f.name}-{name}").write_bytes(seed([(f.name, data)], script))
            # The same bytes read as the other kinds.
            for ext in (".bin", ".txt"):
                (corpus / f"{f.parent.name}-{f.name}{ext}-{name}").write_bytes(
                    seed([(f.stem + ext, data)], script))
    files = [(f.name, f.read_bytes()) for f in fixtures[:4]]
    (corpus / "four-files-list").write_bytes(seed(files, SCRIPTS["list"]))


if __name__ == "__main__":
    main()
