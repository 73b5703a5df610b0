"""The quillmoor 1997 menu: the label rows, then the logo over a moor at night.

A quill feather drifts across the sky towards a full moon rising over the moor; the "quillmoor"
logo in the house block font stands in the sky. Below, three hills overlap, each nearer one
larger and brighter: a low blue range on the horizon, a heather ridge in magenta, and the near
bank in full bloom, its heather in clumps. Every ridge is a line of half blocks, lit on the
slopes that face the moon. Colour 2 is the selection bar's colour and never appears here.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
import packstyle as ps  # noqa: E402
from pixelbrush import Art, ramp_cell, spline, smooth_noise, wobble, grain  # noqa: E402

ROWS = 26  # the 26th row is never written
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu.ans")

LABEL_ROWS = [
    # (row, [(column, text), ...])
    (0, [(7, "      "), (13, "editorial"), (22, "  "), (24, "results"), (31, "  "),
         (33, "tutorial"), (41, "  "), (43, "hall of fame")]),
    (1, [(3, "ansi::.."), (11, "  "), (13, "halcyon"), (20, "  "), (22, "driftwood"), (31, "  "),
         (33, "ozone"), (38, "  "), (40, "pale comet"), (50, "  "), (52, "kestrel")]),
    (2, [(3, "ascii::.."), (12, " "), (13, "saltmarsh raven"), (28, "  "), (30, "fernfall"),
         (38, "  "), (40, "lynx"), (44, "  "), (46, "ember")]),
]
LABEL_SPANS = {0: (7, 54), 1: (3, 58), 2: (3, 50)}

ART_TOP = 3            # first artwork row
LOGO_ROW = 4           # ascender row of the logo
LOGO_COL = 2
MOON = (66.0, 12.9, 7.2)             # centre column, centre row, radius in cell widths
FEATHER = ((17, 45), (43, 22))       # nib, tip, in half-block pixels
SMALL_DOT = 0xF9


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




# ---------------------------------------------------------------------------------------------
# The moon: a disc sampled four times a cell, so its sides round off in left and right half
# blocks as its top and bottom do in upper and lower ones; its seas are patches of shading
# drawn by hand, none alike.

# The seas, as outlines in the moon's own units (-1..1 across, -1..1 down, screen-round): one
# broad ragged sea down the left side, a chain of smaller ones across the middle to the upper
# right, and a lone oval near the right limb, as the moon shows them when it rises.
SEAS = [
    # the great sea down the left side, its edge ragged
    ([(-0.80, -0.20), (-0.62, -0.50), (-0.40, -0.60), (-0.22, -0.46), (-0.28, -0.22),
      (-0.18, 0.02), (-0.30, 0.26), (-0.44, 0.50), (-0.64, 0.44), (-0.82, 0.14)], "deep"),
    # a pair running up to the right of the middle
    ([(0.02, -0.20), (0.18, -0.44), (0.38, -0.38), (0.40, -0.14), (0.28, 0.10), (0.10, 0.14),
      (0.00, 0.00)], "deep"),
    # the lone oval near the right limb
    ([(0.58, -0.14), (0.74, -0.20), (0.80, -0.02), (0.64, 0.04)], "deep"),
    # a small one low in the middle
    ([(-0.04, 0.36), (0.16, 0.34), (0.20, 0.52), (0.02, 0.58)], "deep"),
]
MOON_FACE, MOON_SEA, MOON_DIM = 15, 7, 7


def _in_poly(poly, x, y):
    from pixelbrush import inside_polygon
    return inside_polygon(poly, x, y)


def moon(art):
    """The full moon: sixteen samples a cell. A cell the rim cuts in two becomes a half block
    (left, right, upper or lower), one it only grazes is a shading character, so the disc has
    a round edge on all sides."""
    cx, cy, rad = MOON
    seas = [(spline(p, steps=6), kind) for p, kind in SEAS]
    for r in range(int(cy - rad / 2.4) - 1, int(cy + rad / 2.4) + 2):
        for c in range(int(cx - rad) - 1, int(cx + rad) + 2):
            grid = [[False] * 4 for _ in range(4)]
            for j in range(4):
                for i in range(4):
                    dx = (c + (i + 0.5) / 4 - cx) / rad
                    dy = (r + (j + 0.5) / 4 - cy) * 2.4 / rad
                    grid[j][i] = dx * dx + dy * dy <= 1.0
            n = sum(map(sum, grid))
            if n == 0:
                continue
            def colour_at(fy):
                """The face's colour at the middle of the cell's upper or lower half."""
                mx, my = (c + 0.5 - cx) / rad, (r + fy - cy) * 2.4 / rad
                for poly, k in seas:
                    if _in_poly(poly, mx, my):
                        return MOON_SEA if k == "deep" or grain(c, r * 2 + fy, 5) < 0.5 \
                            else MOON_FACE
                return MOON_FACE

            ct, cb = colour_at(0.25), colour_at(0.75)
            if ct == cb:
                face = (FULL, ct, 0)
            elif cb < 8:
                face = (UPPER, ct, cb)
            else:
                face = (LOWER, cb, ct)
            top = sum(grid[0]) + sum(grid[1])
            bottom = sum(grid[2]) + sum(grid[3])
            left = sum(grid[j][i] for j in range(4) for i in (0, 1))
            right = n - left
            if n >= 14:
                art.cell(c, r, *face)
            elif top >= 7 and bottom <= 1:
                art.cell(c, r, UPPER, MOON_FACE, 0)
            elif bottom >= 7 and top <= 1:
                art.cell(c, r, LOWER, MOON_FACE, 0)
            elif left >= 7 and right <= 1:
                art.cell(c, r, LEFT, MOON_FACE, 0)
            elif right >= 7 and left <= 1:
                art.cell(c, r, RIGHT, MOON_FACE, 0)
            elif n >= 9:
                art.cell(c, r, *face)
            elif n >= 4:
                # a corner: the half that holds more of the disc
                if top >= bottom:
                    art.cell(c, r, UPPER, MOON_FACE, 0)
                else:
                    art.cell(c, r, LOWER, MOON_FACE, 0)


# ---------------------------------------------------------------------------------------------
# The hills. Each ridge is a curve through points placed by hand; the hill below it is shaded
# down its own ramp, lighter under the ridge and on the slopes that face the moon, dark at its
# foot where the next hill rises in front of it.

FAR = [(-2, 31.4), (4, 30.2), (9, 31.0), (15, 29.4), (21, 30.6), (26, 31.8), (30, 31.0),
       (34, 29.6), (37, 28.8), (41, 30.2), (45, 31.4), (49, 30.8), (52, 29.9), (56, 31.2),
       (61, 32.4), (66, 32.0), (70, 30.6), (73, 29.8), (77, 31.0), (82, 31.8)]
MID = [(-3, 35.4), (2, 33.6), (7, 32.4), (11, 31.9), (15, 32.3), (19, 33.4), (24, 35.0),
       (30, 37.0), (36, 38.8), (43, 40.6), (50, 42.0), (58, 43.2), (68, 44.0), (83, 44.6)]
NEAR = [(-3, 47.2), (4, 46.2), (10, 45.6), (16, 45.4), (22, 44.9), (28, 43.9), (33, 42.4),
        (38, 40.8), (43, 39.6), (47, 38.3), (50, 38.0), (52, 37.3), (56, 36.6), (60, 36.4),
        (62, 35.8), (64, 36.2), (67, 36.3), (71, 37.1), (74, 37.6), (77, 38.9), (83, 40.6)]


def ridge_fn(points):
    curve = spline(points, closed=False, steps=16)
    ys = []
    for x in range(WIDTH):
        best = None
        for (ax, ay), (bx, by) in zip(curve, curve[1:]):
            if ax <= x + 0.5 <= bx:
                t = 0 if bx == ax else (x + 0.5 - ax) / (bx - ax)
                best = ay + (by - ay) * t
                break
        ys.append(best)
    return ys


MOON_PX = (66.0, 26.0)   # the moon's centre in pixels, for the light on the hills


def facing(ridge, x):
    """How squarely the ridge at column x faces the moon, -1..1."""
    slope = (ridge[min(WIDTH - 1, x + 2)] - ridge[max(0, x - 2)]) / 4.0 * 1.2
    nx, ny = slope, -1.0
    n = math.hypot(nx, ny)
    lx, ly = MOON_PX[0] - x, (MOON_PX[1] - ridge[x]) * 1.2
    ln = math.hypot(lx, ly)
    return (nx * lx + ny * ly) / (n * ln)


def far_level(x, y, dep, ridge):
    """The far range: dark blue, each peak's face towards the moon lit for a few pixels."""
    f = facing(ridge, x)
    reach = 1.0 + 5.0 * max(0.0, f - 0.1)
    lv = 0.45
    if f > 0.1 and dep < reach:
        lv = 0.95 - 0.55 * dep / reach
    return lv


