#!/usr/bin/env python3
"""'kestrel': a small comic. A kestrel hovers over a field; the mouse below has an idea. 80x18.

The sky is plain blue above a light haze of shading towards the horizon. The figures are cel
shaded as a comic is: a shadow colour along each one's underside and back edge, a light one
along its top; the hovering kestrel's shadow falls on the meadow right over the mouse. The clouds, the bird, the
mouse, the meadow and its grass tufts are half-block pixels (80x36) drawn from the maps below;
the meadow's texture, the speech balloon and its words, the mouse's alarm, the daisies and the
whiskers are cells placed on top.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry, full_top, grid_canvas, half_block  # noqa: E402

ROWS = 18
W = 80
PH = ROWS * 2
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-5-kestrel.ans")

# ---------------------------------------------------------------- pixel maps
# Legend shared by the maps. "." leaves what is below.
LEG = {
    "B": 6,   # brown: the kestrel's back and wing coverts
    "R": 12,  # light red: rufous mantle and wing panel
    "Y": 14,  # yellow: sunlit breast, cere and feet
    "D": 8,   # dark grey: flight feathers' tips, tail band
    "K": 0,   # black: eye, beak tip
    "W": 15,  # white: cheek, mouse's eye
    "G": 7,   # light grey: the mouse
    "g": 8,   # dark grey: the mouse's shaded side
    "p": 12,  # pink: ears and nose
    "h": 15,  # white: the light on the mouse's head and back
}

# The kestrel, facing right, wings raised in the hover, tail fanned down behind it.
KESTREL = [
    "..D.D.........................D.D.......",
    "..DDDD.......................DDDDD......",
    "...DDDDB....................DDDDRD......",
    "....DDDBB..................DDDDRRD......",
    ".....DDBBB................DDDBBRRD......",
    "......DBBBBB.............DDDBBRRD.......",
    ".......BBBBRB...........DDBBBRRD.BBBB...",
    "........BBBBRB.........DBBBBRRD.BBBBBBB.",
    ".........BBBBRB.......DBBBBRRD.BBBBYYYBB",
    "..........BBBBRB.....DBBBBRRD..BBBYKKYBD",
    "...........BBBBRBBRRBBBBBRR...BBBBYYYYDD",
    "............BBRRRRRRRRRRRBBBBBBBYDWWYDDK",
    "...........BRRBRRRBRRBRRRRBBBBYYDWWY.DK.",
    "..........BRRRRRRRRRRRRRYYYYYYYYYY......",
    ".........BRRRBYYYYYYYYYYYYYYBBB.........",
    "........BRRRBBBYYBYYYBYYYBBB............",
    ".......BRRRRRB.BBYYYYYBB................",
    "......BRRBRRRB...Y...Y..................",
    ".....BRRRBRRRRB..YY..YY.................",
    "....BRRRBRRRRRB.........................",
    "....DDDDDDDDDD..........................",
    "....YYYYYYYYY...........................",
]

# The mouse, facing left and up at the bird, frozen mid-step.
MOUSE = [
    ".....gg.................",
    "....gppg.gg.............",
    "....gppggppg............",
    ".....gGhhppg............",
    "....GhWWWGgGG...........",
    "...GWKWWWGGGGGg.........",
    "..GGWWWWGGGGGGGgg.......",
    ".pGGGWWGGGGGGGGGgg......",
    "..GGGGGGGGGGGGGGGgg.....",
    "...GGhGGGGGGGGGGggg.....",
    "....GGGGGGGGGGGGggg...gg",
    ".....pp.....ppgg..ggggg.",
]

# Cel shading, the comic way: one shadow colour per colour along a figure's underside and its
# back edge, one light colour along its top, so a flat figure gets weight.
SHADOW_OF = {12: 4, 6: 4, 14: 6, 7: 8, 15: 7, 8: 0}
LIGHT_OF = {7: 15, 14: 15, 12: 14}


def blit_map(pix, art, x0, y0, shade=False, back=+1):
    def inside(i, j):
        return 0 <= j < len(art) and 0 <= i < len(art[j]) and art[j][i] != "."

    for j, line in enumerate(art):
        for i, ch in enumerate(line):
            if ch != "." and 0 <= y0 + j < PH and 0 <= x0 + i < W:
                colour = LEG[ch]
                if shade:
                    if not inside(i, j + 1) or not inside(i, j + 2) or not inside(i - back, j):
                        colour = SHADOW_OF.get(colour, colour)
                    elif not inside(i, j - 1):
                        colour = LIGHT_OF.get(colour, colour)
                pix[y0 + j][x0 + i] = colour


# Sky: blue, paling to light blue toward the horizon (px 0..23); field below.
HORIZON = 24
pix = [[None] * W for _ in range(PH)]

# The field: colour 2 meadow from a gently rolling skyline down, its crest caught by the sun in
# light green, grass blades at the front.
fr = random.Random(1997)
SKYLINE = [HORIZON - 2 - int(round(1.0 + 1.0 * math.sin(x / 10.5 + 0.9))) for x in range(W)]
for x in range(W):
    for y in range(SKYLINE[x], PH):
        pix[y][x] = 2
    pix[SKYLINE[x]][x] = 10 if fr.random() < 0.8 else 2
    if fr.random() < 0.25:
        pix[SKYLINE[x] + 1][x] = 10

# Two small fair-weather clouds low in the sky, white tops over light grey bellies.
CLOUD_A = [
    "........hhh.........",
    "...hhh.hhhhh........",
    "..hhhhhhhhhhh.hhh...",
    ".hhhhhhhhhhhhhhhhh..",
    "hhhhhhhhhhhhhhhhhhh.",
    ".GGGGhhhhhhhhhGGGGGG",
    "...GGGGGGGGGGGGGG...",
]
CLOUD_B = [
    ".....hhh.......",
    "..hh.hhhhh.....",
    ".hhhhhhhhhhhh..",
    "hhhhhhhhhhhhhh.",
    ".GGGGGGGGGGGGGG",
]
blit_map(pix, CLOUD_A, 0, 14)
blit_map(pix, CLOUD_B, 66, 16)

BIRD_X, BIRD_Y = 6, 1
MOUSE_X, MOUSE_Y = 52, 22
# The kestrel's shadow on the meadow, right over the mouse: the joke before the joke.
for y in range(PH - 5, PH - 2):
    for x in range(MOUSE_X - 4, MOUSE_X + 26):
        e = ((x - MOUSE_X - 11) / 15.0) ** 2 + ((y - (PH - 3.5)) / 1.6) ** 2
        if e <= 1.0:
            pix[y][x] = 0 if e < 0.6 else 8
blit_map(pix, KESTREL, BIRD_X, BIRD_Y, shade=True, back=-1)
blit_map(pix, MOUSE, MOUSE_X, MOUSE_Y, shade=True, back=-1)

# Front grass: tufts of blades, light green tips on colour 2 stems, in front of the mouse's feet;
# the last pixel row is the dark shade under them.
for x in range(W):
    pix[PH - 1][x] = 0
x = fr.randrange(3)
while x < W:
    shape = fr.choice([[2, 4, 3], [3, 5, 6, 3], [2, 4, 6, 5, 2], [3, 4, 2], [2, 5, 3, 4]])
    for i, h in enumerate(shape):
        bx = x + i
        if bx >= W:
            break
        if MOUSE_X <= bx < MOUSE_X + len(MOUSE[0]):
            h = min(h, 2)  # only the feet hide in the grass
        for k in range(h):
            pix[PH - 1 - k][bx] = 10 if k == h - 1 else 2
    x += len(shape) + fr.randrange(1, 4)

# ---------------------------------------------------------------- cells
grid = [[None] * W for _ in range(ROWS)]

# Sky cells: shade ramp by row.
SKY_ROWS = {0: (0x20, 7, 1), 1: (0x20, 7, 1), 2: (0x20, 7, 1), 3: (0x20, 7, 1), 4: (0x20, 7, 1),
            5: (0x20, 7, 1), 6: (LIGHT, 9, 1), 7: (LIGHT, 9, 1), 8: (LIGHT, 9, 1),
            9: (LIGHT, 9, 1), 10: (LIGHT, 9, 1), 11: (LIGHT, 9, 1)}
for r, cell in SKY_ROWS.items():
    for c in range(W):
        grid[r][c] = cell


def bg_of(c, r):
    cell = grid[r][c]
    return 0 if cell is None else cell[2]


# Pixels onto the cells: a pixel left empty takes the cell's background colour.
for row in range(ROWS):
    for col in range(W):
        t, b = pix[2 * row][col], pix[2 * row + 1][col]
        if t is None and b is None:
            continue
        bgc = bg_of(col, row)
        t = bgc if t is None else t
        b = bgc if b is None else b
        if t == b:
            cell = (0x20, 7, t) if t < 8 else (FULL, t, 0)
        else:
            cell = half_block(t, b, full_top)
        grid[row][col] = cell

# Meadow texture: flecks of light green in the plain colour 2 ground, denser toward the front.
tx = random.Random(12)
for row in range(12, ROWS):
    for col in range(W):
        if grid[row][col] == (0x20, 7, 2):
            p = 0.08 + 0.05 * (row - 12)
            k = tx.random()
            if k < p * 0.5:
                grid[row][col] = (tx.choice([ord(","), ord("'"), ord("`"), 0xFA]), 10, 2)
            elif k < p:
                grid[row][col] = (LIGHT, 10, 2)

# ---------------------------------------------------------------- speech balloon
# A half-block outline in white around a black inside. Top and bottom edges sit on the outer
# half of their rows, so the words get half a row of air above and below.
BL, BT, BR, BB = 48, 2, 77, 5  # outline cells: left, top, right, bottom
LINES = ["i'm not a mouse.", "i'm a very small rock."]
for c in range(BL + 1, BR):
    grid[BT][c] = (UPPER, 15, 0)
    grid[BB][c] = (LOWER, 15, 0)
for r in range(BT, BB + 1):
    grid[r][BL] = (RIGHT, 15, bg_of(BL, r))
    grid[r][BR] = (LEFT, 15, bg_of(BR, r))
    if r not in (BT, BB):
        for c in range(BL + 1, BR):
            grid[r][c] = (0x20, 7, 0)
for i, line in enumerate(LINES):
    c0 = BL + 1 + (BR - BL - 1 - len(line)) // 2
    for k, ch in enumerate(line):
        grid[BT + 1 + i][c0 + k] = (ord(ch), 15, 0)
# The pointer, as white pixels over the sky: it leaves the bottom edge and bends down toward
# the mouse's head.
POINTER = {12: [56, 57, 58], 13: [56, 57], 14: [55, 56], 15: [55, 56], 16: [55], 17: [54],
           18: [54]}
for c in range(52, 60):
    for r in range(6, 10):
        t = c in POINTER.get(2 * r, [])
        b = c in POINTER.get(2 * r + 1, [])
        if t and b:
            grid[r][c] = (FULL, 15, 0)
        elif t:
            grid[r][c] = (UPPER, 15, bg_of(c, r))
        elif b:
            grid[r][c] = (LOWER, 15, bg_of(c, r))

# ---------------------------------------------------------------- comic marks
# The mouse's alarm: two jolts of yellow and a bead of sweat, as pixels over the sky.
ALARM = {(49, 16): 14, (49, 17): 14, (49, 18): 14, (49, 20): 14,
         (51, 17): 14, (51, 18): 14, (51, 19): 14, (51, 21): 14,
         (65, 21): 11, (65, 22): 11, (64, 22): 11}
for c in range(46, 66):
    for r in range(7, 12):
        t, b = ALARM.get((c, 2 * r)), ALARM.get((c, 2 * r + 1))
        if t is None and b is None:
            continue
        bgc = bg_of(c, r)
        if t and b:
            grid[r][c] = (FULL, t, 0)
        elif t:
            grid[r][c] = (UPPER, t, bgc)
        else:
            grid[r][c] = (LOWER, b, bgc)

# A few daisies in the meadow.
for c, r, ch, fg in [(4, 13, "*", 14), (37, 15, "*", 15), (44, 13, "·", 15), (71, 14, "*", 14),
                     (9, 15, "·", 14), (78, 13, "·", 15), (41, 12, "·", 14)]:
    if grid[r][c] is not None and grid[r][c][2] == 2:
        grid[r][c] = (ord(ch.encode("cp437")), fg, 2)

# Whiskers, in the grass beside the nose.
grid[14][52] = (0xF0, 7, bg_of(52, 14))

# ---------------------------------------------------------------- signature
for i, ch in enumerate(" kestrel "):
    grid[17][1 + i] = (ord(ch), 10, 0)

# ---------------------------------------------------------------- write
canvas = grid_canvas(grid)
canvas.save(OUT, "a very small rock", "kestrel", "quillmoor", "19970524")

# ---------------------------------------------------------------- checks
uses2 = 0
for _, _, _, attr in check_ansi_entry(OUT, ROWS, canvas):
    uses2 += (attr & 0x0F) == 2 or (attr >> 4) == 2
assert uses2 > 0, "the grass should use colour 2"
print("ok", OUT, "cells in colour 2:", uses2)
