"""The quillmoor 1997 menu: the label rows, then the logo over a moor at night.

The moon rises out of a saddle of the far hills, over a tarn that takes its light; a quill feather
drifts towards it. The logo stands in the sky, its letters lit from below by the moon, so the
end of the word nearest it is the brightest. Three hills overlap in front: the far range in
blue, a heather hill on the left lit on its moonward flank, and the near bank in shadow with
its heather in clumps. Everything here is typed in by hand as half-block pixels. Colour 2 is
the selection bar's colour and never appears here.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, MEDIUM, DARK  # noqa: E402
import handmap as hm  # noqa: E402
import packstyle as ps  # noqa: E402
from pixelbrush import Art, spline, grain, inside_polygon  # noqa: E402

ROWS = 26  # the 26th row is never written
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu.ans")

LABEL_ROWS = [
    # (row, [(column, text), ...])
    (0, [(7, "      "), (13, "editorial"), (22, "  "), (24, "results"), (31, "  "),
         (33, "tutorial"), (41, "  "), (43, "hall of fame")]),
    (1, [(3, "ansi::.."), (11, "  "), (13, "halcyon"), (20, "  "), (22, "driftwood"), (31, "  "),
         (33, "ozone"), (38, "  "), (40, "pale comet"), (50, "  "), (52, "kestrel")]),
    (2, [(3, "ascii::.."), (12, " "), (13, "saltmarsh raven"), (28, "  "), (30, "fernfall"),
         (38, "  "), (40, "lynx"), (44, "  "), (46, "ember")]),
]
LABEL_SPANS = {0: (7, 54), 1: (3, 58), 2: (3, 50)}

ART_TOP = 3            # first artwork row
MOON = (66.5, 15.3, 6.4)             # centre column, centre row, radius in cell widths

# ---------------------------------------------------------------------------------------------
# The logo: "quillmoor" in pixels, 21 rows from the top of the tall letters to the foot of the
# q. The moon is below and to the right, so each letter is lit a little higher up than the one
# before it, the lit foot of each stroke light cyan, the last letters rimmed in white; the
# shadow edge of every stroke is blue. 5 is a cell of light cyan shading on cyan.
LOGO_LEFT, LOGO_TOP = 3, 8          # column, pixel row
LOGO_KEY = {"W": 15, "C": 11, "c": 3, "b": 1, "5": (MEDIUM, 11, 3)}
LOGO = [
    "..........................c..............................................",
    ".....................C...cc..c...........................................",
    "....................CWC.bcc.bcc..........................................",
    ".....................c..bcc.bcc..........................................",
    "........................bcc.bcc..........................................",
    "........c.............c.bcc.bcc...........................bccc...........",
    "..bcccccc.bcc...bcc.bcc.bcc.bcc..bcccc..........bcccc....bcccccW..bcc.bC.",
    ".bccccccc.bcc...bcc.bcc.bcc.bcc.bcccccbccccc...bcccccc..bcc..bcWC.bccccCW",
    "bcc...bcc.bcc...bcc.bcc.bcc.bcc.bcc.bcccbcc55.bcc...bcc.bc....bCW.bccc.WW",
    "bcc...bcc.bcc...bcc.bcc.bcc.bCC.bcc..bcc.bc55.bcc...bCC.bc....bCW.bcC..WW",
    "bc....bcc.bcc...b5c.bcc.b55.bCC.bcc..bcc..bCC.bcc...bCC.b55....CW.bcC...W",
    "bc....bcc.bcc...b5C.bCC.b55.bCC.bcc..bCC..bCC.bcc...bCC.b55....CW.bCC....",
    "bcc...b5c.bcc...bCC.bCC.bCC.bCW.b55..bCC..bCW.b55...bCW.bCC...CWW.bCW....",
    "bcc5..b5c.bCCC..bCC.bCC.bCC.bCW.b55..bCC..bCW.b55...bCW.bCCC..CWW.bCW....",
    ".bCCCCCCW..bCCCCCCW.bCW.bCCWbCW.bCC..bCW..bCW..bCCCWWW...bCCWWWW..bCW....",
    "...bCCCCW...bCCCCCW.bCW.bCCWbCW.bCC..bCW..bCW...bCCWW......CWWW...bCW....",
    "......bCW................................................................",
    "......bCW................................................................",
    "......bCC................................................................",
    "......bC.................................................................",
    "......b..................................................................",
]

# ---------------------------------------------------------------------------------------------
# The quill: its shaft bends from the nib up towards the moon; the vane below the shaft is lit
# white, its barbs drawn in grey, the narrow vane above it is in its own shade in cyan and
# blue; two splits run back through the barbs, the bare quill at the foot is horn yellow.
QUILL_LEFT, QUILL_TOP = 17, 24
QUILL_KEY = {"W": 15, "w": 7, "C": 11, "c": 3, "y": 6, "Y": 14}
QUILL = [
    "........................................",
    "................................ccc.CCC.",
    "......................ccccccccccCCCCwww.",
    "...................cccCCCCCCCCCCwwwwWWW.",
    "..................cCCCCCCCCwwwwwWwWWw...",
    "..............ccccCCCCwwwwwWWwWWWWww....",
    ".............cCCCCwwwwWWwWWWWWwWwww.....",
    "...........CCCwwwwWwWWWWWWwWWWWw........",
    ".........CCwwwWwWWWWwWWWWWWwwww.........",
    "........wwwwWWWWwWWWWwWWwww.............",
    "......Yw.WWwwWwwWWwwwWww................",
    "....YYy......w..ww...w..................",
    "..YYyywww...............................",
    "yYyy....................................",
    ".y......................................",
    "........................................",
]

# ---------------------------------------------------------------------------------------------
# The moon: a disc sampled four times a cell, so its sides round off in left and right half
# blocks as its top and bottom do in upper and lower ones; its seas are patches of shading
# drawn by hand, none alike.

# The seas, as outlines in the moon's own units (-1..1 across, -1..1 down, screen-round): one
# broad ragged sea down the left side, a chain of smaller ones across the middle to the upper
# right, and a lone oval near the right limb, as the moon shows them when it rises.
SEAS = [
    # the great sea down the left side, its edge ragged
    ([(-0.80, -0.20), (-0.62, -0.50), (-0.40, -0.60), (-0.22, -0.46), (-0.28, -0.22),
      (-0.18, 0.02), (-0.30, 0.26), (-0.44, 0.50), (-0.64, 0.44), (-0.82, 0.14)], "deep"),
    # a pair running up to the right of the middle
    ([(0.02, -0.20), (0.18, -0.44), (0.38, -0.38), (0.40, -0.14), (0.28, 0.10), (0.10, 0.14),
      (0.00, 0.00)], "deep"),
    # the lone oval near the right limb
    ([(0.58, -0.14), (0.74, -0.20), (0.80, -0.02), (0.64, 0.04)], "deep"),
    # a small one low in the middle
    ([(-0.04, 0.36), (0.16, 0.34), (0.20, 0.52), (0.02, 0.58)], "deep"),
]
MOON_FACE, MOON_SEA, MOON_DIM = 15, 7, 7


def _in_poly(poly, x, y):
    return inside_polygon(poly, x, y)


def moon(art):
    """The full moon: sixteen samples a cell. A cell the rim cuts in two becomes a half block
    (left, right, upper or lower), one it only grazes is a shading character, so the disc has
    a round edge on all sides."""
    cx, cy, rad = MOON
    seas = [(spline(p, steps=6), kind) for p, kind in SEAS]
    for r in range(int(cy - rad / 2.4) - 1, int(cy + rad / 2.4) + 2):
        for c in range(int(cx - rad) - 1, int(cx + rad) + 2):
            grid = [[False] * 4 for _ in range(4)]
            for j in range(4):
                for i in range(4):
                    dx = (c + (i + 0.5) / 4 - cx) / rad
                    dy = (r + (j + 0.5) / 4 - cy) * 2.4 / rad
                    grid[j][i] = dx * dx + dy * dy <= 1.0
            n = sum(map(sum, grid))
            if n == 0:
                continue
            def colour_at(fy):
                """The face's colour at the middle of the cell's upper or lower half."""
                mx, my = (c + 0.5 - cx) / rad, (r + fy - cy) * 2.4 / rad
                for poly, k in seas:
                    if _in_poly(poly, mx, my):
                        return MOON_SEA if k == "deep" or grain(c, r * 2 + fy, 5) < 0.5 \
                            else MOON_FACE
                return MOON_FACE

            ct, cb = colour_at(0.25), colour_at(0.75)
            if ct == cb:
                face = (FULL, ct, 0)
            elif cb < 8:
                face = (UPPER, ct, cb)
            else:
                face = (LOWER, cb, ct)
            top = sum(grid[0]) + sum(grid[1])
            bottom = sum(grid[2]) + sum(grid[3])
            left = sum(grid[j][i] for j in range(4) for i in (0, 1))
            right = n - left
            if n >= 14:
                art.cell(c, r, *face)
            elif top >= 7 and bottom <= 1:
                art.cell(c, r, UPPER, MOON_FACE, 0)
            elif bottom >= 7 and top <= 1:
                art.cell(c, r, LOWER, MOON_FACE, 0)
            elif left >= 7 and right <= 1:
                art.cell(c, r, LEFT, MOON_FACE, 0)
            elif right >= 7 and left <= 1:
                art.cell(c, r, RIGHT, MOON_FACE, 0)
            elif n >= 9:
                art.cell(c, r, *face)
            elif n >= 4:
                # a corner: the half that holds more of the disc
                if top >= bottom:
                    art.cell(c, r, UPPER, MOON_FACE, 0)
                else:
                    art.cell(c, r, LOWER, MOON_FACE, 0)


# ---------------------------------------------------------------------------------------------
# The land, pixel rows 28-47: the far range (b, with B where a ridge faces the moon), the heather
# hill on the left (M its moonlit flank, m its shadow flank, h the cells where one turns into
# the other), the near bank across the foot (m, its crest caught by the moon in M and e), the
# low hill behind the tarn lit only along its crest, and the tarn with the moon's road on it.
# The heather clumps are the small cushions: lit tops on the dark bank, dark ones on the lit
# hill, larger nearer.
LAND_TOP = 28
LAND_KEY = {"b": 1, "B": 9, "m": 5, "M": 13, "h": (MEDIUM, 13, 5), "e": (DARK, 13, 5),
            "W": 15, "w": 7}
LAND = [
    "................................................................................",
    "..............................bB................................................",
    ".....................bB.....bbbbBB..............................................",
    "...bbb....mMMMMM...bbbbBB..bbbbbbbBB..bB......bB................................",
    ".bbbbbbmmmMMMMMMMMMbbbbbbBbbbbbbbbbbBbbbBB..bbbbBB...........................Bb.",
    "bbbbbmmmmMMMMMMMMMMMMbbbbbbbbbbbbbbbbbbbbbBbbbbbbbBbB......................Bbbbb",
    "bbbmmmmmmmmMMMmmMMMMMMMbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBbB.................Bbbbbbb",
    "bmmmmmmmmmMMMmmmmMMMMMMMbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbBB.bB....B....Bbbbbbbbbb",
    "mmmmmmmmMMMMMMMMMMMmmMMMMMbbbbbbbmMMMMMbbbbbbbbbbbbbbbbbbbbbbB.bbbbbbbbbbbMMMmbb",
    "mmmmmmmMMMMMMMMMMMMmmmMMMMMbbmMMmmmmmmmMMMMMbbbbbbbbmMMMMbbbbbbbbbbbbbbMMMmmmmmM",
    "mmmmmmmmmMmmmMMMMMMMMMMmMMmMmmmmmmmmmMmmmmmmMMMMMMMmmmmmmMMMMMbbbbbMMMMmMMmmmmmm",
    "mmmmmmmmMmmmmMMMMMMMMMmmmmmmmMMmmmmmMMmmmmmmmmMMmmmmmmmmmMmmmmMMMMMmmmmMMmbmmmmm",
    "bbbmmmMMMMMMMMMMMMmmmmmmmmmmMMmmmmmMMmmbmmmmmMMmmmmmmmmmMMmmmmmmmmMMmmmmbbmmmmmm",
    "bbbmmMMMMMMMMMMMmmmmmmmmMMmmmmmbmmmbbbbmmmmmmmmmmbbmmmmmmmmbmmmmmMMmmmmmmmmmmmmm",
    "bbbmmMMmmMMMMMMmmmmmmmmmMmmbbbbbbbbbbbmmbbMMMmbbbmmmmmmmbbbmmmmmMMmmmbmmmmmMMMmm",
    "bbbMMMMmmmMMmmmmmMMMbbMmbbbbbbbbbbbbbbbbMMMMMMmmmmmmbbmmmmmmbbmMMbMMbmmbbmMMMMmm",
    "bbMMMmmmmmmmmmmbMMMMmMMmbbbbbbMMbbbbbbbMMMMmmmmmbmbbbbbMMmbbbbMMMMMMmbbbbMMMmmmm",
    "bbmmmmmmmbbbmmbMMMmmmmmmbbbbbMMMmbbbbbMMMmmmmmmmbbbbbbMMmmmbbMMMmmmmmmbbbmmmmmmb",
    "mmmmmmmmbbbbbbbmmmmmmmmbbbbbbmmmmbbbbbmmmmmmmmmbbbbbbMMmmmbbMMmmmmmmmbbbbmmmmmbb",
    "bbbmmmmbbbbbbbbbbmmmmbbbbbbbbbmmbbbbbbbmmmmmmbbbbbbbbmmmmbbbmmmmmmmbbbbbbbmmmbbb",
]

# Stars placed by hand: (column, row, character, colour). Brighter ones away from the moon.
STARS = [
    (2, 4, "+", 11), (9, 5, 0xFA, 7), (14, 4, 0xF9, 8), (36, 4, 0xFA, 9), (41, 5, "*", 15),
    (46, 4, 0xF9, 8), (52, 5, 0xFA, 7), (58, 4, "+", 9), (63, 6, 0xF9, 8), (70, 5, 0xFA, 7),
    (76, 4, "*", 15), (77, 7, 0xF9, 8), (1, 9, 0xFA, 9), (2, 13, 0xF9, 8), (14, 13, 0xFA, 7),
    (21, 12, "+", 11), (30, 13, 0xF9, 8), (40, 13, 0xFA, 9), (54, 12, 0xF9, 8), (57, 14, 0xFA, 7),
    (77, 11, 0xFA, 9), (76, 13, "+", 11), (5, 14, 0xF9, 1), (47, 14, 0xF9, 1),
]


def main():
    c = Canvas(ROWS)

    # --- the label rows, exactly as the menu expects them
    for row, parts in LABEL_ROWS:
        for col, s in parts:
            c.text(col, row, s, 7, 0)

    # --- the moon, then the land in front of it (the far ridge hides the moon's foot)
    art = Art(ROWS)
    moon(art)
    sky = art.canvas()
    for r in range(ART_TOP + 1, 24):
        for x in range(WIDTH):
            cell = sky.get(x, r)
            if cell is not None:
                c.put(x, r, cell[0], cell[1] & 15, cell[1] >> 4)
    hm.draw(c, hm.read(LAND, LAND_KEY, 0, LAND_TOP), over=True)

    for col, row, ch, fg in STARS:
        assert c.get(col, row) is None, (col, row)
        c.put(col, row, ch, fg)

    bad = []
    hm.draw(c, hm.read(LOGO, LOGO_KEY, LOGO_LEFT, LOGO_TOP), conflicts=bad)
    hm.draw(c, hm.read(QUILL, QUILL_KEY, QUILL_LEFT, QUILL_TOP), conflicts=bad, over=True)
    assert not bad, bad

    # --- the frame, and the small print set into its foot
    frame(c)
    credit = " the fourth round  ::  ansi and ascii art  ::  released 21 june 1997 "
    col = (WIDTH - len(credit)) // 2
    for i, ch in enumerate(credit):
        if ch != " ":
            c.put(col + i, 24, ch, 13 if ch == ":" else 8)
        else:
            c.put(col + i, 24, " ", 7, 0)

    check(c)
    c.save(OUT, "quillmoor 1997", "larkspur", "quillmoor", "19970621")
    back = ps.check_file(OUT, ROWS)
    check(back)


def frame(c):
    """A thin frame round the picture: its top edge is the ground the label rows stand on, the
    small print is set into its foot."""
    c.put(0, ART_TOP, 0xDA, 8)
    c.put(WIDTH - 1, ART_TOP, 0xBF, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, ART_TOP, 0xC4, 8)
    for r in range(ART_TOP + 1, 24):
        for x in (0, WIDTH - 1):
            c.put(x, r, 0xB3, 8)
    c.put(0, 24, 0xC0, 8)
    c.put(WIDTH - 1, 24, 0xD9, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, 24, 0xC4, 8)


def check(c):
    # label rows: every cell empty or 0x07, text exactly in place
    for row, parts in LABEL_ROWS:
        expect = {}
        for col, s in parts:
            for i, ch in enumerate(s):
                expect[col + i] = ord(ch)
        for col in range(WIDTH):
            cell = c.get(col, row)
            if col in expect:
                assert cell == (expect[col], 0x07), (row, col, cell)
            else:
                assert cell is None, (row, col, cell)
        lo, hi = LABEL_SPANS[row]
        assert min(expect) == lo and max(expect) == hi, (row, min(expect), max(expect))
    labels = {0: "             editorial  results  tutorial  hall of fame",
              1: "   ansi::..  halcyon  driftwood  ozone  pale comet  kestrel",
              2: "   ascii::.. saltmarsh raven  fernfall  lynx  ember"}
    for row, s in labels.items():
        got = "".join(chr(c.get(i, row)[0]) if c.get(i, row) else " " for i in range(len(s)))
        assert got == s, (row, got)
    # row 25 is never written
    assert all(c.get(x, 25) is None for x in range(WIDTH))
    ps.check(c, ROWS)



if __name__ == "__main__":
    main()
