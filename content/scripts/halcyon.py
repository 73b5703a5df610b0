"""halcyon: "the kingfisher's calm", a logo for the quillmoor 1997 ansi round.

The word HALCYON in heavy italic capitals, each leaning a good way to the right, filled with a
chrome of sky over a low horizon: light cyan at the top, white where the sky meets the horizon,
a dark blue horizon line that rises and falls along the word, brown ground under it warming to
gold at the foot of each letter. Glints of white sit on some letters, not all. A dark blue
outline and a grey drop shadow set the word off the black. A kingfisher stands on the L,
orange breast lit from the left, blue back with its cyan streak, and under the word the still
water gives back the letters, broken into lines by the ripples.

Drawn on half-block pixels (pixelbrush): x 0..79, y 0..45.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelbrush import Art, grain  # noqa: E402
import math  # noqa: E402

ROWS = 23
W = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-1-halcyon.ans")

# The capitals, 16 pixel rows each, '#' the ink; drawn upright and leant when placed.
GLYPHS = {
    "H": ["###...###"] * 6 + ["#########"] * 3 + ["###...###"] * 7,
    "A": ["..#####..", ".#######.", "####.####", "###...###", "###...###", "###...###",
          "#########", "#########", "#########"] + ["###...###"] * 7,
    "L": ["###......"] * 13 + ["#########"] * 3,
    "C": [".########", "#########", "###......"] + ["###......"] * 10 +
         ["###......", "#########", ".########"],
    "Y": ["###...###"] * 5 + ["####.####", ".#######.", "..#####.."] + ["...###..."] * 8,
    "O": [".#######.", "#########", "###...###"] + ["###...###"] * 10 +
         ["###...###", "#########", ".#######."],
}


def n_glyph():
    """N: two stems and a diagonal stroke that runs down between them."""
    rows = []
    for k in range(16):
        d = 3 + (k * 3) // 15
        line = "".join("#" if i < 3 or i > 5 or d - 1 <= i <= d else "." for i in range(9))
        rows.append(line)
    return rows


GLYPHS["N"] = n_glyph()

WORD = "HALCYON"
TOP = 18           # the letters' top pixel row
SLANT = 0.4       # columns the letters lean per pixel row
LEFT = 2
GAP = 1


def letter_mask():
    """The leant word: {(x, y): (letter index, row in the letter)}."""
    mask = {}
    x0 = LEFT
    for i, ch in enumerate(WORD):
        rows = GLYPHS[ch]
        width = len(rows[0])
        for j, line in enumerate(rows):
            shift = (15 - j) * SLANT
            for k, p in enumerate(line):
                if p != "#":
                    continue
                # each ink pixel covers a leant span of one column
                x = int(x0 + k + shift + 0.5)
                mask[(x, TOP + j)] = (i, j)
        x0 += width + GAP
    return mask


def horizon(x):
    """The chrome's horizon row within a letter: it rises and falls along the word."""
    return 8.4 + 1.4 * math.sin(x / 11.0 + 0.6) + 0.5 * math.sin(x / 4.3)


def chrome(x, j, left_open, right_open):
    """The fill colour at column x, row j of a letter: sky above the horizon, gold below; each
    stroke lit on its left edge and shaded on its right, so the strokes keep their shape."""
    hz = horizon(x)
    if hz - 0.5 <= j < hz + 0.5:
        return 15                                     # the horizon, a line of white
    if j < hz:
        if j == 0:
            return 15 if left_open else 11
        return 15 if left_open and j < 3 else 3 if right_open else 11
    if j == 15:
        return 6
    return 15 if left_open and j > 13 else 6 if right_open else 14


GLINTS = [(0, 3, 3), (3, 5, 1), (5, 6, 11)]   # (letter, column in it, row)


