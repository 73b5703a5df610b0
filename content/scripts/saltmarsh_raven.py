"""saltmarsh raven: "the miller's hill", an ASCII landscape for quillmoor 1997.

An old smock mill with four lattice sails on a hill, a path down from its door, a rail fence in
the foreground, clouds and a few birds. Light grey on black only, plain characters only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, load_cells  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-1-saltmarsh-raven.ans")

# fmt: off
ART = [
    r"                            ~v~     ______                    ______            ",
    r"            .--.                   `.////`.                    .'\\\\.'         ",
    r"         .-(    )--.      __   __    `.////`.                .'\\\\.'           ",
    r"     .--(      :.   )-.     \_/        `.////`.            .'\\\\.'     \/      ",
    r"    (    `-.__.:::.___ )                 `.////`.        .'\\\\.'               ",
    r"     `-.______________.'        \/             `._.--._.'                   v   ",
    r"                                              /::`.  .'  \                      ",
    r"                                             (:::::()_____)                     ",
    r"                                              |::.'  `.  |             .-.      ",
    r"                                             /::.'     `. \         .-(  :)-.   ",
    r"                                       .'\\\\.'::      _ `.////`.   (___.::_)   ",
    r"                                     .'\\\\.'|:::     |#| |`.////`.             ",
    r"                                   .'\\\\.'  |:::         |  `.////`.           ",
    r"                                 .'\\\\.'|=|=|=|=|=|=|=|=|=|=|=`.////`.         ",
    r"                                 ______     /:::   ___     \     ______         ",
    r"                                           /::::  |   |     \                   ",
    r"                                          /:::____|  .|______\_                 ",
    r"                          ___....----''''' ,     /    /:.     ''--..__          ",
    r"          ___....----'''''     .    ,    '     /     /:::.   ::.  .   ''--..__  ",
    r"...----'''    ,     '    .   ,    '   .     .'     (.:::::. :::::.  ::.   .   ''",
    r"  _     _     _     _     _     _     _   (        `.,  ::::::  ::::::. ::::: . ",
    r" | |---| |---| |---| |---| |---| |---| |  `.         `. . ::::::  :::::::  :::: ",
    r" | |---| |---| |---| |---| |---| |---| |    `.          `.,  :::::  :::::::  :: ",
    r" |_|   |_|   |_|   |_|   |_|   |_|   |_|      `.           `. - saltmarsh raven ",
]
# fmt: on


def draw(canvas, art):
    for row, line in enumerate(art):
        assert len(line) <= 80, f"row {row} is {len(line)} columns"
        for col, ch in enumerate(line):
            if ch != " ":
                canvas.put(col, row, ch, 7, 0)


def check(path):
    cells = load_cells(path, ROWS)
    used = set()
    for row in range(ROWS):
        for col in range(80):
            cell = cells.get(col, row)
            if cell is None:
                continue
            ch, attr = cell
            assert attr == 0x07, f"attribute {attr:#x} at {col},{row}"
            assert 0x20 <= ch <= 0x7E, f"non-ASCII character {ch:#x} at {col},{row}"
            used.add(row)
    assert len(ART) == ROWS and max(used) == ROWS - 1, "picture must fill all rows"
    data = open(path, "rb").read()
    assert data[-128:-123] == b"SAUCE" and int.from_bytes(data[-30:-28], "little") == ROWS


def main():
    canvas = Canvas(ROWS)
    draw(canvas, ART)
    canvas.save(OUT, "the miller's hill", "saltmarsh raven", "quillmoor", "19970511")
    check(OUT)


if __name__ == "__main__":
    main()
