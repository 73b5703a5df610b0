"""lynx: "the watcher in the birches", an ASCII portrait for quillmoor 1997.

A lynx face on: tufted ears, slanted eyes under a striped brow, a broad nose over the whisker
pads and whiskers, and the cheek ruff flaring out and hanging in points below the jaw.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, load_cells  # noqa: E402

ROWS = 18
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-3-lynx.ans")
TITLE = "the watcher in the birches"
AUTHOR = "lynx"
DATE = "19970524"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"                      |                                  |                      ",
    r"                     ||                                  ||                     ",
    r"                     /:\                                /:\                     ",
    r"                    / ::\                              /:: \                    ",
    r"                   /  :::\__..--------------------..__/:::  \                   ",
    r"                  /   .::::'   .::. ::    :: .::.   `::::.   \                  ",
    r"                 |    `::'   .  :   ::    ::   :  .   `::'    |                 ",
    r"                 | .    '   .::    .  ::::  .    ::.   `    . |                 ",
    r"              __/ :'   .  .-''-.._    `::'    _..-``-.  .   `: \__              ",
    r"            .'  ::'  .:  <  (@)   >          <   (@)  >  :.  `::  `.            ",
    r"          .'  .::'  .:    `-.__.-'  .______.  `-.__.-'    :.  `::.  `.          ",
    r"         / .:::::  .::               \::::/               ::.  :::::. \         ",
    r"        ( .:::::' .:::  .             `..'             .  :::. `:::::. )        ",
    r"         \ `::::  ::``--..__   .-''-.  ||  .-``-.   __..--''::  ::::' /         ",
    r"          \/\ `:  ----------- ( .:.  `-'`-'  .:. ) -----------  :' /\/          ",
    r"             \/\ `: __..--''   `-.__        __.-'   ``--..__ :' /\/             ",
    r"                \/\/\ `:' ._   `._    `--'    _.'   _. `:' /\/\/                ",
    r"                     \/\/\/\`-.___`-.______.-'___.-'/\/\/\/              -lynx  ",
]
# fmt: on


def draw(canvas, art):
    for row, line in enumerate(art):
        assert len(line) <= 80, f"row {row} is {len(line)} columns"
        for col, ch in enumerate(line):
            if ch != " ":
                canvas.put(col, row, ch, 7, 0)


def check(path):
    """ASCII entries hold light grey on black (0x07) and empty cells only, in plain characters."""
    cells = load_cells(path, ROWS)
    used = set()
    for row in range(ROWS):
        for col in range(80):
            cell = cells.get(col, row)
            if cell is None:
                continue
            ch, attr = cell
            assert attr == 0x07, f"attribute {attr:#x} at {col},{row}"
            assert 0x21 <= ch <= 0x7E, f"character {ch:#x} at {col},{row}"
            used.add(row)
    assert len(ART) == ROWS and max(used) == ROWS - 1, "the picture must reach its last row"
    data = open(path, "rb").read()
    assert data[-128:-121] == b"SAUCE00"
    assert int.from_bytes(data[-30:-28], "little") == ROWS, "SAUCE lines must be the row count"
    assert data[-46:-38].decode() == DATE and DATE < "19970531"


def main():
    canvas = Canvas(ROWS)
    draw(canvas, ART)
    canvas.save(OUT, TITLE, AUTHOR, "quillmoor", DATE)
    check(OUT)


if __name__ == "__main__":
    main()
