"""halcyon: "the kingfisher's calm", a big-letter logo for the quillmoor 1997 ansi round.

halcyon's capitals are slanted chrome: each letter is filled by rows like polished metal, white
and cyan sky over a thin dark blue horizon cut sharp against gold, with a blue shadow under every
stroke; the word lies mirrored in still water below it. A kingfisher stands on the O, its tail
falling across the N. Drawn cell by cell (cellpaint), the slant in half columns.
Colour 2 is never used in this piece.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import LIGHT, MEDIUM, DARK  # noqa: E402
from cellpaint import Picture, ramp, tone, flat  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402


def bright_top(a, b, first, second):
    """Two bright halves in one cell: the upper or left one whole, as the bird was drawn."""
    return (first, a, b - 8)

ROWS = 23
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-1-halcyon.ans")

# ---------------------------------------------------------------------------------------------
# The letters: halcyon's own chrome capitals, slanted, 14 half-cell pixels (7 rows) tall and 9
# columns wide. Each is filled by rows like polished metal: white and cyan sky above a dark blue
# horizon, the kingfisher's gold below it. '#' is inside a letter.
# ---------------------------------------------------------------------------------------------
def _n_glyph():
    """N: two stems and a diagonal two columns thick from the top left to the bottom right."""
    rows = []
    for y in range(14):
        line = ["#" if x < 3 or x > 6 else "." for x in range(10)]
        d = 2 + round(y * 5 / 13)
        for x in (d, d + 1):
            line[x] = "#"
        rows.append("".join(line))
    return rows


GLYPHS = {
    "H": ["###...###"] * 5 + ["#########"] * 2 + ["###...###"] * 7,
    "A": [".#######.", "#########"] + ["###...###"] * 4 + ["#########"] * 2 + ["###...###"] * 6,
    "L": ["###......"] * 12 + ["#########"] * 2,
    "C": [".########", "#########"] + ["###......"] * 10 + ["#########", ".########"],
    "Y": ["###...###"] * 4 + [".#######.", "..#####.."] + ["...###..."] * 8,
    "O": [".#######.", "#########"] + ["###...###"] * 10 + ["#########", ".#######."],
    "N": _n_glyph(),
}
WORD = "HALCYON"
LOGO_COL, LOGO_ROW = 1, 10  # top-left cell of the word
GAP = 2
SLANT = 3  # pixel rows per half column of slant

# The fill by pixel row: three cell rows of sky, white to cyan; a dark blue horizon a half row
# thin, cut sharp against the gold under it; three cell rows of gold going down to brown.
SKY = ramp((DARK, 15, 3, 15), (MEDIUM, 11, 3, 11), (MEDIUM, 3, 1, 3))
GOLD = ramp((DARK, 14, 6, 14), (MEDIUM, 14, 6, 14), (LIGHT, 14, 6, 6), 6)


REFLECT_GOLD = tone(LIGHT, 6, 0, 6)
REFLECT_SKY = tone(LIGHT, 3, 0, 0)


def chrome(p):
    if p < 6:
        return SKY[p // 2]
    if p == 6:
        return flat(1)
    if p == 7:
        return flat(14)
    return GOLD[min(3, (p - 8) // 2 + 1)]


def letter_samples():
    """{(x, y): cell row of the letter} in half columns and half rows of the picture."""
    out = {}
    col = LOGO_COL
    for ch in WORD:
        g = GLYPHS[ch]
        for y, line in enumerate(g):
            lean = (len(g) - 1 - y) // SLANT
            for x, c in enumerate(line):
                if c == "#":
                    for i in (0, 1):
                        out[(2 * (col + x) + i + lean, 2 * LOGO_ROW + y)] = y
        col += max(len(r) for r in g) + GAP
    return out


def draw_logo(pic):
    letters = letter_samples()
    # A blue drop shadow, a column right and half a row down.
    for (x, y) in letters:
        pic.set(x, y + 1, flat(1))
    for (x, y), p in letters.items():
        pic.set(x, y, chrome(p))
    # The word mirrored in still water below it, squeezed to half its height and broken by
    # ripples: the gold nearest the waterline, the sky's cyan deeper down.
    top = 2 * LOGO_ROW + 14 + 3
    for x in range(0, 160):
        if (x // 4) % 6 != 5:
            pic.set(x, top - 1, flat(1))  # the waterline
    for (x, y), p in letters.items():
        depth = (13 - p) // 2
        ry = top + depth
        if ry >= 2 * ROWS - 2:
            continue
        shift = 1 if depth % 2 else 0
        if (x // 3 + depth * 2) % 7 == 0:
            continue
        pic.set(x + shift, ry, REFLECT_GOLD if p >= 7 else REFLECT_SKY)


# ---------------------------------------------------------------------------------------------
# The kingfisher, facing left, as a half-block picture (one character = one pixel).
# ---------------------------------------------------------------------------------------------
BIRD_COL, BIRD_Y = 43, 1  # top-left pixel; its feet stand on the top of the O
# A legend value is a colour number, or (character, fg, bg, solid) for a shaded pixel: a cell
# whose two pixels share it is drawn with that shading character, else with the solid colour.
BIRD_LEGEND = {
    "k": 7, "K": 8,            # bill: grey ridge, dark grey mandibles
    "e": 0,                    # eye
    "o": 6, "r": 4, "Y": 14,   # orange breast, its shade, a yellow glint
    "O": (LIGHT, 14, 6, 6),   # the lit part of the breast: yellow dithered over brown
    "W": 15,                   # white throat and neck patch
    "B": 1, "b": 9, "c": 11,   # crown and tail blues, the bright back stripe and spots
    "C": 3,                    # the folded wing
    "f": 12,                   # feet
}
BIRD = [
    "............bBbBbb...............",
    "..........bBcBbbcbBb.............",
    ".........bcBbBcBbBcbb............",
    "........BbBbcBbBbBcbBB...........",
    "........BbBbbBbcBbBbbbB..........",
    "kkkkkkkkoOoeeoooOWWbbbB..........",
    "...KKKKKooooooooWWWbbbbB.........",
    "........WBbBbBbbBWWccbbbB........",
    "........WWWBBBBBcccCCCcbbB.......",
    ".........WWooooocCCcCCCCbB.......",
    ".........oOOOOoocCCCCcCCCB.......",
    ".........oOOOOOoocCcCCCCCCB......",
    ".........oOOOOOOocCCCcCCCB.......",
    ".........ooOOOOOorcCCCCCcCB......",
    "..........oOOOOoorcCcCCCCCB......",
    "..........ooOOoooor.cCCCcCCB.....",
    "...........ooooorr...cCCCCCCB....",
    "............rrrrr.....BBCCBBCB...",
    ".............f..f......BBBbbbB...",
    "......................BBbbbbB....",
    ".....................BBbbbB......",
    "....................BBbbB........",
]

def picture_pixels():
    """The bird and branch as a pixel grid: legend values as above, None where empty."""
    pix = [[None] * 80 for _ in range(2 * ROWS)]

    def stamp(art, legend, x0, y0):
        for y, line in enumerate(art):
            for x, c in enumerate(line):
                if c in legend and 0 <= x0 + x < 80 and 0 <= y0 + y < 2 * ROWS:
                    pix[y0 + y][x0 + x] = legend[c]

    stamp(BIRD, BIRD_LEGEND, BIRD_COL, BIRD_Y)
    return pix


def draw_bird(pic):
    """The bird over the letters: each of its half-cell pixels sets both halves of a column."""
    for y, line in enumerate(picture_pixels()):
        for x, p in enumerate(line):
            if p is None:
                continue
            t = tone(*p) if isinstance(p, tuple) else flat(p)
            pic.set(2 * x, y, t)
            pic.set(2 * x + 1, y, t)


def signature(canvas):
    s = "halcyon/qm97"
    col = 79 - len(s)
    canvas.text(col, 22, "halcyon", 9)
    canvas.put(col + 7, 22, "/", 8)
    canvas.text(col + 8, 22, "qm97", 3)


def tagline(canvas):
    """The piece's name in small letters, top left, over a thin rule that fades out."""
    canvas.text(3, 3, "the kingfisher's calm", 3)
    canvas.put(3, 3, "t", 11)
    for i, (fg, ch) in enumerate([(9, 0xC4)] * 14 + [(1, 0xC4)] * 5 + [(1, 0xFA)] * 3):
        canvas.put(3 + i, 4, ch, fg)
    canvas.text(3, 5, "a logo for quillmoor 97", 8)


def build():
    pic = Picture(ROWS, bright_top)
    draw_logo(pic)
    draw_bird(pic)
    canvas = pic.canvas()
    signature(canvas)
    tagline(canvas)
    return canvas


def check(path):
    """The file holds exactly ROWS rows and no colour 2 anywhere."""
    for c, r, _, attr in check_ansi_entry(path, ROWS):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"

if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "the kingfisher's calm", "halcyon", "quillmoor", "19970518")
    check(OUT)
    print("wrote", os.path.normpath(OUT))
