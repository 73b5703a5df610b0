"""driftwood: "low tide at the end of the day", a coast at dusk.

The sun sits on the sea, half gone. The sky round it is graded in arcs about the sun: white and
yellow at the disc, light red, red, magenta, then night blue and black at the top corners. Long
clouds lie across the glow, dark, their undersides lit by the sun below them. The sun lays a path
of glints over the sea to the wet sand, which gives the sky back. On the right a basalt headland
of strata and ledges: the face turned to the sun is lit warm, ledge tops catch the light, the
overhangs throw black shadows, the side turned away sinks into grey, its beds parted by dark
seams that fade out at their own lengths. A cap of turf (the only colour 2 of the piece) rises
inland and sags over the brow. On the sand lies a log aslant, backlit: a lit rim along
its top, the rings of its near end, its roots splayed at the far end and its shadow thrown
towards us.

Every edge is typed as a table (the cliff's face, each stratum, the turf line, the clouds, the
log's line); the script lays the colours between them. No shading characters.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet  # noqa: E402

ROWS = 24
H = 2 * ROWS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")

SUN_X, SUN_Y, SUN_R = 25, 26, 5.2
HORIZON = 26  # first pixel row of the sea
SHORE = 35  # first pixel row of the sand (the wet edge wanders about it)

# Sky bands by distance from the sun, in pixels (a pixel is about as tall as it is wide on a
# 4:3 screen, 9 dots wide and 8 lines tall at 1.35). Colour, outer edge.
BANDS = [(15, 3.6), (14, 6.5), (12, 12.0), (4, 19.0), (5, 28.0), (1, 36.0), (0, 99)]
# How far each band's edge is pushed out, per 8 columns across the sky: the glow is not a
# compass circle but spreads along the horizon and sags where the clouds lie.
SPREAD = [3.0, 2.0, 1.5, 1.0, 0.5, 0.0, 1.0, 2.5, 3.5, 5.0]

# Clouds: (left, top, rows of the map). 'x' cloud; the script lights each lowest pixel of a
# column and darkens its top pixel.
CLOUDS = [
    (3, 9, ["..........xxx...........xx..........",
            "....xxx.xxxxxxx.....xxxxxxxx........",
            "..xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....",
            "xxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxx.",
            "...xxxxxxxx..........xxxxxxxx...xxxx"]),
    (33, 13, ["............xxxx.........",
              "......xxx.xxxxxxxx........",
              "..xxxxxxxxxxxxxxxxxxxxx...",
              "xxxxxxxxxxxxxxxxxxxxxxxxxx",
              "....xxxxxx......xxxxxxx..."]),
    (9, 18, [".........xxx.........",
             "....xxxxxxxxxxxx.....",
             "xxxxxxxxxxxxxxxxxxxx.",
             "..xxxxx.......xxxxxxx"]),
    (38, 5, ["........xxxx.......",
             "...xxxxxxxxxxxx....",
             "xxxxxxxxxxxxxxxxxxx",
             "......xxxxx...xxx.."]),
    (45, 21, ["......xxx...",
              "..xxxxxxxxx.",
              "xxxxxxxxxxxx"]),
]

# The headland. Its face: the leftmost pixel of rock on each pixel row from the top of the turf
# down to the sand; a ledge is where the face steps out.
CLIFF_TOP = 8
FACE = [63, 62, 61, 61, 61, 60, 60, 60, 60, 60, 57, 57, 57, 57, 58, 58, 58, 58, 57, 57,
        55, 55, 55, 56, 56, 56, 56, 53, 53, 54, 54, 54]
# The beds of the rock, top to bottom: (first pixel row at the face, colour in the sun, colour
# in the shade, how deep the sun reaches into the bed from the face). Every bed dips a pixel
# to the right over about 12 columns.
STRATA = [(8, 12, 8, 6), (11, 12, 8, 9), (15, 6, 8, 7), (17, 12, 8, 11), (22, 12, 8, 8),
          (24, 6, 8, 10), (28, 12, 8, 9), (31, 12, 8, 12), (35, 6, 8, 8)]
# How far each bed's parting runs into the shade before the dark swallows it.
SEAMS = {8: 20, 11: 7, 15: 13, 17: 5, 22: 16, 24: 9, 28: 18, 31: 6, 35: 12}
# Joints of the columns: (column, first row, last row), each in its own bed.
JOINTS = [(66, 10, 12), (75, 13, 16), (63, 15, 17), (70, 18, 21), (62, 22, 24), (67, 25, 28),
          (74, 27, 30), (60, 29, 31), (65, 32, 35), (77, 33, 36)]
# Turf: its top row per column from the brow inland (uneven, rising), and how far its sod
# hangs below the brow at each column.
TURF_TOP = {60: 9, 61: 8, 62: 7, 63: 7, 64: 7, 65: 6, 66: 6, 67: 6, 68: 6, 69: 5, 70: 6, 71: 6,
            72: 5, 73: 5, 74: 4, 75: 4, 76: 5, 77: 4, 78: 4, 79: 3}
TURF_FOOT = {60: 12, 61: 13, 62: 11, 63: 10, 64: 9, 65: 9, 66: 8, 67: 9, 68: 9, 69: 8, 70: 8,
             71: 9, 72: 8, 73: 8, 74: 8, 75: 7, 76: 8, 77: 8, 78: 7, 79: 7}

# The beach, one row of pixels a line, as runs: a letter for the colour and a length.
SAND_KEY = {"b": 1, "m": 5, "M": 13, "r": 4, "R": 12, "Y": 14, "W": 15, "n": 6, "k": 8}
BEACH = [
    "m6 M1 m5 r5 R3 Y2 W4 Y2 R3 r4 m6 b2 m8 r3 m6 n20",
    "b3 m5 r4 R2 r2 Y3 W2 Y3 R2 r3 m7 b4 m6 r2 m5 n27",
    "R1 n4 r3 m4 R3 Y2 R2 Y2 R4 r3 m4 r1 r4 m3 r2 n38",
    "n80",
    "n46 R6 n28",
    "n44 R3 n14 R19",
    "n31 r3 n20 R7 r19",
    "n50 R4 r26",
    "n45 R5 r6 n24",
    "n39 R6 r8 n27",
    "n4 r3 n25 R7 r6 n35",
    "r6 n18 R8 r7 n41",
    "r38 n28 r14",
]

# The log, typed by hand. Y its rim, lit from behind by the sun; a the warm glow on its upper
# flank; k the dark wood, K its underside and cracks, s the shadow it throws on the sand towards
# us. The near end (left) shows its rings: o bark, R and a the growth rings, c the heart; roots
# splay at the far end, their tips lit (R).
LOG_KEY = {"Y": 14, "R": 12, "a": 6, "k": 8, "K": 0, "s": 4, "o": 8, "c": 0}
LOG = [
    "...........................Y..............YYY..a.k..",
    "..........................akY...YYYYYYYYYaaaakka.k..",
    "......................YYYYkkYYYYaaaaaaaaakkkkkkk.k..",
    "..ooooo......YYYYYYYYYaaaaaaaaaakkkkkkkkkkkkkkkkka..",
    ".oRRRRRoYYYYYaaaaaaaaakkkkkkkkkkkkkkkkkkkkkKKKk.kk..",
    "oRaaaaaRokaaakkkkkkkkkkkKKKKkkkkkkkkkkkkKKKKKKK..ak.",
    "oRaRRRaRokkkkkkkkkkkkkkkkkkkkkkkkkKKKKKKKKKsss...k..",
    "oRaRcRaRokkkkkkKKKKkkkkkkkkkkKKKKKKKKKKsssssss......",
    "oRaRcRaRokkkkkkkkkkkkkkkkKKKKKKKKKssssssss..........",
    "oRaRRRaRokkkkkkkkkkkKKKKKKKKKsssssssss..............",
    "oRaaaaaRokkkkkkKKKKKKKKKKssssssss...................",
    ".oRRRRRoKkkKKKKKKKKKssssssss........................",
    "..oooooKKKKKKKsssssss...............................",
    "......sssssssss.....................................",
]
LOG_LEFT, LOG_TOP = 4, 35

def sky_colour(x, y):
    dx, dy = (x - SUN_X) * 0.85, (y - SUN_Y) * 1.0
    d = math.hypot(dx, dy * 1.6) - SPREAD[min(len(SPREAD) - 1, x // 8)] * (1 - y / HORIZON)
    for colour, edge in BANDS:
        if d < edge:
            return colour
    return 0


def main():
    sheet = Sheet(ROWS)
    # sky
    for y in range(HORIZON):
        for x in range(80):
            sheet.set(x, y, sky_colour(x, y))
    for x, y in [(4, 1), (17, 0), (31, 2), (49, 1), (58, 3), (70, 0), (12, 3), (44, 0)]:
        if sheet.get(x, y) == 0:
            sheet.set(x, y, 7 if x % 3 else 15)
    # clouds: dark against the glow, lit from below
    for left, top, rows in CLOUDS:
        for j, line in enumerate(rows):
            for i, ch in enumerate(line):
                if ch != "x":
                    continue
                x, y = left + i, top + j
                behind = sky_colour(x, y)
                below = j + 1 >= len(rows) or i >= len(rows[j + 1]) or rows[j + 1][i] != "x"
                above = j == 0 or i >= len(rows[j - 1]) or rows[j - 1][i] != "x"
                near = math.hypot(x - SUN_X, y - SUN_Y) < 22
                if below:
                    colour = 14 if near and abs(x - SUN_X) < 9 else 12 if near else 13
                else:
                    # the body a shade darker than the glow behind it
                    colour = {15: 4, 14: 4, 12: 4, 4: 5, 5: 1, 1: 5, 0: 1}[behind]
                sheet.set(x, y, colour)
    # sun
    for y in range(HORIZON):
        for x in range(80):
            d = math.hypot((x - SUN_X) * 0.85, y - SUN_Y)
            if d < SUN_R:
                sheet.set(x, y, 15 if d < SUN_R - 1.3 else 14)
    # sea: blue, darker out to the horizon's edges, streaked with the sky, and the sun's path
    streaks = [
        "....................................................................",
        "...............mmm...................mmmm...........................",
        "....BB......................................BB......................",
        "..........................................................mm........",
        "mm..........BBB.................BB..................................",
        "......................................................BBB...........",
        ".....mmmm.........B..................BBBB...........................",
        "............................................mmm..............mm.....",
        "BB.......mmm.........................................BB.............",
    ]
    path = [
        "....YWWWY......",
        "...............",
        "...RYYWWYR.....",
        "...............",
        "..RYY.YWYYR....",
        "......R........",
        ".RYYY.WWY.YRR..",
        "...............",
        "RYY.RYYWWY.YYR.",
    ]
    for j in range(SHORE - HORIZON):
        y = HORIZON + j
        for x in range(80):
            sheet.set(x, y, 1)
            if j < len(streaks) and x < len(streaks[j]) and streaks[j][x] != ".":
                sheet.set(x, y, {"B": 9, "m": 5}[streaks[j][x]])
        if j < len(path):
            line = path[j]
            left = SUN_X - len(line) // 2
            for i, ch in enumerate(line):
                if ch != ".":
                    sheet.set(left + i, y, {"Y": 14, "W": 15, "R": 12}[ch])
    # the beach, typed as runs of colour from the left: the wet sand giving the glow back,
    # then dry sand lit towards the water and falling into shade towards us
    for j, runs in enumerate(BEACH):
        x = 0
        for run in runs.split():
            colour, n = SAND_KEY[run[0]], int(run[1:])
            for i in range(n):
                sheet.set(x + i, SHORE + j, colour)
            x += n
        assert x == 80, f"beach row {j} is {x} wide"
    # the headland
    for j, face in enumerate(FACE):
        y = CLIFF_TOP + j
        for x in range(face, 80):
            dip = (x - 54) // 12
            bed = max((b for b in STRATA if b[0] + dip <= y), key=lambda b: b[0], default=STRATA[0])
            first, sun, shade, reach = bed
            depth = x - face
            if y == first + dip and depth > 0:
                # the parting of two beds: a dark seam in the sun, black in the shade, fading
                if depth < reach:
                    colour = 4
                elif depth < reach + 3:
                    colour = 0
                else:
                    colour = 1 if depth < reach + SEAMS[first] else 8
            elif depth < 2:
                colour = sun  # the face itself, full in the sun
            elif depth < reach:
                colour = 6
            elif depth < reach + 2:
                colour = 4  # where the rock turns away from the sun
            else:
                colour = shade
            sheet.set(x, y, colour)
        # a ledge: where the face steps out, the step's top catches the sun
        if j > 0 and face < FACE[j - 1]:
            for x in range(face, FACE[j - 1] + 1):
                sheet.set(x, y, 14 if x == face + 1 else 12)
        # an overhang: under a face that steps back, its lip throws a black shadow
        if j + 1 < len(FACE) and FACE[j + 1] > face:
            for x in range(face + 1, FACE[j + 1] + 2):
                sheet.set(x, y, 0)
    for x, first, last in JOINTS:
        for y in range(first, last + 1):
            j = y - CLIFF_TOP
            if 0 <= j < len(FACE) and x > FACE[j] + 1:
                sheet.set(x, y, 0 if sheet.get(x, y) in (8, 1) else 4)
    # fallen blocks at the foot
    blocks = [(47, 38, ["..YRR..", ".R6688.", "R66888", ".8888."]),
              (44, 40, [".YR.", "R688", "888."])]
    for left, top, rows in blocks:
        for j, line in enumerate(rows):
            for i, ch in enumerate(line):
                if ch != ".":
                    sheet.set(left + i, top + j, {"Y": 14, "R": 12, "6": 6, "8": 8}[ch])
    # turf: a cap that sags over the brow, lit along its top towards the sun
    for x, top in TURF_TOP.items():
        foot = TURF_FOOT[x]
        for y in range(top, foot + 1):
            if y == top:
                colour = 10 if x < 72 or y <= 3 else 2
            elif y == foot:
                colour = 0 if x > FACE[min(len(FACE) - 1, y - CLIFF_TOP)] + 1 else 2
            else:
                colour = 2
            sheet.set(x, y, colour)
    for x, y in [(61, 7), (63, 6), (60, 9), (60, 10), (61, 11), (62, 7), (65, 5), (68, 4)]:
        sheet.set(x, y, 10)  # the tufts on the brow that face the sun
    for x, y in [(66, 4), (71, 4), (72, 3), (76, 3), (77, 2), (79, 1)]:
        sheet.set(x, y, 2)  # grass standing up against the sky
    for x, y in [(64, 7), (67, 7), (70, 7), (74, 6), (69, 6), (78, 5)]:
        sheet.set(x, y, 10)  # blades in the turf catching the last light
    sheet.set(59, 11, 2)
    sheet.set(59, 12, 10)
    # the log and the shadow it throws towards us
    for j, line in enumerate(LOG):
        for i, ch in enumerate(line):
            if ch != ".":
                sheet.set(LOG_LEFT + i, LOG_TOP + j, LOG_KEY[ch])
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
