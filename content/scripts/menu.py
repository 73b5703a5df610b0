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


def feather(nib, tip):
    """A quill feather from the nib to the tip, in half-block pixels.

    The vane is white on the moonlit upper side with light grey barbs, light grey and dark
    grey on the lower side, split in two places; the bare quill and the nib are yellow-white.
    """
    (x0, y0), (x1, y1) = nib, tip
    length = math.hypot(x1 - x0, (y1 - y0) * 1.2)
    ux, uy = (x1 - x0) / length, (y1 - y0) * 1.2 / length   # along the shaft, screen units
    nx, ny = uy, -ux                                          # across, pointing up-left
    pix = {}
    splits = (0.46, 0.71)
    for y in range(min(y0, y1) - 8, max(y0, y1) + 8):
        for x in range(min(x0, x1) - 8, max(x0, x1) + 8):
            dx, dy = x - x0, (y - y0) * 1.2
            t = (dx * ux + dy * uy) / length
            s = dx * nx + dy * ny                                # >0: upper side
            if not (-0.01 <= t <= 1.0):
                continue
            if abs(s) <= 0.55:
                pix[(x, y)] = 15 if t > 0.06 else 14
                continue
            if t < 0.24:
                continue
            # vane profile: full by 0.45, a long taper to the tip
            u = (t - 0.24) / 0.76
            prof = math.sin(min(1.0, u * 2.2) * math.pi / 2) * (1 - u) ** 0.55
            width_up, width_dn = 5.2 * prof, 3.6 * prof
            # barbs sweep back towards the nib: the outline bends back with s
            tb = t + abs(s) * 0.012
            if any(abs(tb - sp) < 0.012 for sp in splits) and abs(s) > 1.2:
                continue
            if s > 0 and s <= width_up:
                barb = int((t * length - s * 0.9) / 1.6) % 2
                edge = s > width_up - 1.0
                pix[(x, y)] = 11 if edge else (15 if barb else 7)
            elif s < 0 and -s <= width_dn:
                barb = int((t * length + s * 0.9) / 1.6) % 2
                edge = -s > width_dn - 1.0
                pix[(x, y)] = 8 if edge else (7 if barb else 8)
    # a drop of ink on the nib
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
    mcx, mcy = 66, 27
    for r in range(9, 18):
        for x in range(50, 80):
            d = math.hypot(x - mcx, (2 * r + 0.5 - mcy) * 1.2)
            if 8.4 < d <= 10.2:
                c.put(x, r, LIGHT, 1)
            elif 10.2 < d <= 12.0 and (x + r) % 2 == 0:
                c.put(x, r, SMALL_DOT, 9 if d < 11 else 1)
    sky = ps.moon_pixels(mcx, mcy, 8)

    # --- the land
    land, far, mid = hills()
    sky.update(land)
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
            # far hills: moonlit heather speckles on the blue
            if ch == FULL and fg == 1:
                v = rnd.random()
                depth = py - far[x]
                if depth <= 2 and v < 0.35:
                    cell = (LIGHT, 0x10 | 9)
                elif v < 0.08:
                    cell = (LIGHT, 0x10 | 9)
                elif depth > 4 and v < 0.3:
                    cell = (DARK, 1)
            # the ridge: lit from above, sinking into the dark of the foreground
            if ch == FULL and fg == 5:
                depth = py - mid[x]
                v = rnd.random()
                if depth <= 1:
                    cell = (LIGHT, 0x50 | 13) if v < 0.3 else (FULL, 5)
                elif depth <= 3:
                    cell = (DARK, 5) if v < 0.75 else (FULL, 5)
                elif depth <= 5:
                    cell = (MEDIUM, 5) if v < 0.7 else (DARK, 5)
                elif depth <= 7:
                    cell = (LIGHT, 5) if v < 0.7 else (MEDIUM, 5)
                else:
                    cell = (LIGHT, 5) if v < 0.15 else None
            if cell is None:
                c.clear(x, r) if c.get(x, r) is not None and r >= 17 else None
                continue
            c.put(x, r, cell[0], cell[1] & 15, cell[1] >> 4)

    # --- the feather drifting up towards the moon
    ps.put_pixels(c, feather((6, 33), (50, 21)))

    # --- stars in the empty sky
    ps.stars(c, range(ART_TOP, 18), range(WIDTH), 0.16, 97,
             keep_out=[(50, 9, 79, 17)])

    # --- the logo, in front of the hills
    draw_logo(c)

    # --- heather in the foreground
    foreground(c, rnd)

    # --- small print
    credit = "the fourth round  ::  ansi and ascii art  ::  released 21 june 1997"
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
    """The logo in front of the land, cut out of it by a one-cell black halo."""
    tmp = Canvas(ROWS)
    ps.draw_word(tmp, LOGO_COL, LOGO_ROW, "quillmoor")
    covered = {(x, r) for r in range(ROWS) for x in range(WIDTH) if tmp.get(x, r) is not None}
    for r in range(ART_TOP, ROWS - 1):
        for x in range(WIDTH):
            if (x, r) in covered or c.get(x, r) is None:
                continue
            if any((x + dx, r + dy) in covered for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                c.clear(x, r)
    for (x, r) in covered:
        ch, attr = tmp.get(x, r)
        c.put(x, r, ch, attr & 15, attr >> 4)


def foreground(c, rnd):
    """A bank of heather in bloom across the foot of the picture, rows 19-23."""
    top = []
    for x in range(WIDTH):
        y = 43.5 + 1.6 * math.sin(x / 6.1 + 0.5) + 0.9 * math.sin(x / 2.3 + 1.7)
        top.append(int(round(y)))
    pix = {}
    for x in range(WIDTH):
        for y in range(top[x], 48):
            pix[(x, y)] = 5
    bank = Canvas(ROWS)
    bank.pixels([[pix.get((x, y)) for x in range(WIDTH)] for y in range(2 * ROWS)])
    for r in range(19, 24):
        for x in range(WIDTH):
            cell = bank.get(x, r)
            if cell is None:
                continue
            ch, attr = cell
            if ch == FULL and attr & 15 == 5:
                v = rnd.random()
                depth = r - top[x] // 2
                if v < 0.10:
                    cell = (MEDIUM, 0x50 | 13)
                elif v < 0.22:
                    cell = (LIGHT, 0x50 | 13)
                elif v < 0.5 - 0.08 * depth:
                    cell = (FULL, 5)
                elif v < 0.8:
                    cell = (DARK, 5)
                else:
                    cell = (MEDIUM, 5)
            elif ch == LOWER and rnd.random() < 0.3:
                cell = (LOWER, 13)
            c.put(x, r, cell[0], cell[1] & 15, cell[1] >> 4)
    # sprigs standing out of the bank
    for x in range(WIDTH):
        r = top[x] // 2 - 1
        if rnd.random() < 0.3 and c.get(x, r) is None:
            c.put(x, r, rnd.choice(("'", ",", ".", 0xF9)), 13 if rnd.random() < 0.5 else 5)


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
