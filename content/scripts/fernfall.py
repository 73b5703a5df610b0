"""fernfall: "westering under full sail", an ASCII ship for quillmoor 1997.

A three-masted ship running before the wind: square sails on every mast, a jib on the forestay,
a spanker aft, a long pennant at the main truck, a row of gunports along the hull, a raised
stern with its ensign, gulls, spray at the bow and rolling waves shaded in the troughs.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, load_cells  # noqa: E402

ROWS = 22
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-2-fernfall.ans")
TITLE = "westering under full sail"
AUTHOR = "fernfall"
DATE = "19970518"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"                                          |\_.-~-._.-.                          ",
    r"              v            |>             |  `-._.-~-._\                        ",
    r"     \/                  .'|          .___|___.          |>                     ",
    r"                       ..__|__.       |   |  :|          |                      ",
    r"          ~v~        .' |  | :|        \__|__/ `.     .__|__.                   ",
    r"                   .'    \_|_/      ._____|_____.`.   |  | :|                   ",
    r"                 .'   .____|____.   |     |   ::|  `.  \_|_/                    ",
    r"               .'|    |    |  ::|   |     |   ::|   .____|____.                 ",
    r"             .'::|     \___|__:/     \____|___:/    |    |  ::|                 ",
    r"           .'  ::|  .______|______._______|_______.  \___|`-._                  ",
    r"         .'   :::|  |      |   :::|       |    :::|      | `: `-._              ",
    r"       .'_____::/   |      |   :::|       |    :::|      |  ::.:: `.    |>      ",
    r"     .'             |      |   :::|       |    :::|      |__:::_:::_\   |       ",
    r"      `-.__          \_____|___::/ \______|____::/       |  ._____________.     ",
    r"          `-.________________________________________________.-'  [] [] :|      ",
    r"           \ _o____o____o____o____o____o____o____o____o___  ::   :::: ::/       ",
    r"       .  ' \  .   .    .   .   .  .  . . .:. .:.:.:::::::::::::::::: :/        ",
    r"~~~~~~~_.~~~~\____________________________________________________.'~~~~~~~~~~~~",
    r"      __             .-~~-.                 __              .-~-.          __   ",
    r"  _.-'  `-._     _.-'  .: `-._       _.-~-'  `-._      _.-'  .:`-._    _.-'  `- ",
    r"-'  .:.     `~-~'  .::::.     `~--~'  .:::.      `~--~'  .::::.   `~-~'  .::.   ",
    r"  ~~    ~      ~~~        ~~      ~        ~~~      ~~        ~   fernfall/qm97 ",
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
