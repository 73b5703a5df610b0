"""pale comet: "comet over the moor observatory", quillmoor 1997 ansi round.

A comet low over the moor at night, and the observatory on its hill turned towards it. The
comet's head is a knot of white half blocks; its dust tail bows up and away across the sky,
widening, then narrowing as it cools from white through light cyan and cyan to blue, and runs
out in shading; a thin ion tail parts from it. Under it a ragged far range in blue, two nearer
hills dark with their crests caught in grey, the observatory on the right, its telescope out of
the open slit and pointed at the comet's head, lamplight at the door and the windows, and the
dark moor in front, its folds, boulders and heather caught by the comet's light.

Typed as a map of half-block pixels, one letter a colour (PIXELS, 80 x 48), and a map of whole
cells (CELLS, 80 x 24) for the shading characters and the stars, each put by hand. No colour 2.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-4-pale-comet.ans")

# . black  b blue  B light blue  c cyan  C light cyan  W white  w light grey  k dark grey
# Y yellow (lamplight)  n brown  m magenta (heather)
COLOURS = {".": 0, "b": 1, "B": 9, "c": 3, "C": 11, "W": 15, "w": 7, "k": 8, "Y": 14, "n": 6,
           "m": 5}

# The shading cells and the stars: letter -> (character, foreground, background).
SHADES = {
    "1": (LIGHT, 1, 0),     # the end of the tail running out into the dark
    "2": (MEDIUM, 1, 0),
    ".": (0xFA, 8, 0),      # stars: a dim dot, a brighter one, a white one, a blue one
    ":": (0xFA, 7, 0),
    ";": (0xF9, 15, 0),
    "+": (0xFA, 9, 0),
}


# Two bright colours cannot share a cell: where they meet in one, the lighter takes the cell.
LIGHTNESS = [15, 11, 14, 9, 7, 13, 12, 3, 8]


def lighter(col, row, top, bottom):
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
    canvas = sheet.canvas(clash=lighter)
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
    "..........cCCWWcCCCCWWWCCCCCCccccccccbb.........................................",
    ".........cCWWWWWWWWWCCCCCcccccccbb..............................................",
    ".........cCWWWWWWWWCCCcccccb....................................................",
    "..........cCCCCCCccccc.............................ww........Y.Wwkk.............",
    "...........ccc.....................................kkwwww..W.Y.Wwwkkk...........",
    ".....................................................kkkkwww.Y.wWwwkkkk.........",
    ".........................................................kkk.n.wwwwkkkkk........",
    "........................................................wWWw.n.wwwwkkkkkk.......",
    "........................................................wWww.Y.wwwwkkkkkk.......",
    ".......................................................wWwww.Y.wwwkkkkkkkk......",
    "...................................Bb..................wwwww.n.wwwkkkkkkkk......",
    ".................................BBBBbb................wwwww...wwkkkkkkkkk......",
    "...........Bb....................BBBbBb................kkkkkkkkkkkkkkkkkkk......",
    ".........BBBBb..................BBbbbBbbb...............wwwwkkkkkkkkkkk.........",
    ".........BBBbBbb...............BBbbbbbBbbbbbb...........wwwwkkkkkkkkkkk.........",
    ".......BBbbbbbbbb.............BBBbbbbbbbbbbbbb..BBb.....kwwkk..kk.kkkk.k........",
    "......BbBbbbbbbbbbb.....bb..BBBbbbbbbbbbbbbbbbbBbBbb....wwwwkYYkkkkkkkk.........",
    ".....bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..wwwwkYYkkkkkkkk.....bbb.",
    "..bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwkww.nn.kkk.kkkk.bbbbbbb",
    "bbbbbbbbwwwwwkbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbkkwwwwkkkkkkkkkkk..bbbbbbb",
    "bbbbbwwwkkkkkkkkkbbbbbbbbbbbwwwkkkbbbbbbbbbbbbbbbbbbwwkkwwwwkkkkkkkkkkk..bbbbbbb",
    "bbwwwkkk......kkkkkbbbbbbwwwkkkkkkkkkbbbbbbbbbbbbbwwkkkkkwwwk.kkkk.kkk.k.bbbbbbb",
    "wwkkk............kkkkbbwwkkk......kkkkkbbbbbbbbbwwkkkkkkwwwwkkkkkkkkkkk..bkkkbbb",
    "kk.................kkwwkk............kkkkbbbbbwwkkkkkkkkwwwwkkkkkkkkkkk..kkkkkkk",
    "....................wkk................kkkbbbbb.........wwkw.kkkkk.kkkk..k...kkk",
    "..................wwk....................kkkbbkwwYYkkkkkwwww.nnnn.kkkkk.........",
    "........wwwwkk...wkk......................kkkbkwwYYkkkkkwwww.YYYn.kkkkk.........",
    ".....www......kkkk..........................kk.wwkkkkkkkwwww.YYYn.kkkkk.........",
    "..www.............kk.........................k.wkkkk.kkkkwww.YYYn.kkk.k.........",
    "ww...............m..kkk........................wwkkkkkkkwwww.YYYn.kkkkk.........",
    "...........mm.wwwmmwwk.kk......................wwkkkkkkkwwww.YYYn.kkkkk.........",
    "..wwwwwwwkk...........kkkkkkk..................wwkkkkkkkwwwwkkkkkkkkkkk.........",
    "ww...wwk...kkkk...........kk.kmm...............kkk........kkkk.kk........kkkkk..",
    "....wwkkk......kkkk.........kkkkkk.........kkkk......kkkkkkkkkk...............kk",
    "..mmkkkk...........kkk...wk....kk.kk.....kk.....kkkkkkkkkk......................",
    ".wwwwwkkkkkk..........kkwkk......kkmmkkkk.kkkkkkkkkkk...........................",
    "w..........wwwk....m......kkk......kkkkkkk.kkkkk................................",
    ".........wwwkkkkk..mmm.......kkk.kkkkkkkkkkkkk..................................",
    ".........kkkkkk..kkk..........kkkk..kkk.......kk................................",
]

CELLS = [
    "          .                                   .                                 ",
    "                        .                                                       ",
    "                                                                      1 2       ",
    "           .                                                              1 1   ",
    "  .                                                                          1 1",
    "                                                                    ;           ",
    "       :                                                                        ",
    " .                                               .                           :  ",
    "                             :          +            .                          ",
    "    +                    .        .          :                                  ",
    "        ;          .          +             .                                   ",
    "                                                                                ",
    "   :                                                                       +    ",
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
