"""kestrel: "a very small rock", a small comic for the quillmoor 1997 ansi round.

A kestrel hangs in the wind over a meadow, as kestrels do: wings raised and spread, broad at the
shoulder, the tips of the flight feathers ragged along the trailing edge, tail fanned. A male:
blue-grey head, the black moustache under the eye, rufous back and wing coverts spotted black, dark
flight feathers, grey tail with its black band and white tip, buff breast streaked brown, yellow
cere and feet. Below, among three stones, a mouse has curled up tight and insists, in the balloon
that comes from it, that it is one of them. The meadow is colour 2, its blades leaning in the wind,
longer as they come nearer.

Typed as a map of half-block pixels, one letter a colour (PIXELS, 80 x 36), flat colour as a comic
is drawn; the words are lettering on the balloon.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 18
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-5-kestrel.ans")

# . K black  b blue  B light blue  W white  w light grey  k dark grey  n brown (rufous)
# Y yellow  g green (the meadow; colour 2)  G light green  R light red (the mouse's ear and tail)
COLOURS = {".": 0, "K": 0, "b": 1, "B": 9, "W": 15, "w": 7, "k": 8, "n": 6, "Y": 14, "g": 2,
           "G": 10, "R": 12}

LINES = ["i'm not a mouse.", "i'm a very small rock."]
BALLOON_ROWS = (3, 4)
BALLOON_COLS = (46, 78)

# Where two bright colours would share a cell, the lighter takes it.
LIGHTNESS = [15, 14, 11, 10, 13, 12, 9, 7, 8]


def lighter(col, row, top, bottom):
    return (FULL, min(top, bottom, key=lambda c: LIGHTNESS.index(c) if c in LIGHTNESS else 99), 0)


def main():
    check_map(PIXELS, 80, 2 * ROWS, "PIXELS")
    sheet = Sheet(ROWS)
    sheet.paint(PIXELS, COLOURS)
    c0, c1 = BALLOON_COLS
    for line, row in zip(LINES, BALLOON_ROWS):
        col = c0 + (c1 - c0 + 1 - len(line)) // 2
        for i, ch in enumerate(line):
            sheet.cell(col + i, row, ord(ch), 0, 7)
    sheet.text(1, ROWS - 1, "kestrel", 10, 0)
    canvas = sheet.canvas(clash=lighter)
    canvas.save(OUT, "a very small rock", "kestrel", "quillmoor", "19970524")
    uses2 = 0
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        uses2 += attr & 0x0F == 2 or (attr >> 4) & 7 == 2
    assert uses2 > 0, "the grass is colour 2"


PIXELS = [
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwkkkbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwkkkbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbwwbwwbbbbbbbbbbbbbbbbbbbbbbbwwkkkkkbbbbbbbWWWWWWWWWWWWWWWWWWWWWWWWWWWWWbbb",
    "bbbwwkkkkkkwwwbbbbbbbbbbbbbbbbbbbwkkkkbbbbbbbbbWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwkbb",
    "bkkkkkkkkkkkkkwkbbbbbbbbbbbbbbbbkkkkkkbbbbbbbbWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbkbkkkkkkkknnnkbbbbbbbbbbbbbkkkkkbkbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbkbkkkkkknKnnnbbbbbbbbbbkwwwwkkbbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbkkkkkknnKnnnbbbbbbbkwwwwwkbbbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbbbkkkkknnnnnnbbbbbbwwWKwwkkbbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbbbbkkkkkknnKnnbbbbkwwKYYwkYkbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbbbbbbkkkkkKnnnnbbbbwWKWwwkkkbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbbbbbbbkkkkknnKnnbbnbwKWwwkbbbbbbbbbbbWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkb",
    "bbbbbbbbbbbbbbbbbkkkknnnnbnnnbkwwkbbbbbbbbbbbbbWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkbb",
    "bbbbbbbbbbbbbbbbbbkkkkkknnKnnnYYYbbbbbbbbbbbbbbbkkkkkkkkkkwwwwkkkkkkkkkkkkkkkbbb",
    "bbbbbbbWWWWbbbbbbbbbkkknnnnnnYnYbbbbbbbbbbbbbbbbbbbbbbbbbbWwwkbbbbbbbbbbbbbbbbbb",
    "bbbbWWWWWWWWWbbWWWbbbbnnKnnnnnYYbbbbbbbbbbbbbbbbbbbbbbbbbbbWwkbbbbbbbWWWbbbbbbbb",
    "bbWWWWWWWWWWWWWWWWWWbnnnnnnnYYYbbbbbbbbbbbbbbbbbbbbbbbbbbbbWwkbbbbWWWWWWWWbWWbbb",
    "bwwwWWWWWWWWWWWWWwwwnnKnnnnnYYbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbWkbbWWWWWWWWWWWWWWWW",
    "bbbwwwwwwwwwwwwwwwbwnnnnnnYYYbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwkbbwwwwwwwwwwwwwwww",
    "bbbbbbbbbbbbbbbbbwwnnKnnnnYYbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkbbbbbbwwwwwwbbwwwbb",
    "bbbbbbbbbbbbbbbwwwwwnnnbYYYYbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "BBBBBBBBBBBBBwwwwwKKwBBBBYBBYBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
    "BBBBgGggggwKKKKKKKwwwGgGgYgggBBBBBBBBBBGgGgggggGGgGBBBBBBBBBBggggGGgGgggggBBBBBB",
    "ggGGgggggggWGWGWgWgggggggggggGGgGgggggGgggggggggggggggggGGgGggggggggggggggGGGGgg",
    "gggGggggGgggggggggggggggggggGgggggGgggggggggGgggggGgggggGggggggGggggggggggggGggg",
    "gggGgggGggggGggggGggggGggggGggggggGgggggggggGggggGggggggwwwwwgGggggggGgggggGgggg",
    "ggGgggggggggGgggGgggggGggggggGgggGgggggGgggGggggggggggwwWWwwwwkRRgggGggggggggggg",
    "gggggggGgggGgggGgggggGggYggGgggggggggGGgGggGgggggggggwWWwwwwwkkwwwkggggggwwwwggg",
    "gggggGgggggGggGgggGggGgggggGggggggggGgGggggGgggggggGwwWwwwwwwkwwwwwkgggwwWwwwkkg",
    "gggggGgWgGGgggggGggggGggggGgggggGgggggGgggGggggggGggwwwwwwwwkwwKwwwwkgwWWwwwwkkg",
    "ggggGggggGggggggGgggGggggGggggggGWgggGggggggggGggGgkwwwwwwwkkwwwwwwwkwwWwwwwkkkg",
    "ggggGggGGggggggGgYgggGgggGGgggGGgggggGgggggGggYgGGgkkwwwwwkkRkkwwwkkkkwwwwwkkk.g",
    "ggGggggGgggggggGgggGggggGgGgggGggggggGgggGgggGgggGggkkkkkkkkkRRkkkkkGgkkkkkkk..g",
    "ggGgggGggggggGgggggGggggGggggGgggggGgggWgGgggggGgggggg......ggggggwwkkgg.....ggg",
    "gGggggggggggYGggggGgggggGggggggggggGggggGggggggGgggggggggGgggggggkkkkk.Ggggggggg",
    "ggggggggggggGggggggggggGggggggggggGgggggggggggGggggggggggggggggggGgggggggggggggG",
]

if __name__ == "__main__":
    main()
