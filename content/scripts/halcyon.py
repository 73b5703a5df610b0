"""halcyon: "the kingfisher's calm", the artist's own handle as a logo.

HALCYON in heavy italic capitals, each letter typed as its own map. Every stroke is shaded as a
tube lit from the upper left: a white or light cyan edge where the stroke faces the light, cyan
through its body, blue where it turns away to the lower right. Each letter keeps its own ramp,
its own lean of the light and its own glints, and the kingfisher's orange, thrown back by the
water, shows low on the last stroke of each letter, higher on some than others. A kingfisher
stands on the top of the L: a big head with a barred crown, a dark dagger bill, orange cheek and
breast, the white neck patch, a blue back with the cyan streak, a short tail. Under the word the
still water gives each letter back upside down, slanting the other way, darker, and broken into
ripples that shift each line a little left or right, with dark troughs between them.

Letters, bird and water lines are typed here as maps; the script only shears the capitals,
shades each stroke from its own edges and lays the mirrored rows, row by row, at the offsets the
RIPPLES table gives. No colour 2.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 23
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-1-halcyon.ans")

TOP = 19  # pixel row of the capitals' top
HEIGHT = 16  # pixel rows of a capital
WATER = TOP + HEIGHT  # first pixel row of the water

# The capitals, upright; the script slants them (3 pixels over the height).
LETTERS = {
    "H": [
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "########",
        "########",
        "########",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "####.####",
    ],
    "A": [
        "..####..",
        ".######.",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "########",
        "########",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "###..###",
        "####..####",
    ],
    "L": [
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###....#",
        "###...##",
        "########",
        "#########",
    ],
    "C": [
        "..######",
        ".#######",
        "###...##",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###...##",
        ".#######",
        "..######",
    ],
    "Y": [
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        ".###.###.",
        "..#####..",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "...###...",
        "..#####..",
    ],
    "O": [
        "..#####..",
        ".#######.",
        "####.####",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "####.####",
        ".#######.",
        "..#####..",
    ],
    "N": [
        "####....###",
        "#####...###",
        "######..###",
        "###.##..###",
        "###.###.###",
        "###..##.###",
        "###..######",
        "###...#####",
        "###...#####",
        "###....####",
        "###....####",
        "###.....###",
        "###.....###",
        "###.....###",
        "###.....###",
        "####....###",
    ],
}

# (letter, ramp of the stroke's body from the lit upper left of the letter to its lower right,
# the colour of the edge facing the light, of the edge turned away, how far the water's warm
# glow climbs the letter in pixel rows, white glints as (x, y) in the letter's own upright map,
# and how the light's fall leans across the letter and down it)
WORD = [
    ("H", [11, 3, 3, 3, 3], 15, 1, 3, [(0, 1), (5, 6)], (0.5, 0.8)),
    ("A", [11, 11, 3, 3, 1], 15, 1, 5, [(3, 0), (1, 2)], (0.7, 0.6)),
    ("L", [11, 3, 3, 3, 3], 15, 1, 2, [(0, 1), (4, 14)], (0.3, 0.9)),
    ("C", [11, 11, 3, 3, 9], 15, 1, 0, [(2, 0), (1, 1)], (0.8, 0.5)),
    ("Y", [11, 3, 3, 3, 1], 15, 1, 6, [(0, 1), (6, 1), (3, 5)], (0.4, 0.8)),
    ("O", [11, 11, 3, 9, 1], 15, 1, 4, [(2, 0), (1, 1), (0, 3)], (0.6, 0.7)),
    ("N", [11, 11, 3, 3, 3], 15, 1, 3, [(0, 1), (8, 1)], (0.5, 0.9)),
]

SLANT = 4


def shift(y):
    """The italic shift of letter row y (its top row leans furthest right)."""
    return (SLANT * (HEIGHT - 1 - y) + HEIGHT // 2) // (HEIGHT - 1)


def letter_pixels(name, body, lit_edge, far_edge, glow, glints, lean):
    """The shaded pixels of one upright capital as {(x, y): colour}."""
    rows = LETTERS[name]
    width = max(len(line) for line in rows)

    def ink(x, y):
        return 0 <= y < len(rows) and 0 <= x < len(rows[y]) and rows[y][x] == "#"

    pix = {}
    for y, line in enumerate(rows):
        for x, ch in enumerate(line):
            if ch != "#":
                continue
            # the light falls from the upper left: each letter is lighter there
            g = lean[0] * x / width + lean[1] * y / HEIGHT
            colour = body[min(len(body) - 1, int(g * len(body)))]
            if not ink(x, y - 1):
                colour = lit_edge if g < 0.45 else 11  # a top edge catches the sky
            elif not ink(x - 1, y) and g < 0.3:
                colour = 11
            elif not ink(x, y + 1):
                colour = 9  # an underside, lit from below by the water
            elif not ink(x + 1, y) and y >= HEIGHT - 1 - glow and x > width // 2:
                # the kingfisher's orange, thrown back by the water onto the letter's last stroke
                colour = 6 if y < HEIGHT - 2 else 12
            elif not ink(x + 1, y) and g > 0.55:
                colour = far_edge
            pix[(x, y)] = colour
    for x, y in glints:
        pix[(x, y)] = 15
    return pix


def kerned(names):
    """Left pixel of each capital: as close to the one before as leaves a black pixel between
    them on every row."""
    lefts, right = [], [-99] * HEIGHT
    for name in names:
        rows = LETTERS[name]
        left = -99
        for y, line in enumerate(rows):
            first = line.index("#")
            left = max(left, right[y] + 2 - first - shift(y))
        left = max(left, 0)
        lefts.append(left)
        for y, line in enumerate(rows):
            right[y] = left + shift(y) + line.rindex("#")
    return lefts, max(right)


# The kingfisher, facing left, standing on the top of the L's stem.
# b blue  B light blue  C light cyan  c cyan  n brown (orange)  R light red  W white
# K black  k dark grey  w light grey  r red
BIRD_KEY = {"b": 1, "B": 9, "C": 11, "c": 3, "n": 6, "R": 12, "W": 15, "K": 0, "k": 8,
            "w": 7, "r": 4, "Y": 14}
BIRD = [
    "..........bbbbbb.......",
    "........bbBbbbbBb......",
    ".......bbbbBbbbbbb.....",
    "......bBbbbbbBbbBbb....",
    "......bbbBbbbbbbbbbb...",
    ".....bbBbbbbBbbBbbBb...",
    "wwwkkkkKnnnRWnnnbbbbb..",
    "kkkkkkkkKnnKKnnWWWbbbb.",
    "...kkkkkKnbbbbbnWWbbBb.",
    ".........WWnnnbbBbBbCb.",
    ".........WnnRnnbBBbBCBb",
    "..........nnnRnnbBBbCBb",
    "..........nnRnnnbbBBCbb",
    "...........nnnnnnbbBCcb",
    "............nnnnn.bbBCb",
    "............rr.rr..bbcb",
    "...........rrr.rrr..bbb",
]
# Each reflected pixel row under the word: the letter row it mirrors and how far the ripple it
# lies in pulls it sideways (pixels), or None for the thin dark line between two ripples.
# The water foreshortens the word, so it gives back every other row or so.
RIPPLES = [(15, 0), (14, 0), (12, 0), (11, 0), None, (8, 1), (7, 1), (6, 1), (4, -1), (2, -1),
           None]
# Where the far water breaks the lowest lines apart: per line, the columns cut out.
BREAKS = [
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "........................x.......................................x...............",
    "................................................................................",
    "...........x............................x.........................x.............",
    "......x...............x..........x..............x.............................x.",
    "...x......xx............xx...........x.....xx........x......x...xx..............",
]
# The water gives the word back darker: its sky-lit edges in cyan, the rest in blue, and the
# deeper the line the less of the cyan survives.
NEAR = {15: 11, 11: 3, 3: 3, 9: 3, 1: 1, 6: 3, 12: 3}
MID = {15: 3, 11: 3, 3: 3, 9: 3, 1: 1, 6: 3, 12: 3}
DEEP = {15: 3, 11: 3, 3: 1, 9: 1, 1: 1, 6: 1, 12: 1}
FAR = {15: 3, 11: 1, 3: 1, 9: 1, 1: 1, 6: 1, 12: 1}


def main():
    sheet = Sheet(ROWS)
    word = {}
    lefts, right = kerned([w[0] for w in WORD])
    start = (80 - right - 1) // 2
    for (name, *shading), left in zip(WORD, lefts):
        for (x, y), colour in letter_pixels(name, *shading).items():
            word[(start + left + x + shift(y), TOP + y)] = colour
    for (x, y), colour in word.items():
        sheet.set(x, y, colour)
    check_map(BIRD, len(BIRD[0]), name="BIRD")
    # the bird's feet stand on the top of the L's stem
    stem = start + lefts[2] + shift(0)
    sheet.paint(BIRD, dict(BIRD_KEY, **{".": None}), stem - 12, TOP - len(BIRD))
    check_map(BREAKS, 80, len(RIPPLES), "BREAKS")
    for k, line in enumerate(RIPPLES):
        if line is None:
            continue  # a dark trough between two ripples
        src, pull = line
        y = WATER + k
        for (x, sy), colour in word.items():
            if sy != TOP + src:
                continue
            # a mirror: the slant runs the other way under the water
            mx = x - 2 * shift(src) + SLANT + pull
            if 0 <= mx < 80 and BREAKS[k][mx] == ".":
                sheet.set(mx, y, (DEEP if k == 0 else NEAR if k < 4 else MID if k < 7 else DEEP if k < 9 else FAR)[colour])
    sheet.text(55, 1, "the kingfisher's calm", 11)
    for i in range(21):
        sheet.cell(55 + i, 2, 0xC4, 9 if i < 12 else 1)
    sheet.text(55, 3, "halcyon, by halcyon", 8)
    sheet.text(66, ROWS - 1, "halcyon", 9)
    sheet.cell(73, ROWS - 1, "/", 8)
    sheet.text(74, ROWS - 1, "qm97", 3)
    canvas = sheet.canvas()
    canvas.save(OUT, "the kingfisher's calm", "halcyon", "quillmoor", "19970518")
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"


if __name__ == "__main__":
    main()
