"""halcyon: "the kingfisher's calm", a logo for the quillmoor 1997 ansi round.

The word HALCYON in heavy capitals, each letter its own shape, filled with a chrome of sky over
a low horizon: light cyan at the top, cyan, a white horizon that rises and falls along the word,
then brown and gold below it; a dark blue outline sets each letter apart. A kingfisher stands on
the L: dagger bill, blue crown barred with light blue, orange cheek and breast, white throat and
neck patch, the bright cyan streak down its back, red feet. Under the word the still water
gives the letters back upside down, broken by the ripples.

Typed as a map of half-block pixels, one letter a colour (PIXELS, 80 x 46); no shading
characters, every tone is a colour of its own. No colour 2.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 23
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-1-halcyon.ans")

# . black  K black (the bill, the eye)  b blue  B light blue  c cyan  C light cyan  W white
# n brown  Y yellow  r red  k dark grey  w light grey
COLOURS = {".": 0, "K": 0, "b": 1, "B": 9, "c": 3, "C": 11, "W": 15, "n": 6, "Y": 14, "r": 4,
           "k": 8, "w": 7}

# Where two bright colours would share a cell, the lighter takes it.
LIGHTNESS = [15, 11, 14, 12, 9, 7, 8]


def lighter(col, row, top, bottom):
    return (FULL, min(top, bottom, key=lambda c: LIGHTNESS.index(c) if c in LIGHTNESS else 99), 0)


def main():
    check_map(PIXELS, 80, 2 * ROWS, "PIXELS")
    sheet = Sheet(ROWS)
    sheet.paint(PIXELS, COLOURS)
    sheet.text(54, 1, "the kingfisher's calm", 11)
    for i in range(23):
        sheet.cell(54 + i, 2, 0xC4, 9 if i < 14 else 1)
    sheet.text(54, 3, "a logo for quillmoor 97", 8)
    sheet.text(67, ROWS - 1, "halcyon", 9)
    sheet.cell(74, ROWS - 1, "/", 8)
    sheet.text(75, ROWS - 1, "qm97", 3)
    canvas = sheet.canvas(clash=lighter)
    canvas.save(OUT, "the kingfisher's calm", "halcyon", "quillmoor", "19970518")
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"


PIXELS = [
    "......................bbbbb.....................................................",
    "....................bbBbbBbb....................................................",
    "...................bBbBbbBbBb...................................................",
    "..................bbBbbBbbBbbb..................................................",
    "................wwwwbnnKWnnnbBb.................................................",
    "..............wkkkkkbnnKKnnnnbbb................................................",
    ".................rrrkWbbbbbnWWbbC...............................................",
    ".....................WWnnnnnbbbbCb..............................................",
    "......................nnnnnnbBbBCbb.............................................",
    "......................nnnYnnbbBbCbb.............................................",
    "......................nnnnnnbBbBbCb.............................................",
    ".......................nnnnnbbBbbCb.............................................",
    ".......................nnnnnnbbbbbb.............................................",
    "........................nnnn.bbbbb..............................................",
    "........................rr.rr..bbb..............................................",
    ".bbbbbbbbbb...bbbbbbb..rrbbbrr...b..bbbbbbbb.bbbbb.bbbbb...bbbbbb..bbbbbb.bbbbb.",
    ".bCCCbbCCCb..bbCCCCCbb..bCCCb......bbCCCCCCb.bCCCb.bCCCb..bbCCCCbb.bCCCCb.bCCCb.",
    ".bCCCbbCCCb.bbCCCCCCCbb.bCCCb.....bbCCCCCCCb.bCCCb.bCCCb.bbCCCCCCbbbCCCCb.bCCCb.",
    ".bCCCbbCCCb.bCCCbbbCCCb.bCCCb.....bCCCbbbCCb.bCCCbbbCCCb.bCCCbbCCCbbCCCCbbbCCCb.",
    ".bCccbbCccb.bCccb.bCccb.bCccb.....bCccb.bbbb.bbCccbCccbb.bCccbbCccbbCccbCbbCccb.",
    ".bCccbbCccb.bCccb.bCccb.bCccb.....bCccb.......bbCccccbb..bCccbbCccbbCccbCbbCccb.",
    ".bCcccccccb.bCccbbbCccb.bCccb.....bCccb........bbCccbb...bCccbbCccbbCccbCbbCccb.",
    ".bCcccccccb.bCccccccccb.bCccb.....bCccb.........bCccb....bWWWbbWWWbbCccbbCbCccb.",
    ".bWWWWWWWWb.bCccccccccb.bCccb.....bCccb.........bWWWb....bnnnbbnnnbbWWWbbWbWWWb.",
    ".bnnnbbnnnb.bWWWbbbWWWb.bCccb.....bWWWb.........bnnnb....bYYnbbYYnbbnnnbbnbnnnb.",
    ".bYYnbbYYnb.bnnnb.bnnnb.bWWWb.....bnnnb.........bYYnb....bYYnbbYYnbbYYnbbbYYYnb.",
    ".bYYnbbYYnb.bYYnb.bYYnb.bnnnbbbbb.bYYnb.bbbb....bYYnb....bYYnbbYYnbbYYnb.bYYYnb.",
    ".bYYnbbYYnb.bYYnb.bYYnb.bYYYYYYnb.bYYnbbbYnb....bYYnb....bYYnbbYYnbbYYnb.bYYYnb.",
    ".bnnnbbnnnb.bnnnb.bnnnb.bnnnnnnnb.bbnnnnnnnb....bnnnb....bbnnnnnnbbbnnnb.bbnnnb.",
    ".bnnnbbnnnb.bnnnb.bnnnb.bnnnnnnnb..bbnnnnnnb....bnnnb.....bbnnnnbb.bnnnb..bnnnb.",
    ".bbbbbbbbbb.bbbbb.bbbbb.bbbbbbbbb...bbbbbbbb....bbbbb......bbbbbb..bbbbb..bbbbb.",
    ".bbbb...bbbbbbbbbb...bbbbbbbbbb...bbbbbbbbbb...bbbbbbbbbb...bbbbbbbbbb...bbbbbb.",
    "..rrr..rrr...rrr...rrr...rrrrrrr.....rrrrrr......rrr........rrrr....rrr....rrr..",
    "..rrr..rrr...rrr...rrr...rrrrrrr....rrrrrrr......rrr.......rrrrrr...rrr....rrr..",
    "................................................................................",
    "..nnn..nnn...nnn...nnn...rrr.......nnn...........nnn......nnn..nnn..nnn...nnnn..",
    "...nnn..nnn...rrr...rrr...ccc.......rrr...........nnn......nnn..nnn..nnn...nnnn.",
    "...rrr..rrr...ccc...ccc...bbb.......ccc...........rrr......nnn..nnn..rrr..r.rrr.",
    "................................................................................",
    "..bbbbbbbb...bbbbbbbbb...bbb.......bbb...........bbb......ccc..ccc..bbb..b.bbb..",
    ".bbbbbbbb...bbb...bbb...bbb.......bbb...........bbb......bbb..bbb..bbb.b..bbb...",
    "................................................................................",
    "..bbb..bbb...bbb...bbb...bbb.......bbb.........bbb.bbb....bbb..bbb..bbb.b..bbb..",
    "................................................................................",
    "....bbb..bbb....bbbbbbb....bbb........bbbbbbb...bbb...bbb....bbbbbb...bbbb...bbb",
    "..bbb..bbb.....bbbbb.....bbb.........bbbbbb...bbb...bbb.....bbbb....bbbb...bbb..",
]

if __name__ == "__main__":
    main()
