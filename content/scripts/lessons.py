"""The tutorial's worked examples: small drawings beside the jurors' notes, each teaching the one
technique its entry shows best. Each draws into a text column of the tutorial's canvas at
(col, row), at most `width` columns wide, and returns the row after it.

None of them uses colour 2 (the menu's selection bar); all colours are named by number.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, LOWER, LIGHT, MEDIUM, DARK, load_cells  # noqa: E402
from cellpaint import Picture, flat, pick, ramp  # noqa: E402

LABEL, NOTE, DIM = 13, 7, 8  # "try it" in magenta, the captions light grey, rulers dark grey


def _title(c, col, row, text):
    c.text(col, row, "try it:", LABEL)
    c.text(col + 8, row, text, NOTE)
    return row + 1


# ---------------------------------------------------------------------------------------------
# ozone: one form in four passes, as the toad was drawn: the outline, flat colour, the shading
# where the light turns, and the edges (the rim the glow puts on it, the mouth, the pupils).
# ---------------------------------------------------------------------------------------------
HEAD = [  # the toad's head, eight pixels across and eight down
    ".##..##.",
    "########",
    "########",
    "########",
    "########",
    ".######.",
    "..####..",
    "........",
]


def _inside(x, y):
    return 0 <= y < len(HEAD) and 0 <= x < len(HEAD[0]) and HEAD[y][x] == "#"


def staged_example(c, col, row, width):
    row = _title(c, col, row, "one form in four passes")
    from packstyle import put_pixels
    names = ["sketch", "flat", "shaded", "edged"]
    for k, name in enumerate(names):
        x0 = col + 1 + 9 * k
        pix = {}
        for y in range(8):
            for x in range(8):
                if not _inside(x, y):
                    continue
                edge = not all(_inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if k == 0:
                    if edge:
                        pix[(x0 + x, 2 * row + y)] = 8          # the outline alone
                    continue
                colour = 6
                if k >= 2 and x + y < 5:
                    colour = 14                                  # lit from the upper left
                if k == 3:
                    if edge and not _inside(x, y - 1):
                        colour = 10                              # the glow's rim on top
                    if y == 4 and 0 < x < 7:
                        colour = 0                               # the mouth
                pix[(x0 + x, 2 * row + y)] = colour
        if k >= 1:
            # the eye domes
            for x in (1, 2, 5, 6):
                pix[(x0 + x, 2 * row)] = 14 if k < 3 or x in (1, 5) else 0   # edged: pupils
        put_pixels(c, pix)
        if k >= 2:
            # one cell of shading where the gold turns to brown, and the shadowed chin
            c.put(x0 + 4, row + 1, LIGHT, 14, 6)
            c.put(x0 + 2, row + 2, LIGHT, 14, 6)
            c.put(x0 + 3, row + 2, MEDIUM, 6, 0)
            c.put(x0 + 4, row + 2, MEDIUM, 6, 0)
        c.text(x0, row + 4, name, DIM if k < 3 else NOTE)
    return row + 5


# ---------------------------------------------------------------------------------------------
# pale comet: a tail that cools along its length.
# ---------------------------------------------------------------------------------------------
TAIL = [(FULL, 3, 0)] * 0 + [(LIGHT, 3, 0), (LIGHT, 3, 0), (MEDIUM, 3, 0), (MEDIUM, 3, 0),
                             (DARK, 3, 0), (FULL, 3, 0), (FULL, 3, 0), (FULL, 3, 0),
                             (FULL, 11, 0), (FULL, 11, 0), (FULL, 11, 0), (FULL, 15, 0),
                             (FULL, 15, 0)]


def cooling_example(c, col, row, width):
    row = _title(c, col, row, "a tail that cools as it goes")
    c.put(col + 1, row, 0xFA, 3)
    for i, cell in enumerate(TAIL):
        c.put(col + 2 + i, row, *cell)
    c.text(col + 1, row + 1, "gone", DIM)
    c.text(col + 7, row + 1, "cyan", DIM)
    c.text(col + 12, row + 1, "white", DIM)
    c.text(col + 18, row + 0, "<- the head", NOTE)
    c.text(col + 1, row + 2, "shading only past the last plain cell", NOTE)
    return row + 3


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
    # Two bands meeting: on the left with a hard line, on the right through a row of cells
    # that are checkered between the two bands' steps.
    a, b = (MEDIUM, 5, 1), (LIGHT, 12, 5)
    for k in range(10):
        c.put(col + k, row + 2, *a)
        c.put(col + k, row + 3, *b)
        c.put(col + 14 + k, row + 2, *(a if k % 2 else b))
        c.put(col + 14 + k, row + 3, *b)
    c.text(col + 1, row + 4, "hard line", DIM)
    c.text(col + 15, row + 4, "checkered", DIM)
    c.text(col + 27, row + 2, "the same", NOTE)
    c.text(col + 27, row + 3, "two bands", NOTE)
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


# ---------------------------------------------------------------------------------------------
# The ascii entries: their examples are drawn in plain characters, light grey on black, as the
# entries are; only the labels keep the page's colours.
# ---------------------------------------------------------------------------------------------
ART = 7


def _lines(c, col, row, lines, fg=ART):
    for j, line in enumerate(lines):
        for i, ch in enumerate(line):
            if ch != " ":
                c.put(col + i, row + j, ch, fg)
    return row + len(lines)


# saltmarsh raven: a line that climbs, four heights to a row.
def climb_example(c, col, row, width):
    row = _title(c, col, row, "a hill in four characters")
    _lines(c, col, row, ["           _..--''-.._",
                         "     _..--''         `-._",
                         "_..--'                   `-.._"])
    c.text(col + 32, row, "_ . - '", ART)
    c.text(col + 32, row + 1, "each a", DIM)
    c.text(col + 32, row + 2, "step up", DIM)
    return row + 3


# fernfall: a density ramp, and a hull given weight with it.
def density_example(c, col, row, width):
    row = _title(c, col, row, "light and dark in characters")
    for i, ch in enumerate(".:;oO8@"):
        c.put(col + 1 + 2 * i, row, ch, ART)
    c.text(col + 16, row, "<- thin to dense", DIM)
    _lines(c, col, row + 1, [r"\_o___o___o_/    \:o:::o:::o:/",
                             r" `-.______.-'     `-;;oO8Oo;;-'"])
    c.text(col + 1, row + 3, "one thin line", DIM)
    c.text(col + 17, row + 3, "denser to the keel", DIM)
    return row + 4


# lynx: a character for each direction of a stroke; the whiskers.
def stroke_example(c, col, row, width):
    row = _title(c, col, row, "a stroke for each direction")
    for j, (chars, name) in enumerate([("- _ ~", "flat"), ("/ \\", "slant"),
                                       ("| ! :", "upright"), ("( )", "round")]):
        c.text(col + 1, row + j, chars, ART)
        c.text(col + 8, row + j, name, DIM)
    _lines(c, col + 18, row, ["__..--''", "--~~-.__", "``--..__"])
    c.text(col + 28, row, "rising", DIM)
    c.text(col + 28, row + 1, "kinked", DIM)
    c.text(col + 28, row + 2, "falling", DIM)
    c.text(col + 18, row + 3, "three whiskers", NOTE)
    return row + 4


# ember: outline, fill, and a fill that burns.
def fill_example(c, col, row, width):
    row = _title(c, col, row, "outline, fill, fire")
    _lines(c, col, row, ["  ________     ________     ________",
                         " /        \\   /::::::::\\   /  .  .  \\",
                         " \\________/   \\::::::::/   \\:;o88o;:/"])
    c.text(col + 2, row + 3, "outline", DIM)
    c.text(col + 15, row + 3, "filled", DIM)
    c.text(col + 27, row + 3, "hot at root", DIM)
    return row + 4

EXAMPLES = {
    "ozone": staged_example,
    "pale comet": cooling_example,
    "driftwood": palette_example,
    "halcyon": curves_example,
    "kestrel": outline_example,
    "saltmarsh raven": climb_example,
    "fernfall": density_example,
    "lynx": stroke_example,
    "ember": fill_example,
}
