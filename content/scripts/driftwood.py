"""driftwood: "low tide at the end of the day", a coast at dusk for the quillmoor 1997 ansi round.

The sun sits on the sea, half gone. The sky round it grades from the glow about the sun through
red and heather to night blue, every band an arc about the sun, and long clouds lie across it,
dark against the glow and lit along their undersides. The sun lays a path of glints over the
water to the beach. On the right a headland of basalt columns, each its own width and height,
most lit warm on the face towards the sun, under a cap of turf (the only colour 2 of the piece)
that sags and hangs over the edge; fallen columns lie at its foot. The wet sand mirrors the
sky; on the dry sand lies a log aslant, backlit, its roots splayed at the far end and its rings
showing at the near one, its shadow thrown towards us.

Typed as a map of half-block pixels, one letter a colour (PIXELS, 80 x 48); no shading
characters, every band a colour of its own.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")

# . black  b blue  B light blue  m magenta  r red  R light red  Y yellow
# W white  n brown  w light grey  k dark grey  g green (the turf; colour 2)  G light green
COLOURS = {".": 0, "b": 1, "B": 9, "m": 5, "r": 4, "R": 12, "Y": 14, "W": 15, "n": 6,
           "w": 7, "k": 8, "g": 2, "G": 10}

# Where two bright colours would share a cell, the one nearer the sun's own light takes it.
LIGHTNESS = [15, 14, 12, 13, 11, 10, 9, 7, 8]


def lighter(col, row, top, bottom):
    return (FULL, min(top, bottom, key=lambda c: LIGHTNESS.index(c) if c in LIGHTNESS else 99), 0)


def main():
    check_map(PIXELS, 80, 2 * ROWS, "PIXELS")
    sheet = Sheet(ROWS)
    sheet.paint(PIXELS, COLOURS)
    sheet.text(2, ROWS - 1, "driftwood", 6, 0)
    sheet.cell(11, ROWS - 1, 0xFA, 6, 0)
    sheet.text(12, ROWS - 1, "qm97", 6, 0)
    canvas = sheet.canvas(clash=lighter)
    canvas.save(OUT, "low tide at the end of the day", "driftwood", "quillmoor", "19970526")
    green = 0
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        if attr & 0x0F == 2 or (attr >> 4) & 7 == 2:
            green += 1
            assert c >= 50 and r < 20, f"colour 2 outside the headland's turf at {c},{r}"
    assert green > 0, "the turf is colour 2"


PIXELS = [
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbGGG",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbGGGgg",
    "bbbbbbbbbbbmmmmbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbGGGggggg",
    "bbbbbbbbmmmmmmmmmmmmmbbmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbGGggggggk",
    "bbbbbbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbbbbbbbbbbbYGgggggkkgk",
    "bbbbbbbbbbbbbbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbbbbbbGGgggnnkkkkk",
    "bbbbbbbbbbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbGgggkgnnk.kkk",
    "bbbbbbbbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbbbbbbbbbGggggkgnnk.kkk",
    "bbbbbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmbbbbbbbbbbbbbbbbbbbbbbbbbbgggnkkknnk.kkk",
    "bbmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmRRRRRRRmmmRRRRRRRRRRbbGGgkgnkkknnk.kkk",
    "mmmmmmmmmmmmmmmmmmmmmrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmmmmmmmmmmmmmGgggkg..kknnk.kkk",
    "mmmmmmmmmmmmmmmmrrrrrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmmmmmmmmmgggkkk.k.knnk.kkk",
    "mmmmmmmmmmbbbbbrrrrrrbbbrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmmmmmggkkkk.kkknnk.kkk",
    "mmmmmbbbbbbbbbbbbbbbbbbbbbbrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmmmmGngkkkk.kkk..k.kkk",
    "mmbbbbbbbbbbbbbbbbbbbbbbbbbbbbrrrrrrrrrrrrrrrrrrrrrrmmmmmmmmmmgnnkkkk.kkknn..kkk",
    "mmmmRRRRYYYYRRRRrrRRRRRYRRRRRRRRRRRRRrrrrrrrrrrrrrrrrrrmmmmmGGgnnkk...kkknnk.kkk",
    "mmrrrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRRRRRrrrrrrrrrrbbbbbbrmGgggnnkkkk.kkknnk.kkk",
    "mrrrrrrrrrrrrrrRRRRRRRRRRRRRRRRRRRRRRRRRRRrrrrrbbbbbbbbbbbbgggknnkkkk.kkknnk.kkk",
    "rrrrrrrrrrrrRRRRRRRRRRRRRRRWWWWWRRRRRRRRRRRRrrrrrYYYYrYYYYYggkk..kkkk.kkknnk.kkk",
    "rrrrrrrrrrRRRRRRRRRRRRRRRWWWWWWWWWRRRRRRRRRRRRrrrrrrrrrrrrrrgkk.n.kkk.kkknnk...k",
    "rrrrrrrrRRRRRRRRRRRRRRRRYWWWWWWWWWYRRRRRRRRRRRRRrrrrrrrrrrrrgkk.nkkkk.kkknnk.kk.",
    "rrrrrrRRRRRRRRRRRRRRRRRYWWWWWWWWWWWYRRRRRRRRRRRRRrrrrrrrrrrrnkk.nkkkk.kkknnk.kkk",
    "rrrrRRRRRRRRRRRRRRRRRRRWWWWWWWWWWWWWRRRRRRRRRRRRRRRrrrrrrrrr..k.nkkkk.kkknnk.kkk",
    "mmmmmmmmmmmmrrrrrrrrrrrYYWWWWWWWWWYYrrrrrrrrrmmmmmmmmmmmmYnknk..nkkkk..kknnk.kkk",
    "mmmmmmmmbbbbbbbbbbrrrrrrrrYYYYYYrrrrrrrrbbbbbbbbbmmmmmmmmnrknkk.rkkkk.k.knrk.kkk",
    "bbbmmmmmmbbbbbbbbbbbbbbbRRRRbbYYYYYbbbbbbbbbbbbbbbbbmmmmmnrknkk.rkkkk.kkknrk.kkk",
    "bbbBBBBBBBbbbbbbbbbbbbbbbbbWWWWbbbbbbbbbbbbbbbbbbbbbbbbbbrrkrkk.rkkkk.kkk..k.kkk",
    "bbbbbbbbbbbbbbbbbbbbbbYYYYbbbRRRRRRRbbbbbbbbBBBBBBBbbbbbbrrkrkk..kkkk.kkkrr..kkk",
    "bbbbbbbbBBBBBbbbbbbbbbbbbbYYYYbbbbbbbbbbbbbbbbbbbbbbbbbbb..krkk.r.kkk.kkkrrk.kkk",
    "bbbbbbbbbbbbbbbbbbbbRRRRbbbbbbbYYYYYYbbbbBBBBbbbbbbbbbbYnrr.rkk.rkk...kkkrrk.kkk",
    "bbBBBBBbbbbbbbbbbbbbbbbbbYYYYYYbbbbbbbbbbbbbbbbBBBBBBbbYnk.krkk.rkkkk.kkkrrk.kkk",
    "wwwwbbbbbbwwwnwbbRRRRRbbbbbbYWWWWbRRRRwwwwbbbbbbYn.bbbnnkkk...k.rkkkk.kkkrrk.kkk",
    "mmmmmmnmmmmbkbbbwwwmmmrrrrYYYYrrrrYYbbmmmmmmwwwnnkkk.nkkkkk.rk..rkkkk.kkkrrk.kkk",
    "rrrrrrrknrrrkrrrrrrrrrrrRRkRRRRRrrrrrrrrrrrrrrnkkkkkknkkkkkkkkk.rkkkk.kkkrrk.kkk",
    "mmmmmmmmmkmmkmmmmmmmmmmmmYRRRRmmmmmmmmmmmmmmmmrkkkkkk.rkk.kkkkk.rkkkk.kkkrrk.kkk",
    "nnnnnnnnkknnkmmmmmmmnnnnnknmmmmmmmmnnnnnnnmmmmmmmnnnnnnnnnnnnnnnnnnnnnmmmmmmmmmm",
    "nnnnnnnnnnknknYYYYWWYYYYknnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnrrrrrrrrnnnnnnnnn",
    "nnnnkkknnnnkkkkkkkkkkkkkkYWWYYYYYnnnnnYYYnnnnnnnrrrrrrrrnnnnnnnnnnnnnnnrrrrrrrrn",
    "nrrrrrrkkkkkkkk...........kkkkkkkYYYnYnnnYnnnnnnnnnnnnnnrrrrrrrnnnnnnnnnnnnnnnnn",
    "nnnnnnnrrnnkwwwwkkkkkkkkkk......kkkknYnrnYnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnkknnnnnwwwwwwwwwkkkkkkk...knYnnnYnnnnnnnnrrrrrrrrrrnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnkkknnnnnnnnnnnnnnnwwwwwwwwkkkknYYYnnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrnnnnnnn",
    "nnrrrkkknnnnnnnnnnnnnnnnnnnnnnnnnwwwwwnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnrrrrnnn",
    "nnnnnrrnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
]

if __name__ == "__main__":
    main()