def boundary(points):
    """A boundary across a hill, placed by hand: lit above it, in shadow below."""
    return ridge_fn(points)


# Where the moonlight on the heather ridge gives way to its shadow side, and the same on the near
# bank: curves drawn by hand across each slope, not along it.
MID_LIGHT = boundary([(-3, 24.0), (9, 29.0), (13, 32.6), (17, 35.0), (22, 37.6), (30, 40.4),
                      (40, 43.0), (83, 46.0)])
NEAR_LIGHT = boundary([(-3, 38.0), (30, 41.6), (38, 41.8), (45, 41.4), (51, 42.0), (57, 43.6),
                       (62, 45.0), (67, 45.4), (72, 44.6), (77, 43.2), (83, 42.6)])


def split_level(y, edge, softness=1.2):
    """1 above the edge, 0 below it, with a turn of `softness` pixels each side."""
    d = (edge - (y + 0.5)) / softness
    return max(0.0, min(1.0, 0.5 + 0.5 * d))


def mid_level(x, y, dep, ridge):
    """The heather ridge: magenta, lit on the shoulder that faces the moon."""
    return 0.5 + 0.49 * split_level(y, MID_LIGHT[x], 0.01)


def near_level(x, y, dep, ridge):
    """The near bank: bright where it rises towards the moon, magenta below and to the left."""
    return split_level(y, NEAR_LIGHT[x], 0.01)


