"""The quillmoor 1997 menu: the label rows, then the logo over a moor at night.

A quill feather drifts across the sky towards a full moon; below it the "quillmoor" logo in the
house block font stands in front of blue far hills, a heather-covered ridge in magenta and a dark
foreground of heather clumps. Colour 2 is the selection bar's colour and never appears here.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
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
    """Pixel picture of the land below the sky: far hills, the heather ridge, the near moor."""
    pix = {}
    far, mid = [], []
    for x in range(WIDTH):
        yf = 34 + 2.0 * math.sin(x / 9.0 + 1.0) + 1.4 * math.sin(x / 4.1 + 0.3)
        ym = 39 + 2.0 * math.sin(x / 13.0 + 2.2) + 1.0 * math.sin(x / 5.3)
        far.append(int(round(yf)))
        mid.append(int(round(ym)))
    for x in range(WIDTH):
        for y in range(far[x], 2 * ROWS - 2):
            if y >= mid[x]:
                break
            pix[(x, y)] = 9 if y == far[x] else 1
        for y in range(mid[x], 2 * ROWS - 2):
            pix[(x, y)] = 5
    return pix, far, mid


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
    land, far, mid = hills()
    sky.update(land)
    quill = feather(*FEATHER)
    sky.update(quill)
    quill_cells = {(x, y // 2) for (x, y) in quill}
    c.keep = quill_cells
    c2 = Canvas(ROWS)
    c2.pixels([[sky.get((x, y)) for x in range(WIDTH)] for y in range(2 * ROWS)])
    rnd = random.Random(1997)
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
            # the ridge: lit from above, sinking into the dark of the foreground
            if ch == FULL and fg == 5:
                # One ramp down the slope, from the moonlit crest into the dark.
                depth = py - mid[x]
                if depth <= 1:
                    cell = (MEDIUM, 0x50 | 13)
                elif depth <= 3:
                    cell = (LIGHT, 0x50 | 13)
                elif depth <= 6:
                    cell = (FULL, 5)
                elif depth <= 8:
                    cell = (DARK, 5)
                else:
                    cell = (MEDIUM, 5)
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

    # --- heather in the foreground
    foreground(c, rnd)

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


def bank_top(x):
    """The near bank's skyline in half rows: a long low swell, a dip under the feather."""
    return 42.5 - 1.8 * math.sin(x / 13.0 + 0.4) - 0.8 * math.sin(x / 5.0 + 1.3)


# A clump of heather in bloom, cell by cell from its top left: blooms in light magenta on the
# lit top, magenta on the shaded side, dark stems going into the bank.
CLUMP = [
    [None, (LOWER, 13, 0), (LOWER, 13, 0), (LOWER, 5, 0)],
    [(RIGHT, 13, 0), (DARK, 13, 5), (MEDIUM, 13, 5), (LIGHT, 13, 5), (LEFT, 5, 0)],
    [None, (UPPER, 5, 0), (UPPER, 5, 0), (UPPER, 5, 0)],
]
CLUMPS = [3, 17, 31, 52, 66]


def foreground(c, rnd):
    """The near bank, a dark silhouette against the lit ridge: one clean rim of light along
    its edge, and clumps of heather in bloom set along it at an even stride."""
    for x in range(WIDTH):
        t = bank_top(x)
        r0 = int(t) // 2
        for r in range(r0, 24):
            if (x, r) in c.keep:
                continue
            if r == r0:
                ridge = c.get(x, r)
                if int(t) % 2:
                    # the bank's edge in the lower half: the ridge above, the rim below
                    up = ridge[1] & 15 if ridge and ridge[0] == FULL else 5
                    c.put(x, r, UPPER, up if up < 8 else 5, 0)
                else:
                    c.put(x, r, UPPER, 13 if x % 7 else 5, 0)
            elif r == r0 + 1:
                c.put(x, r, LIGHT, 5, 0)  # the bank's dim heather, fading into the dark
            elif r == r0 + 2 and x % 2:
                c.put(x, r, 0xF9, 5, 0)
            else:
                c.clear(x, r)
    for x0 in CLUMPS:
        r0 = int(bank_top(x0 + 1)) // 2
        for dy, line in enumerate(CLUMP):
            for dx, cell in enumerate(line):
                xx, rr = x0 + dx, r0 - 1 + dy
                if cell and rr <= 23 and 0 <= xx < WIDTH and (xx, rr) not in c.keep:
                    c.put(xx, rr, *cell)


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
