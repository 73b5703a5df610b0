#!/usr/bin/env python3
"""'pale comet': a comet trailing its pale tail over a mountain observatory. 80x24.

Layers, back to front: a night sky graded with shade characters (black at the zenith, blue haze
toward the horizon), a star field, the comet (drawn by hand cell by cell: a bright leading edge
at half-row height, a glow of cyan shade above it, a second filament, a round coma), then the
mountains and the observatory as half-block pixels, lit from the comet's side (upper left):
light blue and white on the far range, light grey on the near one, black and blue in shadow.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LEFT, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry, full_top, grid_canvas, half_block  # noqa: E402

ROWS = 24
W = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-4-pale-comet.ans")


def cp(ch):
    """Code page 437 code of a character; the sun glyph is code 0x0F (Python's codec maps only
    the control meaning there)."""
    return 0x0F if ch == "☼" else ch.encode("cp437")[0]


# A cell is (char, fg, bg) or None (empty). Build the picture in this grid, then write it.
grid = [[None] * W for _ in range(ROWS)]

# ---------------------------------------------------------------- sky
# Shade ramp of the sky, dark to light, and the row where each level begins. The band edges
# wave a little, column by column, so the gradient reads as haze rather than as stripes.
SKY = [None, (LIGHT, 1, 0), (MEDIUM, 1, 0)]
SKY_FROM = [0, 9.6, 12.2]
_wave = random.Random(5)
_phase = [_wave.uniform(0, 6.3) for _ in SKY]


def sky_level(c, r):
    lv = 0
    for k in range(1, len(SKY)):
        edge = SKY_FROM[k] + 0.55 * math.sin(c * 0.23 + _phase[k]) + 0.3 * math.sin(c * 0.61 + k)
        if r + 0.5 >= edge:
            lv = k
    return lv


for r in range(ROWS):
    for c in range(W):
        grid[r][c] = SKY[sky_level(c, r)]


def sky_bg(c, r):
    cell = grid[r][c]
    return 0 if cell is None else cell[2]


# ---------------------------------------------------------------- stars
rnd = random.Random(1997)
for _ in range(95):
    c, r = rnd.randrange(W), rnd.randrange(15)
    if grid[r][c] is not None:
        continue
    kind = rnd.random()
    if kind < 0.62:
        ch, fg = "·", 7 if rnd.random() < 0.6 else 9
    elif kind < 0.93:
        ch, fg = "∙", rnd.choice([7, 15, 14])
    else:
        ch, fg = "*", rnd.choice([15, 14, 7])
    grid[r][c] = (cp(ch), fg, sky_bg(c, r))

# A few hand-placed bright ones.
for c, r, ch, fg in [(73, 1, "☼", 14), (10, 8, "*", 15), (27, 8, "∙", 14), (76, 8, "*", 7),
                     (3, 5, "*", 14), (64, 3, "∙", 15), (46, 9, "·", 15), (36, 9, "*", 7),
                     (77, 5, "·", 15), (17, 3, "∙", 15)]:
    grid[r][c] = (cp(ch), fg, sky_bg(c, r))

# ---------------------------------------------------------------- comet
# Drawn by hand, one character per cell. The leading edge is a bright line at half-row height
# (white at the head, then light cyan, then cyan, then shade, then dots); above it the tail's
# body glows in cyan shade, and a second, steeper filament runs through the glow.
TAIL_LEGEND = {
    ".": (0xFA, 3, 0), ",": (0xF9, 3, 0), ";": (0xF9, 11, 0),
    "1": (LIGHT, 3, 0), "2": (MEDIUM, 3, 0), "3": (DARK, 3, 0), "4": (0x20, 7, 3),
    "5": (LIGHT, 11, 3), "6": (MEDIUM, 11, 3), "7": (DARK, 11, 3), "8": (FULL, 11, 0),
    "9": (FULL, 15, 0),
    "a": (UPPER, 3, 0), "b": (LOWER, 3, 0), "c": (UPPER, 11, 0), "d": (LOWER, 11, 0),
    "e": (UPPER, 11, 3), "f": (LOWER, 11, 3), "g": (UPPER, 15, 3), "h": (LOWER, 15, 3),
    "i": (UPPER, 15, 0), "j": (LOWER, 15, 0), "l": (LEFT, 15, 3),
    "m": (LIGHT, 11, 0), "n": (MEDIUM, 11, 0),
}
TAIL = [
    " .  ..  .  . .. . ,. . .                                          ",
    "      11 1 1.111211121111 1 1. .  .                               ",
    "           221132222111221222221a1abbbb .                         ",
    "                    aaaabbbbb  12222333aaaaffff.                  ",
    "                             ccccfffdd223334466eeee2 .            ",
    "                                      cccchhhhffff667bddddb       ",
    "                                               iiiii67899998n1;   ",
    "                                                     acccca       ",
    "                                                                  ",
]
for r, line in enumerate(TAIL):
    for c, ch in enumerate(line):
        if ch != " ":
            grid[r][c] = TAIL_LEGEND[ch]

# ---------------------------------------------------------------- mountains (half-block pixels)
PH = ROWS * 2


def ridge(points, jag, seed):
    """Height (in pixel rows from the top) for each column, from control points + jag."""
    r = random.Random(seed)
    h = []
    for x in range(W):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0) if x1 > x0 else 0
                h.append(y0 + (y1 - y0) * t)
                break
    return [round(v + r.uniform(-jag, jag)) for v in h]


# Far range: hazy blue, light blue and white snow on the faces turned to the comet.
far = ridge([(0, 31), (5, 28), (9, 30), (16, 24), (21, 28), (25, 27), (31, 31), (37, 27),
             (41, 29), (47, 25), (53, 30), (58, 29), (64, 32), (70, 28), (75, 30), (79, 27)],
            0.4, 4)
# Middle range with the observatory peak: dark grey lit faces, black shadowed faces.
mid = ridge([(0, 38), (4, 36), (10, 39), (17, 34), (22, 37), (29, 38), (35, 33), (40, 36),
             (46, 39), (51, 37), (55, 33), (59, 27), (62, 23), (63, 22), (70, 22), (72, 25),
             (75, 31), (79, 35)], 0.35, 9)
# Foreground: black hills.
near = ridge([(0, 42), (8, 44), (16, 41), (25, 44), (33, 43), (42, 45), (50, 42), (58, 44),
              (66, 43), (73, 45), (79, 42)], 0.3, 11)
# The summit where the observatory stands is levelled.
for x in range(63, 71):
    mid[x] = 22

pix = [[None] * W for _ in range(PH)]


def peaks_of(heights):
    """Columns of the local summits and the valleys that part them."""
    peaks, valleys = [], [0]
    x = 1
    while x < W - 1:
        if heights[x] < heights[x - 1]:
            # walk over a flat top
            x2 = x
            while x2 + 1 < W and heights[x2 + 1] == heights[x]:
                x2 += 1
            if x2 + 1 >= W or heights[x2 + 1] > heights[x]:
                peaks.append((x + x2) // 2)
            x = x2 + 1
            continue
        x += 1
    for p, q in zip(peaks, peaks[1:]):
        valleys.append(min(range(p, q + 1), key=lambda i: (-heights[i], i)))
    valleys.append(W)
    return peaks, valleys


def paint_range(heights, lit_body, lit_rim, dark_body, dark_rim, lean=0.55, rim=1, cap=None):
    """Fill below the ridge; each summit's ridge line leans right as it descends, the face to
    its left takes the light, the face to its right the shadow."""
    peaks, valleys = peaks_of(heights)
    for x in range(W):
        top = heights[x]
        # the summit whose stretch holds x
        p = peaks[0] if peaks else x
        for i, pk in enumerate(peaks):
            if valleys[i] <= x < valleys[i + 1]:
                p = pk
        for y in range(max(0, top), PH):
            k = y - top
            lit = x < p + (y - heights[p]) * lean + 0.5
            if lit:
                col = lit_rim if k < rim else lit_body
                if cap is not None and k == 0 and top <= cap:
                    col = 15
            else:
                col = dark_rim if k < rim else dark_body
            pix[y][x] = col


paint_range(far, 1, 9, 1, 1, lean=0.7, cap=26)
paint_range(mid, 8, 7, 0, 8, lean=0.5)
paint_range(near, 0, 8, 0, 0, lean=0.8)

# Gullies: short fall lines of light down the lit faces and of dark grey down the black ones.
def gullies(heights, on, colour, step, every, length, seed):
    g = random.Random(seed)
    for x0 in range(2, W - 2, every):
        x0 += g.randrange(every // 2 + 1)
        if x0 >= W:
            continue
        fx, y = float(x0), heights[x0] + 2
        for _ in range(g.randrange(length // 2, length + 1)):
            xi = int(round(fx))
            if not (0 <= xi < W and 0 <= y < PH) or pix[y][xi] != on:
                break
            pix[y][xi] = colour
            fx += step
            y += 1


gullies(mid, 8, 7, -0.6, 5, 7, 21)
gullies(mid, 0, 8, 0.6, 6, 6, 22)
gullies(far, 1, 9, -0.8, 6, 3, 23)

# The observatory on the levelled summit (ground at pixel row 22): a dome lit from the upper
# left, its shutter slit open and lamp-lit, on a short drum with one lit window.
# . = leave, w = white, g = light grey, d = dark grey, y = yellow
OBS = [
    "...wyd...",
    ".wwgydd..",
    ".wggyddd.",
    "wgggydddd",
    "ddddddddd",
    ".gyg8ddd.",
    ".ggg8dddd",
]
LEG = {"w": 15, "g": 7, "d": 8, "y": 14, "8": 8}
OX, OY = 62, 22 - len(OBS)
for x in range(OX + 1, OX + 9):
    pix[22][x] = 0  # the building's shadow on the levelled summit
for j, line in enumerate(OBS):
    for i, ch in enumerate(line):
        if ch != ".":
            pix[OY + j][OX + i] = LEG[ch]

# Convert pixels to cells over the sky: a sky pixel takes the sky cell's background colour,
# or blue where the haze there is mostly blue.
for row in range(ROWS):
    for col in range(W):
        t, b = pix[2 * row][col], pix[2 * row + 1][col]
        if t is None and b is None:
            continue
        sb = sky_bg(col, row)
        sky = grid[row][col]
        if sky is not None and sky[0] in (MEDIUM, DARK) and sky[1] == 1:
            sb = 1  # half or more of that haze is blue: the sky's half of the cell goes blue
        if t is None:
            t = sb
        if b is None:
            b = sb
        if t == b:
            cell = None if t == 0 else (FULL, t, 0)
        else:
            cell = half_block(t, b, full_top)
        grid[row][col] = cell

# The faces fade with depth below their ridge, the way haze gathers in the valleys: plain rock
# near the crest, then dark, medium and light shading into the night. Only the solid cells of a
# face are shaded, so the ridge lines and the half-block edges stay sharp.
def fade(heights, colour, steps):
    for col in range(W):
        for row in range(ROWS):
            if grid[row][col] != (FULL, colour, 0):
                continue
            k = row - heights[col] // 2
            if k >= len(steps):
                k = len(steps) - 1
            if k >= 0 and steps[k] is not None:
                grid[row][col] = steps[k]


fade(mid, 8, [None, None, None, (DARK, 8, 0), (DARK, 8, 0), (MEDIUM, 8, 0), (MEDIUM, 8, 0),
              (LIGHT, 8, 0)])
fade(far, 1, [None, None, (DARK, 1, 0), (MEDIUM, 1, 0)])

# ---------------------------------------------------------------- signature
SIG = "pale comet"
for i, ch in enumerate(SIG):
    grid[23][2 + i] = (ord(ch), 7, 0)
grid[23][1] = (cp("·"), 9, 0)
grid[23][12] = (cp("·"), 9, 0)

# ---------------------------------------------------------------- write
canvas = grid_canvas(grid)
canvas.save(OUT, "comet over the moor observatory", "pale comet", "quillmoor", "19970517")

# ---------------------------------------------------------------- checks
for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
    assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, ("colour 2", c, r)
print("ok", OUT)