NEAR_RIDGE = ridge_fn(NEAR)


# Per hill: ridge points, ramp (dark to light), how it is lit, the crest colours (facing the
# moon, turned away).
HILLS = [
    (FAR, [0, 1, 9], far_level, (9, 1)),
    (MID, [1, 5, 13], mid_level, (13, 5)),
    (NEAR, [5, 13], near_level, (13, 13)),
]


def hills(art, skip):
    """Draw the three hills back to front; skip(c, r) keeps cells the feather holds."""
    ridges = [ridge_fn(h[0]) for h in HILLS]
    for i, (_, rmp, light, crest) in enumerate(HILLS):
        ridge = ridges[i]
        nearer = ridges[i + 1:]

        def mine(x, y):
            return (y + 0.5 >= ridge[x] and all(y + 0.5 < rr[x] for rr in nearer) and y < 48)

        def level(x, y):
            return light(x, y, y + 0.5 - ridge[x], ridge)

        for r in range(ART_TOP + 1, 24):
            for c in range(WIDTH):
                if skip(c, r):
                    continue
                top, bot = (c, 2 * r), (c, 2 * r + 1)
                tin, bin_ = mine(*top), mine(*bot)
                if not (tin or bin_):
                    continue
                ct = tin and not mine(c, 2 * r - 1)
                cb = bin_ and not tin
                art.uncell(c, r)
                if tin and bin_ and not ct:
                    v = ramp_cell(rmp, min(0.999, (level(*top) + level(*bot)) / 2), 0.0)
                    if isinstance(v, tuple):
                        art.cell(c, r, *v)
                        continue
                for p, inside, is_crest in ((top, tin, ct), (bot, bin_, cb)):
                    if not inside:
                        continue
                    if is_crest:
                        art.set(*p, crest[0] if facing(ridge, p[0]) > 0.2 else crest[1])
                    else:
                        art.set(*p, _plain(ramp_cell(rmp, level(*p), 0.0)))
    return ridges


def _plain(v):
    if isinstance(v, int):
        return v
    ch, fg, bg = v
    return fg if ch == DARK else bg


