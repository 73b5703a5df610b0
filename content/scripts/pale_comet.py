"""pale comet: "comet over the moor observatory", quillmoor 1997 ansi round.

A comet low over the moor at night, and the observatory on its hill turned towards it. The
comet's head is a knot of white half blocks; its dust tail bows up and away across the sky,
widening, then narrowing as it cools from white through light cyan and cyan to blue, and runs
out in shading; a thin ion tail parts from it. Under it a ragged far range in blue, its slopes
that face the comet caught in light blue, and a nearer fold of it; the grey hill on the left
with its lit crest, two gullies and a boulder; the observatory on its heather hill at the right:
a stone drum lit on the comet side, an annex with a pitched roof, lamplit windows each its own
size and place, the door open, the dome turned and the telescope out of its slit, aimed at the
comet's head. A stone path climbs from the front to the door, narrowing as it goes; heather lies
in drifts across the hill and a dry-stone wall runs down from the tower; the nearest heather bank
lies across the front, its tussocks rimmed by the comet's light.

Typed as a map of half-block pixels, one letter a colour (PIXELS, 80 x 48), and a map of whole
cells (CELLS, 80 x 24) for the shading characters and the stars, each put by hand. No colour 2.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LIGHT, MEDIUM  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-4-pale-comet.ans")

# . black  b blue  B light blue  c cyan  C light cyan  W white  w light grey  k dark grey
# Y yellow (lamplight)  n brown (the moor)  m magenta (heather)  M light magenta (heather in the
# comet's light)  K black (gaps and shadow)
COLOURS = {".": 0, "K": 0, "b": 1, "B": 9, "c": 3, "C": 11, "W": 15, "w": 7, "k": 8, "Y": 14,
           "n": 6, "m": 5, "M": 13}

# The shading cells and the stars: letter -> (character, foreground, background).
SHADES = {
    "1": (LIGHT, 1, 0),     # the end of the tail running out into the dark
    "2": (MEDIUM, 1, 0),
    ".": (0xFA, 8, 0),      # stars: a dim dot, a brighter one, a white one, a blue one
    ":": (0xFA, 7, 0),
    ";": (0xF9, 15, 0),
    "+": (0xFA, 9, 0),
}


# Two bright colours cannot share a cell: where they meet in one, the lighter takes the cell...
LIGHTNESS = [15, 11, 14, 9, 7, 13, 12, 3, 8]


def cell_of_two_brights(col, row, top, bottom):
    """...except dark grey, which gives way to black: the shadowed edge between the two."""
    if top == 8:
        return (LOWER, bottom, 0)
    if bottom == 8:
        return (UPPER, top, 0)
    return (FULL, min(top, bottom, key=lambda c: LIGHTNESS.index(c) if c in LIGHTNESS else 99), 0)


def main():
    check_map(PIXELS, 80, 2 * ROWS, "PIXELS")
    check_map(CELLS, 80, ROWS, "CELLS")
    sheet = Sheet(ROWS)
    sheet.paint(PIXELS, COLOURS)
    sheet.shade(CELLS, SHADES)
    sheet.cell(1, 1, 0xF9, 8)
    sheet.text(3, 1, "pale comet", 7)
    sheet.cell(14, 1, 0xF9, 8)
    canvas = sheet.canvas(clash=cell_of_two_brights)
    canvas.save(OUT, "comet over the moor observatory", "pale comet", "quillmoor", "19970517")
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"


PIXELS = [
    "....................................B...........................................",
    ".................................BBB............................................",
    "................................B...............................................",
    ".............................BBB.......bbbbbbbbbbbbbbbbbbbbbbbbb................",
    ".........................BBBB....bbbcccccccccccccccccccccbbbbbbbbbbbb...........",
    "........................B...bbccccccccccCccccccccccccccccbbbbbbbbbbbbbbbb.......",
    ".....................BBBbccccCCCCCCCCCCCCcccccccccccbbbbbbbbbbbbbbbbbbbbbbbb....",
    "...................BBcccCCCCCCCCCCCCCcccccccccbbbbbbbbb..............bbbbbbbb...",
    "............cC...BBCWWWCCCCCCCCCCccccccccbbbbb..................................",
    "..........cCCWWcCCCCWWWCCCCCCccccccccbb..................kWWwwwkkkkk............",
    ".........cCWWWWWWWWWCCCCCcccccccbb.......................kwwWWWk..kkkk..........",
    ".........cCWWWWWWWWCCCcccccb............................wWwwwwwWW.kkkkk.........",
    "..........cCCCCCCccccc.................................wWwwwwwwww.kkkkkK........",
    "...........ccc.........................................wwwwwwkkk..kkkkkK........",
    "........................................................KKKKKKKKKKKKKKK.........",
    "........................................................wWwwwwkkkkkkkkK.........",
    "....................................BB..................wWwwwwkk.kkkkkK.........",
    "...................................BBBbbbB..............wWwYwwkk.kkkkkK.........",
    "..............BB..................BBBbbbBB..............wWwYwkkkkKKKkkK.........",
    "............BBBBb.................BBbbbBBbb.........kk..wWwYwwkkkkkkkkK.........",
    "...........BBBBbbbb...........BB.BBBbbbbbbbb......wwkkk.wWkkkwwkkkkkkkK...BB....",
    "........B.BBBBbbbbbb..........BBBBBbbbbbbbbbb.BBwwwwkkkkwWwwwwkkkkkkYkK..BBB..BB",
    "......bBBbBBBBbbbbbbbb.BBbb.BBbbBBBbbbbbbbbbbbBwwwwwkkkkwWwwwkkkkkkkYkK.BBBbbBB.",
    "..bB..BbbbbbbbbbbbbbbbBBbbbbBBBBBBbbbbbbbbbbbbbbwwwwkkkkwWwwwwkKKKkkkkKbBBbbbbb.",
    ".BBbbBbbbbbbbbbbwwwwbbbbbbbbbbBBBbbbBbbBBbbbbbbbwwYwkkkkwkkkwwkkkkkkkkKbBbbbbbb.",
    "BBbbbbbbbbbbbbkwwkkwwwbbbbbbbbbBbbbBbbBBbbbbbbbbwwYwkkYkwWwwnnnkkkkkkkKbbbbbbbb.",
    "bbbbbbbbbbwwwwwkkkkkkwwbbbbbbbBBBBBbbbbbbbbbbbbbwwwwkkkkwWwnYYYnkkkkkkKbbbbbbbb.",
    "bbbbbbbwwwkkkkk.wkkkkkkkkbbBBBBbbbbbbbbbbbbbbBBBwwwwkkkkwWwnYYYnkkkkkkKbbbbbbbb.",
    "bbbbwwwwkkkkkk.wwkkkkkkkkkwwwbbbbbbbbbbbbbbbbbbbbbbbMMMMwWwnYYYnkkkkkkKbbbbbbbb.",
    "bbkwwkkkkkkkkk.wkkkkkkkkk.wkkkkkbbbbbbbbbbbbbbbbnMMMnnnnnnnnnYnnnnnkkkkww.wbbbb.",
    "wwwkk.kkkkkkkk..kkkkkkkkkk.wkkkkkkbbbbbbbbbbbbMMMnnnnnnnnnnwWWnnnnnnnnkkkkwww.ww",
    "wkkkk.kkkkkkkkk.kkkkkkkkkkk.wkkkkkkbbbbbbbbnMMnnnnnnnnnnnwWWnnnnmMMMMmnnnkkkkkkw",
    "kkkkkk.kkkkkkkkk.kkkkkkkkkk..kkkkkkkkkbbbbMMnnnnnnnnnnnnWWwnnnnmMMmmmmnnnnnnnnkk",
    "kkkkkk.kkkkkkkkkk.kkkkkkkkkk.kkkkkkk.kkknMnnnnmnnnnnnnWWwknnnnnnmmmmmnnnnnnnnnn.",
    "kkkkkk.kkkkkkkkkk..kkkkkkkkk.kkkkkkkk.kMMnnMMmmmnnnWWWwknnnnnnnnnnnnnnnnnnmMMMM.",
    "kkkkk.kkkkkkkkkkkk.kkkkkkkkkk.kkkkkkkkMnnmMmmmmnwWWwwwknnnnnnnnMMMmmnnnnnnMMmmm.",
    "kkkkk.kkkwwwkkkkkk.kkkkkkkkkkk.kkkkknMnMMMmmmmWWWwwwkknnnnnnmMMMmmmmmmnnnnmmmmm.",
    "kkkkkkkkwWwkkkkkkkkkkkkkkkkkkkk.kkkkMnMMmmmwWWwwwwkknnnnnnnmMmmmmmmmmmmmnnnnmmm.",
    "kkMMMkkkwwkkkMkkkkkkkkkkkkkkkkkk.kkMMnnmWWWWwwwwkkMMnnnnnnnMmmmmmmmmmmmnnnnnnnn.",
    "kMMmMMMMmkkkMmMkkkmMkkkkkkkkkkkk.kMnnwWWwwwwwkkkMMmmmnnnnnnnnnmmmmmmmmnnnnnnnnn.",
    "MMmmmmmmmmmmmmmMMMMmMkkkkkkkkkkkk.MWWWwwwwwwknmMMmmmnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    "mmmmmmmmmmmmmmmmmmmMmMkkkmMkkkkkwWWwwwwkwwkknnnmmmnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    "mmmmMMMMmmmmmmmmmmMmmmmmmmMMkkWWWwwwwwkkkknnnnwknnnnnnnnnnnnnnnnnnnnnnMMMmmmmmn.",
    "mmmMMmmmmmmmmmmmmmmmmmmmmmmmmmMmwwMwwkknnnnnnwkknnnnnnnnnnnnnnnnnnnnMMMmmmmmmmm.",
    "mmMmmmmmmmmmmmMMMMmmmmmmmmmmmMkwmmMMknnnnnnnnnnnnnnnnnMMMMMMmnnnnnnMMmmmmmmmmmm.",
    "mmmmmmmmmmmmmMMmmmmmmmmmmmMMmmmmmmmmmmnnnnnnnnnnnnnnnMMmmmmmmnnnnnmMmmmmmmmmmmm.",
    "mmmmmmMMmmmmMmmmmmmmmmmmMMMmmmmmmmmmMMmmmmnnnnnnnnnnmmmmmmmnnnnnnnnnnmmmmmmmmmm.",
    "mmmmmmMmmmmmmmmmmmmmmmmmMmmmmmmmmmmmMmmmmmmmmmnnnnnnmmmnnnnnnnnnnnnnnnnnnnnnnnn.",
]

CELLS = [
    "          .                                   .                                 ",
    "                        .                                                       ",
    "                                                                                ",
    "           .                                                                    ",
    "  .                                                                          1 1",
    "                                                                                ",
    "       :                                                                        ",
    " .                                               .                           :  ",
    "                             :                       .                          ",
    "    +                    .                   :                                  ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
]

if __name__ == "__main__":
    main()