def draw_logo(art):
    mask = letter_mask()
    # the drop shadow, down and to the right
    for (x, y) in mask:
        for dx, dy in ((1, 1),):
            p = (x + dx, y + dy)
            if p not in mask:
                art.set(*p, 1)
    for (x, y), (i, j) in mask.items():
        art.set(x, y, chrome(x, j, (x - 1, y) not in mask, (x + 1, y) not in mask))
    # glints: a small white cross on a few letters' sky
    x0s = []
    x0 = LEFT
    for ch in WORD:
        x0s.append(x0)
        x0 += len(GLYPHS[ch][0]) + GAP
    for i, k, j in GLINTS:
        x = int(x0s[i] + k + (15 - j) * SLANT + 0.5)
        y = TOP + j
        for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
            if (x + dx, y + dy) in mask:
                art.set(x + dx, y + dy, 15)
    return mask


def reflection(art, mask):
    """The word given back by still water under it, upside down: every other line of it, in
    dark blue with the sky's light blue in its upper part, each line pushed a little by the
    ripples, fewer lines the deeper it goes."""
    bottom = TOP + 16
    for k in range(0, 9):
        y = bottom + 2 + k
        if y >= 2 * ROWS - 2:
            break
        if k % 2 == 1:
            continue                # the lines of still water between the ripples
        src = bottom - 1 - k * 2
        shift = int(round(1.5 * math.sin(k * 1.9 + 0.4)))
        for x in range(W):
            if (x - shift, src) in mask:
                if grain(x, y, 7) < 0.08 + 0.1 * k:
                    continue        # the ripples break the deeper lines up
                art.set(x, y, 9 if k == 0 and grain(x, y, 8) < 0.5 else 1)


# The kingfisher, facing left, one letter a pixel: B light blue, b blue, c light cyan, K black,
# k dark grey, O orange-brown breast, y its lit edge, o dark red (its shadow side), W white,
# r red (feet).
BIRD = [
    ".......bbbb.....",
    "......bBcBcbb...",
    ".....bBBcBBBbb..",
    "....bBKBBBBcBbb.",
    "kkkkkkOWbBBBBbb.",
    ".KKKKOObWWbBcbb.",
    ".....WOObbBBcBb.",
    ".....OOOObBcBbb.",
    ".....yOOOobBcbb.",
    ".....yOOOobBBcb.",
    "......OOOobbBcbb",
    ".......oOobbbbbb",
    "........rr..bbbb",
    "........r.r...bb",
]
BIRD_COLOURS = {"B": 9, "b": 1, "c": 11, "K": 0, "k": 8, "O": 6, "o": 4, "y": 14, "W": 15,
                "r": 12}


def draw_bird(art, mask):
    # stand it on the Y's right arm, its bill over the C
    x0 = LEFT + sum(len(GLYPHS[ch][0]) + GAP for ch in WORD[:4])
    stem = int(x0 + 7 + 15 * SLANT + 0.5)      # the Y's right arm
    top = TOP - len(BIRD) + 1
    left = stem - 8
    for j, line in enumerate(BIRD):
        for i, p in enumerate(line):
            if p in BIRD_COLOURS:
                art.set(left + i, top + j, BIRD_COLOURS[p])


def bright_top(top, bottom):
    """Two bright halves in one cell: the upper one, so each band keeps its top edge."""
    return (FULL, top, 0)


def build():
    art = Art(ROWS)
    mask = draw_logo(art)
    reflection(art, mask)
    draw_bird(art, mask)
    # the piece's name in small letters, top left, over a thin rule that fades out
    art.text(3, 3, "the kingfisher's calm", 3)
    art.cell(3, 3, "t", 11)
    for i, (fg, ch) in enumerate([(9, 0xC4)] * 14 + [(1, 0xC4)] * 5 + [(1, 0xFA)] * 3):
        art.cell(3 + i, 4, ch, fg)
    art.text(3, 5, "a logo for quillmoor 97", 8)
    s = "halcyon/qm97"
    col = 79 - len(s)
    art.text(col, 22, "halcyon", 9)
    art.cell(col + 7, 22, "/", 8)
    art.text(col + 8, 22, "qm97", 3)
    return art.canvas(bright_pair=bright_top)


def check(path, canvas):
    """The file holds exactly ROWS rows and no colour 2 anywhere."""
    for c, r, _, attr in check_ansi_entry(path, ROWS, canvas):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "the kingfisher's calm", "halcyon", "quillmoor", "19970518")
    check(OUT, canvas)
    print("wrote", os.path.normpath(OUT))