# Heather in bloom: clumps placed by hand, each a rounded cushion of light magenta on the
# magenta: a crown of half blocks, shading on its moonward side, thinning into the heath at its
# foot; larger and more of them towards the viewer. (centre column, centre pixel row, half
# width in columns)
CLUMPS = [
    # (column, row, sprigs): on the heather ridge to the left, small; on the near bank larger
    (4, 17, 3), (13, 18, 4), (8, 20, 3), (20, 19, 3), (15, 21, 4), (3, 22, 3),
    (32, 21, 4), (44, 22, 5), (53, 23, 6), (66, 23, 5), (75, 22, 4), (24, 23, 4),
    (38, 23, 5), (59, 22, 4),
]
SPRIGS = (SMALL_DOT, ",", "'", SMALL_DOT, "\"", ",", "'")
# Cushions of heather on the moonlit slope, darker than the slope they sit on: (centre column,
# centre pixel row, half width in pixels). Larger lower down, none alike.
CUSHIONS = [(49, 39.5, 1.4), (56, 38.6, 1.0), (62, 40.2, 1.8), (70, 39.0, 1.2), (75, 41.4, 1.6),
            (66, 42.6, 2.2), (58, 42.2, 1.6), (53, 41.0, 1.2), (78, 38.8, 0.8), (45, 41.4, 1.1)]


def heather(art, ridges, skip):
    """Heather in bloom: cushions darker than the moonlit slope, and over the magenta sprigs of
    light magenta gathered in clumps, a few loose ones between."""
    near = ridges[2]
    for k, (cx, cy, hw) in enumerate(CUSHIONS):
        for y in range(int(cy - 2), int(cy + 3)):
            for x in range(int(cx - hw - 1), int(cx + hw + 2)):
                if not (1 <= x < WIDTH - 1) or skip(x, y // 2) or y + 0.5 < near[x] + 1.5:
                    continue
                du, dv = (x + 0.5 - cx) / (hw + 0.5), (y + 0.5 - cy) / 1.1
                if dv < 0:
                    dv *= 1.3  # a rounded top, a flat foot
                if du * du + dv * dv + 0.3 * (grain(x, y, 50 + k) - 0.5) <= 1.0 and \
                        art.get(x, y) == 13:
                    art.set(x, y, 5)

    def heath(c, r):
        return (not skip(c, r) and (c, r) not in art.over and 0 < c < WIDTH - 1 and
                art.get(c, 2 * r) == 5 and art.get(c, 2 * r + 1) == 5)

    for r in range(15, 24):
        for c in range(1, WIDTH - 1):
            if heath(c, r) and grain(c, r, 77) < 0.03:
                art.cell(c, r, SPRIGS[int(grain(c, r, 78) * len(SPRIGS))], 13, 5)
    for k, (col, row, n) in enumerate(CLUMPS):
        wide = 1 + n // 2
        if n >= 5 and heath(col, row):
            art.cell(col, row, LIGHT, 13, 5)
        placed = 0
        for t in range(40):
            if placed >= n:
                break
            dc = int(round((grain(k, t, 91) * 2 - 1) * wide))
            dr = int(round((grain(k, t, 92) * 2 - 1) * 0.7))
            c, r = col + dc, row + dr
            if 15 <= r < 24 and heath(c, r):
                art.cell(c, r, SPRIGS[int(grain(k, t, 93) * len(SPRIGS))], 13, 5)
                placed += 1


def main():
    c = Canvas(ROWS)

    # --- the label rows, exactly as the menu expects them
    for row, parts in LABEL_ROWS:
        for col, s in parts:
            c.text(col, row, s, 7, 0)

    art = Art(ROWS)
    quill = feather(*FEATHER)
    quill_cells = {(x, y // 2) for (x, y) in quill}

    def skip(cc, rr):
        return (cc, rr) in quill_cells

    moon(art)
    ridges = hills(art, skip)
    heather(art, ridges, skip)
    for (x, y), col in quill.items():
        art.set(x, y, col)
    for (cc, rr) in quill_cells:
        art.uncell(cc, rr)
    # the feather's cells: its pixels over whatever hill lies behind
    land = art.canvas()
    for r in range(ART_TOP + 1, 24):
        for x in range(WIDTH):
            cell = land.get(x, r)
            if cell is not None:
                c.put(x, r, cell[0], cell[1] & 15, cell[1] >> 4)

    # --- stars in the empty sky, thinning towards the moon's glare
    ps.stars(c, range(ART_TOP + 1, 16), range(1, WIDTH - 1), 0.22, 97,
             keep_out=[(int(MOON[0] - MOON[2]) - 3, 9, int(MOON[0] + MOON[2]) + 3, 17)])

    # --- the logo, in front of the sky
    draw_logo(c)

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
