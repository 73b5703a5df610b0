"""The quillmoor 1997 menu: the label rows, then the logo over a moor at night.

A quill feather drifts across the sky towards a full moon; below it the "quillmoor" logo in the
house block font stands in front of blue far hills and a moor of heather rolling towards the
viewer in three swells, each crest a half-block line lit by the moon, each slope shaded down a
ramp into the dark at the foot of the next. Colour 2 is the selection bar's colour and never
appears here.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402
import packstyle as ps  # noqa: E402

ROWS = 26  # the 26th row is never written
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu.ans")

LABEL_ROWS = [
    # (row, first empty column after the text, [(column, text), ...])
    (0, [(7, "      "), (13, "editorial"), (22, "  "), (24, "results"), (31, "  "),
         (33, "tutorial"), (41, "  "), (43, "hall of fame")]),
    (1, [(3, "ansi::.."), (11, "  "), (13, "halcyon"), (20, "  "), (22, "driftwood"), (31, "  "),
         (33, "ozone"), (38, "  "), (40, "pale comet"), (50, "  "), (52, "kestrel")]),
    (2, [(3, "ascii::.."), (12, " "), (13, "saltmarsh raven"), (28, "  "), (30, "fernfall"),
         (38, "  "), (40, "lynx"), (44, "  "), (46, "ember")]),
]
LABEL_SPANS = {0: (7, 54), 1: (3, 58), 2: (3, 50)}

ART_TOP = 3            # first artwork row
LOGO_ROW = 4          # ascender row of the logo
LOGO_COL = 2
MOON, MOON_R = (66, 27), 8           # in half-block pixels
FEATHER = ((17, 45), (43, 22))       # nib, tip


def hills():
    """Pixel picture of the far hills below the sky (the moor in front is drawn over them)."""
    pix = {}
    far = []
    for x in range(WIDTH):
        yf = 34 + 2.0 * math.sin(x / 9.0 + 1.0) + 1.4 * math.sin(x / 4.1 + 0.3)
        far.append(int(round(yf)))
    for x in range(WIDTH):
        for y in range(far[x], 2 * ROWS - 2):
            pix[(x, y)] = 9 if y == far[x] else 1
    return pix, far


def feather(nib, tip, bow=3.0):
    """A quill feather from the nib (lower left) to the tip, in half-block pixels.

    The shaft bows upward. Above it the vane is light grey with white barbs and a white rim
    where the moon catches it; below it the vane turns to cyan in its own shadow. One split
    runs into the upper vane, a little down curls off at the base, and the bare quill ends in
    a nib with a drop of blue ink.
    """
    (x0, y0), (x1, y1) = nib, tip
    # the shaft: a quadratic curve in screen units (pixels are 1.2 times as tall as wide)
    ax, ay = x0, y0 * 1.2
    cx_, cy_ = x1, y1 * 1.2
    mx, my = (ax + cx_) / 2, (ay + cy_) / 2
    length = math.hypot(cx_ - ax, cy_ - ay)
    nx, ny = (cy_ - ay) / length, -(cx_ - ax) / length      # normal, pointing up-left
    if ny > 0:
        nx, ny = -nx, -ny
    bx, by = mx + nx * bow, my + ny * bow
    curve = []
    for i in range(241):
        t = i / 240
        px = (1 - t) ** 2 * ax + 2 * (1 - t) * t * bx + t * t * cx_
        py = (1 - t) ** 2 * ay + 2 * (1 - t) * t * by + t * t * cy_
        dx = 2 * (1 - t) * (bx - ax) + 2 * t * (cx_ - bx)
        dy = 2 * (1 - t) * (by - ay) + 2 * t * (cy_ - by)
        d = math.hypot(dx, dy)
        curve.append((t, px, py, -dy / d, dx / d))
    pix = {}
    for y in range(min(y0, y1) - 9, max(y0, y1) + 9):
        for x in range(min(x0, x1) - 4, max(x0, x1) + 4):
            sx, sy = x + 0.5, (y + 0.5) * 1.2
            t, px, py, nnx, nny = min(curve, key=lambda p: (p[1] - sx) ** 2 + (p[2] - sy) ** 2)
            s = (sx - px) * nnx + (sy - py) * nny
            if nny > 0:
                s = -s                                       # s > 0: the upper side
            dist = math.hypot(sx - px, sy - py)
            if t <= 0.0 and dist > 0.6 or t >= 1.0 and dist > 0.6:
                continue
            if abs(s) <= 0.6:
                pix[(x, y)] = (6 if t > 0.2 else 7) if t > 0.04 else 8
                continue
            if t < 0.2:
                # the bare quill: a little down near its top end
                if 0.13 < t < 0.2 and 0.6 < s < 1.6 + (t - 0.13) * 20 and (x + y) % 2:
                    pix[(x, y)] = 8
                continue
            u = (t - 0.2) / 0.8
            prof = math.sin(min(1.0, u * 2.4) * math.pi / 2) * (1 - u ** 2.2) ** 0.5
            up, dn = 5.0 * prof, 6.0 * prof
            along = t * length
            if 0 < s <= up:
                # one split, running back along the barbs
                if abs(along - 0.62 * length - s * 1.1) < 0.7 and s > 1.4:
                    continue
                barb = (along - s * 1.1) % 4.0 < 1.1
                if s > up - 1.0:
                    pix[(x, y)] = 8
                else:
                    pix[(x, y)] = 8 if barb else 7
            elif 0 > s >= -dn:
                barb = (along + s * 1.1) % 4.0 < 1.1
                if -s > dn - 1.0:
                    pix[(x, y)] = 15
                else:
                    pix[(x, y)] = 7 if barb else 15
    # a drop of ink at the nib
    pix[(x0 - 1, y0 + 1)] = 9
    pix[(x0 - 1, y0 + 2)] = 1
    return pix


def main():
    c = Canvas(ROWS)

    # --- the label rows, exactly as the menu expects them
    for row, parts in LABEL_ROWS:
        for col, s in parts:
            c.text(col, row, s, 7, 0)

    # --- the moon rising behind the far hills, its glow on the sky
    mcx, mcy = MOON
    for r in range(9, 19):
        for x in range(44, 80):
            d = math.hypot(x - mcx, (2 * r + 0.5 - mcy) * 1.2)
            if 8.4 < d <= 10.2:
                c.put(x, r, LIGHT, 1)
            elif 10.2 < d <= 12.0 and (x + r) % 2 == 0:
                c.put(x, r, SMALL_DOT, 9 if d < 11 else 1)
    sky = ps.moon_pixels(mcx, mcy, MOON_R, craters=False)

    # --- the land
    land, far = hills()
    sky.update(land)
    quill = feather(*FEATHER)
    sky.update(quill)
    quill_cells = {(x, y // 2) for (x, y) in quill}
    c.keep = quill_cells
    c2 = Canvas(ROWS)
    c2.pixels([[sky.get((x, y)) for x in range(WIDTH)] for y in range(2 * ROWS)])
    for r in range(ART_TOP, ROWS - 1):
        for x in range(WIDTH):
            cell = c2.get(x, r)
            if cell is None:
                continue
            ch, attr = cell
            fg, bg = attr & 15, attr >> 4
            py = 2 * r
            if (x, r) in quill_cells:
                c.put(x, r, ch, fg, bg)
                continue
            # far hills: moonlit heather speckles on the blue
            if ch == FULL and fg == 1:
                depth = py - far[x]
                if depth <= 1:
                    cell = (LIGHT, 0x10 | 9)  # the moonlit crest
                elif depth > 5:
                    cell = (DARK, 1)
            if cell is None:
                c.clear(x, r) if c.get(x, r) is not None and r >= 17 else None
                continue
            c.put(x, r, cell[0], cell[1] & 15, cell[1] >> 4)

    # --- the feather drifting up towards the moon

    # --- the seas of the moon: grey worked into the yellow with the shading blocks
    seas = ["..::..........",
            ".:##:.....:...",
            "..:#::...:#:..",
            "...:.....:::..",
            "..........:...."]
    for dy, line in enumerate(seas):
        for dx, p in enumerate(line):
            x, r = mcx - 7 + dx, mcy // 2 - 3 + dy
            cell = c.get(x, r)
            if p != "." and cell is not None and cell[0] == FULL and cell[1] & 15 == 14:
                c.put(x, r, MEDIUM if p == "#" else LIGHT, 7, 0) if False else \
                    c.put(x, r, LIGHT if p == "#" else MEDIUM, 14, 7)

    # --- a faint band of the milky way across the empty sky on the left
    band = random.Random(61)
    for r in range(ART_TOP + 8, 18):
        for x in range(0, 48):
            if c.get(x, r) is not None:
                continue
            centre = 16.5 - x * 0.14
            d = abs(r - centre)
            v = band.random()
            if d < 0.8 and v < 0.55:
                c.put(x, r, LIGHT, 1)
            elif d < 1.8 and v < 0.22:
                c.put(x, r, LIGHT, 1)
            elif d < 2.5 and v < 0.12:
                c.put(x, r, SMALL_DOT, 9)

    # --- stars in the empty sky
    ps.stars(c, range(ART_TOP, 18), range(WIDTH), 0.24, 97,
             keep_out=[(MOON[0] - 17, 9, 79, 18)])

    # --- the logo, in front of the hills
    draw_logo(c)

    # --- the heather moor in front: rolling swells, the bank and its clumps
    moorland(c, sky, quill)

    # --- the frame, and the small print set into its foot
    frame(c)
    credit = " the fourth round  ::  ansi and ascii art  ::  released 21 june 1997 "
    col = (WIDTH - len(credit)) // 2
    for i, ch in enumerate(credit):
        if ch != " ":
            c.put(col + i, 24, ch, 13 if ch == ":" else 8)
        else:
            c.put(col + i, 24, " ", 7, 0)

    check(c)
    c.save(OUT, "quillmoor 1997", "larkspur", "quillmoor", "19970621")
    back = ps.check_file(OUT, ROWS)
    check(back)


SMALL_DOT = 0xF9


def draw_logo(c):
    """The logo in the sky; the stars and the moon's glow give way around it."""
    tmp = Canvas(ROWS)
    ps.draw_word(tmp, LOGO_COL, LOGO_ROW, "quillmoor")
    covered = {(x, r) for r in range(ROWS) for x in range(WIDTH) if tmp.get(x, r) is not None}
    for r in range(ART_TOP, 11):
        for x in range(WIDTH):
            if (x, r) in covered or c.get(x, r) is None:
                continue
            if any((x + dx, r + dy) in covered for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                c.clear(x, r)
    for (x, r) in covered:
        ch, attr = tmp.get(x, r)
        c.put(x, r, ch, attr & 15, attr >> 4)


# The moor rolls towards the viewer in three swells of heather, each a crest line in half rows
# over the column (u, in cells). A nearer swell hides the foot of the one behind it.
def crest_far(u):
    return 37.6 + 1.6 * math.sin(u / 13.0 + 2.2) + 0.8 * math.sin(u / 5.3)


def crest_mid(u):
    return 42.0 + 3.2 * math.sin(u / 8.0 + 4.0) + 0.5 * math.sin(u / 3.7 + 1.0)


def crest_near(u):
    return 45.0 - 1.3 * math.sin(u / 13.0 + 0.4) - 0.6 * math.sin(u / 5.0 + 1.3)


SPACE = 0x20

# Each swell is lit along its crest by the moon: a rim of light magenta, heather in bloom worked
# into magenta just under it on the side facing the moon, plain magenta down the slope, and its
# foot sinking through a ramp into the dark where the crest of the next swell stands against it.
SWELLS = [crest_far, crest_mid, crest_near]
MOON_SIDE = 66.0   # column under the moon: the slopes facing it catch more light
BLOOM, HEATH = (LIGHT, 13, 5), (SPACE, 7, 5)
SHADOW, DUSK, NIGHT = (DARK, 5, 0), (MEDIUM, 5, 0), (LIGHT, 5, 0)
SLOPE = [BLOOM, HEATH, SHADOW, DUSK, NIGHT, (SPACE, 7, 0)]

# Clumps of heather in bloom on the near bank: (column, half width in columns, height in half rows).
CLUMPS = [(6, 2.6, 2.2), (24, 2.0, 1.8), (37, 3.0, 2.4), (55, 2.2, 2.0), (71, 2.8, 2.3)]


def moor_at(col, y):
    """What the moor shows at half row y of a column: None (not moor), a colour number (a crest,
    a clump, the dark) or a tone (a ramp step on a slope)."""
    u, v = col + 0.5, y + 0.5
    for cu, hw, h in CLUMPS:
        du, dv = (u - cu) / hw, (v - crest_near(cu)) / h
        if du * du + dv * dv <= 1.0 and dv <= 0.4:
            return 13 if du > -0.35 and dv < -0.3 else 5
    for i in (2, 1, 0):
        depth = v - SWELLS[i](u)
        if depth < 0:
            continue
        if depth < 1.0:
            return 13
        if i == 2:
            # the near bank, in its own shadow
            return HEATH if depth < 2.0 else DUSK if depth < 3.0 else NIGHT
        foot = min(SWELLS[j](u) for j in range(i + 1, 3)) - v
        lit = math.exp(-((u - MOON_SIDE) / 16.0) ** 2)
        if foot < 1.0:
            return SLOPE[-1]
        if foot < 2.0:
            return DUSK
        if foot < 3.0:
            return SHADOW
        if depth < 2.0 + 2.0 * lit:
            return BLOOM
        return HEATH
    return None


def moorland(c, sky, quill):
    """Draw the swells cell by cell: a cell on one step of a slope takes that step's character;
    where a crest or a step's edge cuts a cell, a half block of the two colours. The feather's
    quill stays in front of the moor."""
    for r in range(ART_TOP + 1, 24):
        for x in range(WIDTH):
            halves = [moor_at(x, 2 * r), moor_at(x, 2 * r + 1)]
            if halves == [None, None]:
                continue
            if (x, r) in c.keep:
                quill_halves = [quill.get((x, 2 * r + j)) for j in (0, 1)]
                halves = [q if q is not None else h for q, h in zip(quill_halves, halves)]
            if all(h in SLOPE for h in halves):
                # one ramp: the cell takes the deeper step, a ramp is never cut in halves
                tone = max(halves, key=SLOPE.index)
                c.put(x, r, *tone) if tone != SLOPE[-1] else c.clear(x, r)
                continue
            top, bottom = (solid(x, 2 * r + j, h, sky) for j, h in enumerate(halves))
            put_halves(c, x, r, top, bottom)


def solid(x, y, h, sky):
    """The one colour half a cell shows when an edge cuts the cell."""
    if h is None:
        return sky.get((x, y), 0)
    if isinstance(h, int):
        return h
    return h[1] if h[0] == DARK else h[2]


def put_halves(c, x, r, top, bottom):
    if top == bottom:
        c.put(x, r, FULL, top, 0) if top else c.put(x, r, SPACE, 7, 0)
    elif bottom < 8:
        c.put(x, r, UPPER, top, bottom)
    elif top < 8:
        c.put(x, r, LOWER, bottom, top)
    else:
        c.put(x, r, LOWER, bottom, top - 8)


def frame(c):
    """A thin frame round the picture: its top edge is the ground the label rows stand on, the
    small print is set into its foot."""
    c.put(0, ART_TOP, 0xDA, 8)
    c.put(WIDTH - 1, ART_TOP, 0xBF, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, ART_TOP, 0xC4, 8)
    for r in range(ART_TOP + 1, 24):
        for x in (0, WIDTH - 1):
            c.put(x, r, 0xB3, 8)
    c.put(0, 24, 0xC0, 8)
    c.put(WIDTH - 1, 24, 0xD9, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, 24, 0xC4, 8)
    # a magenta tick under each label row's heading, where the eye starts reading
    for x in (3, 4):
        c.put(x, ART_TOP, 0xC4, 13)


def check(c):
    # label rows: every cell empty or 0x07, text exactly in place
    for row, parts in LABEL_ROWS:
        expect = {}
        for col, s in parts:
            for i, ch in enumerate(s):
                expect[col + i] = ord(ch)
        for col in range(WIDTH):
            cell = c.get(col, row)
            if col in expect:
                assert cell == (expect[col], 0x07), (row, col, cell)
            else:
                assert cell is None, (row, col, cell)
        lo, hi = LABEL_SPANS[row]
        assert min(expect) == lo and max(expect) == hi, (row, min(expect), max(expect))
    labels = {0: "             editorial  results  tutorial  hall of fame",
              1: "   ansi::..  halcyon  driftwood  ozone  pale comet  kestrel",
              2: "   ascii::.. saltmarsh raven  fernfall  lynx  ember"}
    for row, s in labels.items():
        got = "".join(chr(c.get(i, row)[0]) if c.get(i, row) else " " for i in range(len(s)))
        assert got == s, (row, got)
    # row 25 is never written
    assert all(c.get(x, 25) is None for x in range(WIDTH))
    ps.check(c, ROWS)


if __name__ == "__main__":
    main()
