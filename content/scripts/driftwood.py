"""driftwood: "low tide at the end of the day", a coast at dusk.

The sun sits on the sea, half gone. Over it the sky lies in long horizontal bands that bow up a
little round the sun: white and yellow at the horizon, light red, red, magenta, blue, and black
at the top with a few stars; each band's edge steps in half blocks of its own lengths. Three long
thin clouds cross the glow, their bodies darker than the sky behind them, lit from below. The
sun lays a broken path of glints over the dark sea, narrowing to the horizon.

On the right a basalt headland stands against the light: its face towards us is in shadow,
black and dark grey masses with a few ledges and uneven column seams, rim-lit red and light red
only along its sea-facing edge and the tops of its ledges; turf (the only colour 2 of the piece)
caps it with a ragged edge. On the beach a wet strip gives the glow back, a dune's lit crest
curves up to the cliff foot, and a big drift log lies aslant across the foreground: dark,
rim-lit along its top, a broken branch stub, roots splayed at its far end and its cut end a
round face with its rings.

Every form is typed as a table or a pixel map in this script.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")

SUN_X = 25
HORIZON = 26  # first pixel row of the sea
SHORE = 35  # first pixel row of the wet sand

# The sky, top down: each band's colour, its top edge in pixel rows far from the sun, and how
# far it bows up over the sun. The glow lies along the horizon, so the bow is wide and low.
BANDS = [(1, 3, 1.0, 21), (5, 9, 3.0, 21), (4, 14, 4.0, 23), (12, 19, 4.5, 24), (14, 25, 1.0, 14)]
# Where a band's edge is nudged from its curve: (band, first column, last column, pixel rows).
NUDGES = [
    (0, 0, 6, 1), (0, 31, 44, -1), (0, 62, 79, 1), (0, 20, 24, -1),
    (1, 0, 9, -1), (1, 46, 57, 1), (1, 66, 79, -1),
    (2, 40, 47, 1), (2, 58, 70, -1),
    (3, 47, 55, 1),
    (4, 0, 9, 2), (4, 44, 79, 2),
]
STARS = [(5, 1, 15), (14, 0, 7), (29, 2, 7), (41, 0, 15), (52, 1, 7), (63, 0, 7), (72, 2, 15),
         (36, 1, 7), (9, 2, 7)]

# Long thin clouds: left pixel, top pixel row, map. d body (darker than the sky behind), l its
# lit underside, L where the underside catches the most light.
CLOUDS = [
    (2, 15, {"d": 5, "l": 14, "L": 15}, [
        "         dddddddd                       ",
        "  ddddddddddddddddddddddd     dddddddddd",
        "     lllllLLLLlllll  llll       lllll   ",
    ]),
    (33, 10, {"d": 1, "l": 12, "L": 13}, [
        "           ddddd                   ",
        "   dddddddddddddddddd      ddddd   ",
        "ddddddlllllLLLLllddddddddddddddddd ",
        "   llll       lllll    lllllll  lll",
    ]),
    (6, 6, {"d": 0, "l": 13, "L": 13}, [
        "        dddddd           ",
        "dddddddddddddddddddddd   ",
        "  llll  llllllllll  lllll",
    ]),
]

SUN = [  # the half disc on the horizon; white and yellow cannot share a cell, so its steps
    # fall on whole cells
    "   WWWWWWW   ",
    "  rrrrrrrrr  ",
    " WWWWWWWWWWW ",
    "rrrrrrrrrrrrr",
    "WWWWWWWWWWWWW",
    "WWWWWWWWWWWWW",
]
# Two thin dark strands of cloud drawn across the sun's upper half, each its own length:
# pixel row, first and last column.
STRANDS = [(21, 13, 36), (21, 39, 42), (23, 17, 32)]

# The sun's path on the sea, one pixel row a line from the horizon down: glints broken apart,
# wider towards the shore.
PATH = [
    "      YWWY      ",
    "                ",
    "     RYW YR     ",
    "                ",
    "    RY  WY R    ",
    "                ",
    "   R YYW  YWR   ",
    "  R            R",
    " RY  YWW Y  RYY ",
]
# A few ripples catching the sky, far fewer near the horizon.
RIPPLES = [(40, 28, 3, 5), (8, 29, 2, 9), (48, 31, 4, 5), (14, 32, 3, 5), (3, 33, 5, 9),
           (38, 33, 3, 9), (44, 30, 2, 9)]

# The headland, pixel map from pixel row 3, columns 54-79. K black, D dark grey, n brown
# (where the rock turns a little to the glow), r red and R light red the rim light on its
# sea-facing edge and ledge tops, Y the brightest lip, g turf, G turf catching the light.
CLIFF_TOP, CLIFF_LEFT = 3, 54
CLIFF = [
    "                       G  ",
    "                   G  Ggg ",
    "                 GgG gggggG",
    "            G  GGggggggggggg",
    "          GgGGgggggggggggggg",
    "       G GgggggggggggggggKgg",
    "      GGggggggggggggggggKKgg",
    "     GgggggggggKgggggggKKKKg",
    "     RggggKKKKKKggggggKKKKKK",
    "     RrgKKDDDKKKKggKKKKKKKKK",
    "     RrDDDDDDKDDKKKKKDKKKKKK",
    "     RrDDnDDDKDDDKKKKDKKKKKK",
    "      RrDnDDDKDDDDKKKDDKKKKK",
    "      RrDDDDDKDDDDKKKDDKKKKK",
    "      RrnDDDDKDDDDKKKDDKKKKK",
    "    YRRRrnDDKKDDDDKKKDDKKKKK",
    "    RrKKKKKKKKKKDDDKKKDKKKKK",
    "    RrnDDDDKKKKKKDDKKKDKKKKK",
    "    RnDDDDDDKDDKKKDKKKDDKKKK",
    "    RrDDDDDDKDDDKKKKKKDDKKKK",
    "     RrDDDDDKDDDDKKKKKKDKKKK",
    "     RnDDDDDKDDDDKKKKKKDKKKK",
    "     RrDDDDDKKDDDDKKKKKKKKKK",
    "  YRRRrnDDDDKDDDDDKKKKKKKKKK",
    "  RrKKKKKKKKKKKKDDDKKKKKKKKK",
    "  RrnDDDDDKKKKKKKDDKKKDKKKKK",
    " RnDDDDDDDDKKDDDKKKKKKDKKKKK",
    " RrDDDDDDDDKDDDDDKKKKKDDKKKK",
    "RrDDDDDDDDDKDDDDDKKKKKDKKKKK",
    "RrnDDDDDDDDKDDDDKKKKKKDKKKKK",
    "RrDDDDDDDDKKDDDDKKKKKKKKKKKK",
    "YRrDDDDDDDKDDDDDKKKKKKKKKKKK",
    "RrnDDDDDDDKDDDDKKKKKKKKKKKKK",
]
CLIFF_KEY = {"K": 0, "D": 8, "n": 6, "r": 4, "R": 12, "Y": 14, "g": 2, "G": 10}

# The beach under the sea, per pixel row: the wet strip gives the glow back (by the sun's
# column), then dry sand to the dune crest, then the crest's near face in shade.
# The dune crest, pixel row per 8 columns, rising to the cliff foot.
CREST = [40, 40, 40, 39, 39, 39, 39, 39, 38, 38, 38, 38, 38, 38, 37, 37, 37, 36, 36, 36]
# a nearer dune whose crest runs down the other way, per 4 columns
DUNE = [48, 48, 48, 48, 47, 47, 47, 46, 46, 46, 46, 45, 45, 45, 44, 44, 45, 45, 46, 48]
# ripple marks in the shaded sand in front: left pixel, row, length
RIBS = []
# the wet strip's top edge: where the last wave reached, per 4 columns (pixel rows)
WASH = [35] * 20

# The log: its top edge (pixel row) from the cut end to the roots, as runs (length, row), its
# foot likewise. The trunk thins and rises away from us.
LOG_TOP = [(7, 38), (13, 37), (12, 36), (8, 35)]
LOG_FOOT = [(7, 47), (8, 46), (9, 45), (6, 44), (6, 43), (4, 42)]
LOG_START = 13  # first trunk column, just behind the cut face
# where the warm light wraps a little further round the trunk's upper flank
SHEEN = set(range(13, 19)) | set(range(24, 27)) | set(range(33, 38)) | {44, 45}
# where a crack of the grain runs along the trunk's shaded flank
GRAIN = set(range(16, 23)) | set(range(27, 29)) | set(range(35, 44)) | {47, 48}
# Long checks in the bark of the shaded flank, each its own length: first and last column, and
# how far under the rim.
BARK = [(15, 22, 5), (26, 33, 4), (20, 24, 6), (36, 44, 4), (40, 43, 5), (47, 51, 4), (30, 32, 6)]
# pixels added by hand: the broken stub, the roots splayed at the far end, cracks in the bark
LOG_EXTRA = {
    "K": [(30, 37), (31, 37), (32, 37), (31, 35), (32, 35), (31, 36), (32, 36), (30, 36),
          (24, 45), (25, 45), (26, 44), (27, 44), (36, 43), (37, 43), (38, 43), (39, 42)],
    "D": [(33, 36), (32, 34)],
    "R": [(30, 35), (29, 36), (33, 35)],
    "Y": [(31, 34)],
}


def band_top(k, x):
    colour, base, bow, width = BANDS[k]
    edge = base - bow * math.exp(-(((x - SUN_X) / width) ** 2))
    for band, first, last, dy in NUDGES:
        if band == k and first <= x <= last:
            edge += dy
    return int(round(edge))


def sky(sheet):
    for x in range(80):
        tops = [band_top(k, x) for k in range(len(BANDS))]
        for y in range(HORIZON):
            colour = 0
            for k, top in enumerate(tops):
                if y >= top:
                    colour = BANDS[k][0]
            sheet.set(x, y, colour)
    for x, y, colour in STARS:
        sheet.set(x, y, colour)
    for left, top, key, rows in CLOUDS:
        sheet.paint(rows, key, left, top)
    for y, first, last in STRANDS:
        for x in range(first, last + 1):
            sheet.set(x, y, 4)
    sheet.paint(SUN, {"W": 15, "Y": 14, "r": 4}, SUN_X - 6, HORIZON - len(SUN))


def sea(sheet):
    for y in range(HORIZON, SHORE + 3):
        for x in range(80):
            sheet.set(x, y, 1)
    for x, y, n, colour in RIPPLES:
        for i in range(n):
            sheet.set(x + i, y, colour)
    for j, line in enumerate(PATH):
        left = SUN_X - len(line) // 2
        for i, ch in enumerate(line):
            if ch != " ":
                sheet.set(left + i, HORIZON + j, {"Y": 14, "W": 15, "R": 12}[ch])


def beach(sheet):
    for x in range(80):
        wash = WASH[x // 4]
        crest = CREST[x // 4]
        near_sun = abs(x - SUN_X)
        for y in range(wash, 48):
            if y < wash + 1:
                # the wet strip gives the glow back: yellow under the sun, red, then magenta
                colour = 14 if near_sun < 4 else 12 if near_sun < 9 else 4 if near_sun < 20 else 5
                if x >= 53:
                    colour = 1  # under the headland the wet sand holds only its dark
            elif y < crest:
                colour = 6
            elif y == crest:
                colour = 12 if x > 54 else 6  # lit only where it climbs to the cliff foot
            elif y < DUNE[x // 4]:
                colour = 4  # the crest's near face, in shade
            elif y == DUNE[x // 4]:
                colour = 12
            else:
                colour = 6
            sheet.set(x, y, colour)
    # ripple marks in the dune's shaded face, each its own length, curving with the crest
    for x, y, n in RIBS:
        for i in range(n):
            sheet.set(x + i, y + (i * 3) // (n + 4), 6)


# Blocks fallen from the headland, lying at its foot: left pixel, top row, map (K black, D dark
# grey, R their lit tops and sea-facing sides, n brown).
BLOCKS = [
    (57, 36, ["  RRRn   ", " DDDDDKK ", "DDDDKKKKK", "KKKKKKKK "]),
    (68, 39, ["   RRn    ", "  DDDDDK  ", " DDDDKKKKK", "KKKKKKKKK "]),
]


# The roots splayed at the far end, silhouetted against the sea and the sand: K the roots, D
# where one turns to the sky, R and Y their lit upper edges.
ROOTS_LEFT, ROOTS_TOP = 49, 31
ROOTS = [
    "       R     ",
    "      RK   Y ",
    "   R  K   RK ",
    "   KR K  RK  ",
    "    K KRRK   ",
    "   YKKKKK  RR",
    " RRKKKKKKKKKK",
    "KKKKKKKKKK  K",
    "KKKKKKKDKK   ",
    "KKKKKK KKK   ",
    "KKKKK   KK   ",
    "KKKK     KR  ",
    " KK       K  ",
]


def log(sheet):
    def edge(runs):
        out, x = {}, LOG_START
        for n, y in runs:
            for i in range(n):
                out[x + i] = y
            x += n
        return out

    top, foot = edge(LOG_TOP), edge(LOG_FOOT)
    for x in sorted(top):
        t, f = top[x], foot.get(x, foot[max(foot)])
        for y in range(t, f + 1):
            depth = y - t
            colour = 14 if depth == 0 else 6 if depth == 1 and x in SHEEN else 8
            if depth > 3 or (depth == 3 and x in GRAIN):
                colour = 0  # the body of the trunk is in its own shadow, split by its grain
            sheet.set(x, y, colour)
        sheet.set(x - 2, f + 1, 0)  # its shadow thrown towards us
    for first, last, depth in BARK:
        for x in range(first, last + 1):
            if top[x] + depth < foot.get(x, 99) - 1:
                sheet.set(x, top[x] + depth, 8)
    for key, pts in LOG_EXTRA.items():
        for x, y in pts:
            sheet.set(x, y, {"K": 0, "D": 8, "R": 12, "Y": 14}[key])
    sheet.paint(ROOTS, {"K": 0, "D": 8, "R": 12, "Y": 14}, ROOTS_LEFT, ROOTS_TOP)
    # the cut end: a round face of pale wood in a dark ring of bark, two growth rings about a
    # heart a little off centre, the bark's upper rim catching the light
    for j, line in enumerate(FACE):
        for i, ch in enumerate(line):
            if ch != " ":
                sheet.set(FACE_LEFT + i, FACE_TOP + j, FACE_KEY[ch])


# The log's cut end, typed: k bark in shade, R its lit rim, n the wood, r the rings, K the heart
# and the check split across it.
FACE_LEFT, FACE_TOP = 2, 37
FACE_KEY = {"k": 8, "K": 0, "R": 12, "n": 6, "r": 4}
FACE = [
    "   RRRRk   ",
    "  RnnnnnKk ",
    " Rnnrrrrnnk",
    "Rnnrnnnnrnk",
    "Rnrnnrrnrnk",
    "knrnrKrnrnk",
    "knrnnrnnrnk",
    "knnrnnnrnnk",
    " kknrrrnnk ",
    "  kknnnkk  ",
    "    kkk    ",
]


def main():
    sheet = Sheet(ROWS)
    sky(sheet)
    sea(sheet)
    beach(sheet)
    sheet.paint(CLIFF, CLIFF_KEY, CLIFF_LEFT, CLIFF_TOP)
    for left, top, rows in BLOCKS:
        sheet.paint(rows, CLIFF_KEY, left, top)
    log(sheet)
    sheet.text(63, ROWS - 1, "driftwood", 12, 4)
    sheet.cell(72, ROWS - 1, 0xFA, 14, 4)
    sheet.text(73, ROWS - 1, "qm97", 12, 4)
    canvas = sheet.canvas(clash=lambda c, r, t, b: (0xDB, min(t, b, key=LIGHT.index), 0))
    canvas.save(OUT, "low tide at the end of the day", "driftwood", "quillmoor", "19970526")
    green = 0
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        if attr & 0x0F == 2 or (attr >> 4) & 7 == 2:
            green += 1
            assert c >= 50 and r < 20, f"colour 2 outside the headland's turf at {c},{r}"
    assert green > 0, "the turf is colour 2"


# Where two bright colours share a cell, the one nearer the sun's own light takes it.
LIGHT = [15, 14, 12, 13, 11, 10, 9, 7, 8]

if __name__ == "__main__":
    main()
