"""The tutorial's worked examples: small drawings beside the jurors' notes, each teaching the one
technique its entry shows best. Each draws into a text column of the tutorial's canvas at
(col, row), at most `width` columns wide, and returns the row after it.

None of them uses colour 2 (the menu's selection bar); all colours are named by number.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, LIGHT, MEDIUM, DARK, load_cells  # noqa: E402
from cellpaint import Picture, flat, pick, ramp  # noqa: E402

LABEL, NOTE, DIM = 13, 7, 8  # "try it" in magenta, the captions light grey, rulers dark grey


def _title(c, col, row, text):
    c.text(col, row, "try it:", LABEL)
    c.text(col + 8, row, text, NOTE)
    return row + 1


# ---------------------------------------------------------------------------------------------
# ozone: a shading ramp, and where each step goes on a round form.
# ---------------------------------------------------------------------------------------------
RAMP = [(LIGHT, 6, 0), (MEDIUM, 6, 0), (DARK, 6, 0), (FULL, 6, 0), (LIGHT, 14, 6), (MEDIUM, 14, 6)]


def ramp_example(c, col, row, width):
    row = _title(c, col, row, "one ramp, one step a cell")
    for i, cell in enumerate(RAMP):
        for k in range(3):
            c.put(col + 4 * i + k, row, *cell)
        c.text(col + 4 * i + 1, row + 1, str(i + 1), DIM)
    # A ball lit from the upper left: every cell one step of the same ramp, half blocks on its
    # rim (drawn four samples a cell, as the entries are).
    steps = ramp(*RAMP)
    pic = Picture(4)

    def ball(x, y):
        du, dv = ((x + 0.5) / 2 - 5) / 4.8, ((y + 0.5) / 2 - 2) / 2.1
        d = du * du + dv * dv
        if d > 1.0:
            return None
        light = max(0.0, -0.55 * du - 0.55 * dv + 0.63 * math.sqrt(1 - d))
        return pick(steps, light * 1.1)

    pic.paint(ball)
    small = pic.canvas()
    for r in range(4):
        for x in range(10):
            cell = small.get(x, r)
            if cell is not None:
                c.put(col + 28 + x, row + r, cell[0], cell[1] & 15, cell[1] >> 4)
    c.text(col, row + 2, "1-2 turning away", NOTE)
    c.text(col, row + 3, "3-4 the body, 5-6 lit", NOTE)
    return row + 4


# ---------------------------------------------------------------------------------------------
# pale comet: composing in 80 columns, the entry shrunk to a quarter.
# ---------------------------------------------------------------------------------------------
def composition_example(c, col, row, width, path, rows):
    row = _title(c, col, row, "the whole page, shrunk")
    art = load_cells(path, rows)
    for j in range(rows // 6):
        for i in range(20):
            cell = art.cells[6 * j + 2][4 * i + 1]
            if cell is None:
                continue
            ch, attr = cell
            if (attr & 15) == 2 or (attr >> 4) & 7 == 2:
                continue
            c.put(col + i, row + j, ch, attr & 15, (attr >> 4) & 7)
    c.text(col + 22, row, "the tail runs", NOTE)
    c.text(col + 22, row + 1, "corner to dome:", NOTE)
    c.text(col + 22, row + 2, "all 80 columns", NOTE)
    c.text(col + 22, row + 3, "do some work.", NOTE)
    return row + rows // 6


# ---------------------------------------------------------------------------------------------
# driftwood: choosing a palette, and joining its bands.
# ---------------------------------------------------------------------------------------------
SKY = [(MEDIUM, 1, 0), (DARK, 1, 0), (0x20, 7, 1), (LIGHT, 5, 1), (MEDIUM, 5, 1), (DARK, 5, 1),
       (0x20, 7, 5), (LIGHT, 12, 5), (MEDIUM, 12, 5), (MEDIUM, 12, 4), (DARK, 12, 4),
       (MEDIUM, 14, 4), (DARK, 14, 4)]


def palette_example(c, col, row, width):
    row = _title(c, col, row, "four hues, thirteen steps")
    for i, cell in enumerate(SKY):
        c.put(col + 2 * i, row, *cell)
        c.put(col + 2 * i + 1, row, *cell)
    c.text(col, row + 1, "blue", DIM)
    c.text(col + 8, row + 1, "heather", DIM)
    c.text(col + 16, row + 1, "red", DIM)
    c.text(col + 22, row + 1, "gold", DIM)
    # Two bands meeting: a hard edge, then the same with a row of checkered cells.
    a, b = (MEDIUM, 5, 1), (LIGHT, 12, 5)
    for k in range(10):
        c.put(col + k, row + 2, *a)
        c.put(col + k, row + 3, *b)
        c.put(col + 14 + k, row + 2, *(a if k % 2 else b))
        c.put(col + 14 + k, row + 3, *b)
    c.text(col + 26, row + 2, "<- a stripe", NOTE)
    c.text(col + 26, row + 3, "<- a grade", NOTE)
    c.text(col + 3, row + 4, "hard", DIM)
    c.text(col + 15, row + 4, "checkered", DIM)
    return row + 5


# ---------------------------------------------------------------------------------------------
# halcyon: curves with half blocks, against the same curve in whole cells.
# ---------------------------------------------------------------------------------------------
def curves_example(c, col, row, width):
    row = _title(c, col, row, "a curve in cells and in halves")
    rx, ry = 5.2, 2.2  # in cells; a circle on the screen
    for r in range(5):
        for x in range(12):
            du, dv = (x + 0.5 - 6) / rx, (r + 0.5 - 2.5) / ry
            if du * du + dv * dv <= 1.0:
                c.put(col + x, row + r, FULL, 11)
    # The same disc sampled four times a cell: half blocks where the edge crosses a cell.
    pic = Picture(5)

    def disc(x, y):
        du, dv = ((x + 0.5) / 2 - 6) / rx, ((y + 0.5) / 2 - 2.5) / ry
        return flat(11) if du * du + dv * dv <= 1.0 else None

    pic.paint(disc)
    small = pic.canvas()
    for r in range(5):
        for x in range(12):
            cell = small.get(x, r)
            if cell is not None:
                ch, attr = cell
                c.put(col + 15 + x, row + r, ch, attr & 15, attr >> 4)
    c.text(col + 29, row + 1, "left: whole", NOTE)
    c.text(col + 29, row + 2, "cells, steps", NOTE)
    c.text(col + 29, row + 3, "right: half", NOTE)
    c.text(col + 29, row + 4, "blocks, round", NOTE)
    return row + 5


# ---------------------------------------------------------------------------------------------
# kestrel: outlines and a shadow side on a flat figure.
# ---------------------------------------------------------------------------------------------
def outline_example(c, col, row, width):
    row = _title(c, col, row, "flat, outlined, shaded")
    shape = ["..####..", ".######.", "########", ".######."]  # a pebble, or a small rock
    for k in range(3):
        x0 = col + 1 + k * 12
        for j, line in enumerate(shape):
            for i, ch in enumerate(line):
                if ch != "#":
                    continue
                colour = 7
                inside_below = j + 1 < len(shape) and shape[j + 1][i] == "#"
                inside_above = j > 0 and shape[j - 1][i] == "#"
                if k == 1 and (not inside_below or not inside_above or i == 0 or
                               line[i - 1] != "#" or i + 1 >= len(line) or line[i + 1] != "#"):
                    colour = 15  # one clean colour round the edge
                if k == 2:
                    if not inside_below or i + 1 >= len(line) or line[i + 1] != "#":
                        colour = 8  # the shadow side, away from the sun
                    elif not inside_above:
                        colour = 15  # the lit top
                c.put(x0 + i, row + j, FULL, colour)
    c.text(col + 1, row + 4, "flat", DIM)
    c.text(col + 13, row + 4, "outline", DIM)
    c.text(col + 25, row + 4, "weight", DIM)
    return row + 5


EXAMPLES = {
    "ozone": ramp_example,
    "driftwood": palette_example,
    "halcyon": curves_example,
    "kestrel": outline_example,
}
