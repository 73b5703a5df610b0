"""halcyon: "the kingfisher's calm", a big-letter logo for the quillmoor 1997 ansi round.

The word is drawn on a half-block grid (one pixel = half a cell), then every cell that lies
wholly inside a letter is refilled with a shading character from a cyan-to-blue ramp; letter
tops carry a white highlight, strokes are lighter on their left edge and darker on their right,
and a dark grey drop shadow falls right and down. A kingfisher sits on a branch above "cyon".
Colour 2 is never used in this piece.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry, compose_pixels  # noqa: E402

ROWS = 23
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-1-halcyon.ans")

# ---------------------------------------------------------------------------------------------
# The letters, 26 pixels (13 rows) tall: ascenders in pixel rows 0-7, x-height 8-19,
# descender 20-25. '#' is inside a letter.
# ---------------------------------------------------------------------------------------------
GLYPHS = {
    "h": [
        ".##.......",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "###.####..",
        "#########.",
        "####..####",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....##.",
    ],
    "a": [
        "", "", "", "", "", "", "", "",
        "..#######.",
        ".#########",
        "####...###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "####..####",
        ".#########",
        "..#####.##",
    ],
    "l": [
        ".##.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "####",
        ".###",
        "..##",
    ],
    "c": [
        "", "", "", "", "", "", "", "",
        "..######.",
        ".########",
        "####...##",
        "###......",
        "###......",
        "###......",
        "###......",
        "###......",
        "###......",
        "####...##",
        ".########",
        "..######.",
    ],
    "y": [
        "", "", "", "", "", "", "", "",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "####..####",
        ".#########",
        "..####.###",
        ".......###",
        ".......###",
        "##....####",
        "#########.",
        ".#######..",
    ],
    "o": [
        "", "", "", "", "", "", "", "",
        "..######..",
        ".########.",
        "####..####",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "####..####",
        ".########.",
        "..######..",
    ],
    "n": [
        "", "", "", "", "", "", "", "",
        "##..####..",
        "#########.",
        "####..####",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "##.....##.",
    ],
}
GLYPH_H = 26
LOGO_COL, LOGO_ROW = 2, 9  # top-left cell of the word (pixel row 2 * LOGO_ROW)
GAP = 2


def logo_mask():
    """Pixel mask of the whole word in screen pixels: set of (x, y)."""
    mask = set()
    x0 = LOGO_COL
    for ch in "halcyon":
        g = GLYPHS[ch]
        w = max(len(r) for r in g)
        for y, line in enumerate(g):
            for x, c in enumerate(line):
                if c == "#":
                    mask.add((x0 + x, 2 * LOGO_ROW + y))
        x0 += w + GAP
    return mask


# Shading ramp, lightest first: (character, foreground, background). White over cyan, light
# cyan over cyan, cyan over blue, light blue over blue, blue into black.
RAMP = [
    (FULL, 15, 0),
    (DARK, 15, 3),
    (FULL, 11, 0),
    (DARK, 11, 3),
    (MEDIUM, 11, 3),
    (LIGHT, 11, 3),
    (FULL, 3, 0),
    (DARK, 3, 1),
    (MEDIUM, 3, 1),
    (LIGHT, 3, 1),
    (MEDIUM, 9, 1),
    (LIGHT, 9, 1),
    (FULL, 1, 0),
    (DARK, 1, 0),
]
# Ramp level of each cell row of the word, top to bottom (ascenders, x-height, descender).
ROW_LEVEL = [1, 2, 3, 4, 3, 4, 5, 10, 8, 7, 9, 10, 11]
RIM_LIGHT, RIM_TOP, RIM_SHADOW, LETTER_BASE = 11, 15, 8, 1


def RAMP_SOLID_AT(r):
    """The plain colour nearest a row's shading, for half-block cells at a letter's edge."""
    level = ROW_LEVEL[min(r, len(ROW_LEVEL) - 1)]
    return 11 if level < 6 else 3 if level < 10 else 9


def draw_logo(canvas):
    mask = logo_mask()

    def inside(col, row):
        return (col, 2 * row) in mask, (col, 2 * row + 1) in mask

    def open_above(x, y):
        """A top edge under open sky, not the floor of a counter (which stays unlit)."""
        return all((x, y - k) not in mask for k in range(1, GLYPH_H))

    for row in range(LOGO_ROW, LOGO_ROW + GLYPH_H // 2 + 1):
        r = min(row - LOGO_ROW, len(ROW_LEVEL) - 1)
        for col in range(80):
            t, b = inside(col, row)
            if t and b:
                # Inside a stroke: shade by row; the left column one step lighter, the right
                # column two steps darker, so every stroke reads round.
                level = ROW_LEVEL[r]
                if not any(inside(col - 1, row)):
                    level -= 1
                if not any(inside(col + 1, row)):
                    level += 2
                ch, fg, bg = RAMP[max(0, min(len(RAMP) - 1, level))]
                if (col, 2 * row - 1) not in mask and open_above(col, 2 * row):
                    # The stroke starts on this cell's top pixel: a white rim over the fill.
                    ch, fg, bg = UPPER, RIM_TOP, 3 if level < 9 else 1
                canvas.put(col, row, ch, fg, bg)
            elif b:
                # Top edge of a stroke: a white rim under open sky, the fill inside a counter.
                if open_above(col, 2 * row + 1):
                    canvas.put(col, row, LOWER, RIM_TOP, 0)
                else:
                    canvas.put(col, row, LOWER, RAMP_SOLID_AT(r), 0)
            elif t:
                # Bottom edge: the stroke's dark base over its own shadow.
                canvas.put(col, row, LOWER, RIM_SHADOW, LETTER_BASE)
            else:
                above = (col, 2 * row - 1) in mask
                lit = all(inside(col + 1, row))
                shaded = all(inside(col - 1, row))
                if lit and not shaded:
                    canvas.put(col, row, 0xDE, RIM_LIGHT, 0)
                elif shaded and not lit:
                    canvas.put(col, row, 0xDD, RIM_SHADOW, 0)
                elif above:
                    canvas.put(col, row, UPPER, RIM_SHADOW, 0)


# ---------------------------------------------------------------------------------------------
# The kingfisher, facing left, as a half-block picture (one character = one pixel).
# ---------------------------------------------------------------------------------------------
BIRD_COL, BIRD_Y = 46, 2  # top-left pixel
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

# The branch: a bare alder twig from the right edge, in screen pixels (x, y).
BRANCH_LEGEND = {"n": 6, "N": 8, "h": 7, "d": 0}
BRANCH_COL, BRANCH_Y = 36, 17
BRANCH = [
    "..hh............................................",
    "...nh...........................................",
    "....nh..........................................",
    ".....nhhhhhhhhh.................................",
    "...hhnnnnnnnnnnhhhhhhhhhhhhhhhh.................",
    "..nnnnNNNNnnnnnnnnnnnnnnnnnnnnnnhhhhhhhhhhhhhhhhh",
    ".NNN.....NNNNNNNNnnnnNNNdnnnnnnnnnnnnnnnnnnnnnnnn",
    "...............NNNNNNN..NNNNNNNNNNNNnnnnnnnnnnnnn",
    "............................NN....NNNNNNNNNNNNNNN",
    "..................................NN........NN...",
]


def picture_pixels():
    """The bird and branch as a pixel grid: legend values as above, None where empty."""
    pix = [[None] * 80 for _ in range(2 * ROWS)]

    def stamp(art, legend, x0, y0):
        for y, line in enumerate(art):
            for x, c in enumerate(line):
                if c in legend and 0 <= x0 + x < 80 and 0 <= y0 + y < 2 * ROWS:
                    pix[y0 + y][x0 + x] = legend[c]

    stamp(BRANCH, BRANCH_LEGEND, BRANCH_COL, BRANCH_Y)
    stamp(BIRD, BIRD_LEGEND, BIRD_COL, BIRD_Y)
    return pix


def draw_picture(canvas):
    compose_pixels(canvas, picture_pixels())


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
    canvas = Canvas(ROWS)
    draw_picture(canvas)
    draw_logo(canvas)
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
