"""driftwood: "low tide at the end of the day", a coast at dusk for the quillmoor 1997 ansi round.

The sky grades from night blue at the top through heather and red to the gold round the sun,
every band an arc round the sun and each meeting the next in one cell of shading, so it bows
and never runs as a flat stripe. Long clouds lie across it, lit from below. The sun sits half
in the sea and lays a path of glints towards the beach. On the right a headland of basalt
columns, each lit on its face towards the sun, with a cap of turf (the only colour 2 of the
piece) that sags and tufts along its edge. The beach runs from wet sand that mirrors the sky to
dry sand combed into ripples by the tide, and across it lies a bleached log with its roots,
a broken branch and its shadow.

Everything is drawn on half-block pixels (pixelbrush): x 0..79, y 0..47.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelbrush import Art, Shape, spline, grain, wobble  # noqa: E402

ROWS = 24
W = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")
SPACE = 0x20

HORIZON = 22          # the first pixel row of the sea
SUN = (27.0, 22.0, 7.0)   # centre column, centre pixel row (on the horizon), radius (pixel widths)
HEAD_C = 50           # where the headland starts


def curve_y(points):
    curve = spline(points, closed=False, steps=16)
    ys = []
    for x in range(W):
        y = None
        for (ax, ay), (bx, by) in zip(curve, curve[1:]):
            if ax <= x + 0.5 <= bx:
                t = 0 if bx == ax else (x + 0.5 - ax) / (bx - ax)
                y = ay + (by - ay) * t
                break
        ys.append(y)
    return ys


def mix(over, under, k):
    """Colour `over` shown through `under` at step k: 0 a quarter, 1 a half, 2 three quarters."""
    if under < 8:
        return ((LIGHT, MEDIUM, DARK)[k], over, under)
    return ((DARK, MEDIUM, LIGHT)[k], under, over)


# ---------------------------------------------------------------------------------------------
# The sky: one ramp, a step per band, bands a cell row tall at the top and bowed up round the
# sun; the last part of each band is a checkerboard of it and the next step.
SKY = [
    (MEDIUM, 1, 0), (DARK, 1, 0), (SPACE, 7, 1), (LIGHT, 5, 1), (MEDIUM, 5, 1), (DARK, 5, 1),
    (SPACE, 7, 5), (LIGHT, 12, 5), (MEDIUM, 12, 5), (MEDIUM, 12, 4), (DARK, 12, 4),
    (MEDIUM, 14, 4), (DARK, 14, 4)]
BOW = 2.0


def sky_level(c, r):
    du = (c + 0.5 - SUN[0]) / 26.0
    bow = BOW * math.exp(-du * du * 2.0) * max(0.0, (r - 3) / (HORIZON // 2 - 4))
    return r * (len(SKY) - 1 - BOW) / (HORIZON // 2 - 1) + bow


def sky(art):
    for r in range(HORIZON // 2):
        for c in range(W):
            level = sky_level(c, r)
            step = int(level)
            if level - step > 0.62 and (c + r) % 2 == 0:
                step += 1
            ch, fg, bg = SKY[max(0, min(len(SKY) - 1, step))]
            solid = fg if ch == DARK else bg
            art.set(c, 2 * r, solid)
            art.set(c, 2 * r + 1, solid)
            if ch != SPACE:
                art.cell(c, r, ch, fg, bg)


# Clouds: each a flat base with a row of rounded heads over it, all placed by hand; lit from
# below by the low sun, dark against the bright sky near it.
CLOUDS = [  # (base pixel row, [(centre column, half width, height in pixels), ...])
    (8.6, [(6, 3.5, 2.2), (10, 4.0, 3.4), (15, 3.0, 2.6), (19, 2.5, 1.6)]),
    (14.6, [(34, 3.0, 2.4), (38, 4.5, 4.2), (44, 3.5, 3.0), (49, 4.0, 3.6), (54, 2.5, 1.8)]),
    (5.0, [(47, 2.5, 1.6), (51, 3.5, 2.6), (56, 3.0, 2.0), (60, 2.0, 1.2)]),
    (18.6, [(9, 2.5, 1.8), (13, 3.5, 2.8), (17, 2.0, 1.4)]),
]


def clouds(art):
    for base, heads in CLOUDS:
        pix = set()
        for cx, hw, h in heads:
            for y in range(int(base - h) - 1, int(base) + 1):
                for x in range(int(cx - hw) - 1, int(cx + hw) + 2):
                    du = (x + 0.5 - cx) / hw
                    dv = (base - (y + 0.5)) / h
                    if 0 <= dv and du * du + dv * dv <= 1.0 and y + 0.5 <= base:
                        pix.add((x, y))
        for (x, y) in pix:
            if not (0 <= x < W):
                continue
            near_sun = abs(x - SUN[0]) < 22 and base > 10
            below = (x, y + 1) not in pix
            above = (x, y - 1) not in pix
            if below:
                colour = 14 if near_sun else 13        # the lit underside
            elif above and not near_sun:
                colour = 13 if (x + 1, y) in pix and (x - 1, y) in pix and x % 3 else 5
            else:
                colour = 4 if near_sun else 5
            art.uncell(x, y // 2)
            art.set(x, y, colour)


def sun(art):
    cx, cy, rad = SUN
    for y in range(int(cy - rad / 1.2) - 1, HORIZON):
        for x in range(int(cx - rad) - 1, int(cx + rad) + 2):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2) / rad
            if d <= 1.0:
                art.uncell(x, y // 2)
                art.set(x, y, 15 if d < 0.5 else 14 if d < 0.85 else 12)


# ---------------------------------------------------------------------------------------------
# The sea: dark blue, a little lighter at the horizon; the sun's path of glints, broken and
# widening towards the shore; a few ripples catching the sky.
def sea(art, shore):
    for y in range(HORIZON, 2 * ROWS):
        for x in range(W):
            if shore[x] is not None and y + 0.5 >= shore[x]:
                continue
            art.set(x, y, 5 if y < HORIZON + 1 else 1)
    # ripples: short dashes of the sky's colours, longer and farther apart towards the shore,
    # staggered row by row
    for k in range(0, 6):
        y = HORIZON + 1 + 2 * k + (k % 2)
        x = (k * 7) % 9 - 9
        n = 0
        while x < W:
            length = 1 + (k + n * 5) % 3 + k // 2
            gap = 8 + 2 * k + (n * 7 + k * 3) % 9
            n += 1
            for px in range(max(0, x), min(W, x + length)):
                if px < HEAD_C - 2 and art.get(px, y) == 1:
                    art.set(px, y, 13 if k == 0 else 9)
            x += length + gap
    # the path of the sun: dashes of white, gold and light red, wider as they come near
    for k in range(0, 7):
        y = HORIZON + 1 + 2 * k + (k % 2)
        half = 2.0 + 1.3 * k
        for px in range(int(SUN[0] - half), int(SUN[0] + half) + 1):
            if not (0 <= px < W) or y >= 2 * ROWS:
                continue
            dc = abs(px + 0.5 - SUN[0]) / half
            if dc > 1.0 or grain(px, y, 60) < 0.35 + 0.3 * dc:
                continue
            if shore[px] is not None and y + 0.5 >= shore[px]:
                continue
            art.set(px, y, 15 if dc < 0.2 and k < 3 else 14 if dc < 0.55 else 12)


# ---------------------------------------------------------------------------------------------
# The beach: the waterline bends in towards the headland; a band of wet sand mirrors the sky,
# then dry sand combed into ripples by the tide: each ripple its own curve and length, closer
# together near the water, and a shadow line on its far side from the sun.
SHORE = [(-2, 35.4), (8, 34.6), (16, 34.2), (24, 34.8), (32, 35.8), (40, 36.0), (46, 35.0),
         (51, 33.2), (56, 32.4), (66, 32.0), (82, 31.8)]
WET = [(-2, 38.0), (10, 37.4), (20, 37.8), (30, 39.0), (38, 39.4), (46, 38.0), (54, 35.8),
       (62, 35.0), (72, 34.8), (82, 34.6)]
RIPPLES = [
    [(40, 41.0), (46, 40.0), (52, 39.4), (57, 39.8)],
    [(60, 37.8), (65, 37.2), (71, 37.4), (76, 38.2)],
    [(44, 43.4), (51, 42.2), (58, 41.8), (64, 42.4), (68, 43.4)],
    [(70, 40.4), (74, 40.0), (79, 40.6)],
    [(2, 42.4), (7, 41.8), (11, 42.6)],
    [(40, 46.0), (47, 45.0), (55, 44.8), (61, 45.6)],
    [(64, 46.6), (70, 45.6), (77, 45.8)],
    [(20, 44.6), (26, 44.0), (31, 44.8), (34, 46.2)],
    [(4, 46.6), (11, 45.8), (16, 46.4)],
]


def beach(art, shore):
    wet = curve_y(WET)
    for y in range(2 * ROWS):
        for x in range(W):
            if y + 0.5 < shore[x]:
                continue
            if y + 0.5 < shore[x] + 1:
                art.set(x, y, 7 if grain(x, 0, 21) < 0.12 else 15)   # the foam at the waterline
            elif y + 0.5 < wet[x]:
                # wet sand: the sky mirrored, gold under the sun
                art.set(x, y, 12 if abs(x - SUN[0]) < 2.5 + (y - 34) * 0.6 else 5)
            else:
                art.set(x, y, 6)
    # each ripple a run of cells along its curve, in characters that follow its slope
    for k, pts in enumerate(RIPPLES):
        done = set()
        curve = spline(pts, closed=False, steps=14)
        for (x, y), (x2, y2) in zip(curve, curve[1:]):
            c, r = int(x), int(y) // 2
            if (c, r) in done or not (0 <= c < W) or (c, r) in art.over:
                continue
            if art.get(c, 2 * r) != 6 or art.get(c, 2 * r + 1) != 6:
                continue
            done.add((c, r))
            slope = (y2 - y) / max(0.01, x2 - x)
            low = (y - 2 * r) > 1.0
            ch = "_" if low else "-"
            if grain(c, r, 50 + k) < 0.2:
                continue
            art.cell(c, r, ch, 4, 6)
    # a few shells and pebbles
    for c, r, ch, fg in ((47, 21, 0xF9, 15), (63, 22, 0xFA, 14), (8, 22, 0xFA, 15), (70, 19, 0xF9, 7),
                         (31, 23, 0xFA, 14)):
        art.cell(c, r, ch, fg, 6)


# ---------------------------------------------------------------------------------------------
# The headland: basalt columns of different widths whose tops follow its rounded shoulder, each
# lit on its face towards the sun (the left) and dark on the other, joints across them, surf at
# the foot; turf on top that sags and tufts along its edge.
TOP = [(49.5, 31.0), (51.0, 27.6), (53.0, 24.2), (55.0, 20.8), (57.2, 17.2), (59.6, 13.8),
       (62.2, 11.0), (65.0, 8.6), (68.2, 6.8), (72.0, 5.4), (76.0, 4.6), (81.0, 4.2)]
WIDTHS = [2, 3, 2, 3, 4, 2, 3, 3, 2, 4, 3, 2, 3, 2, 4]


def headland(art, shore):
    top = curve_y(TOP)
    x = HEAD_C
    k = 0
    while x < W:
        width = WIDTHS[k % len(WIDTHS)]
        t0 = min(top[min(W - 1, x + i)] for i in range(width)) + 1.0 + 1.2 * grain(k, 0, 41)
        for i in range(width):
            px = x + i
            if px >= W:
                break
            for y in range(int(t0), 2 * ROWS):
                if shore[px] is not None and y >= shore[px] + 1:
                    break
                if i == 0:
                    colour = 7 if y < t0 + 8 + 3 * grain(k, 1, 42) else 8   # the lit face
                elif i == width - 1:
                    colour = 0                                              # the shadow side
                else:
                    colour = 8
                if (y - int(t0) + 2 * k) % (5 + k % 3) == 0 and 0 < i < width - 1:
                    colour = 0                                              # a joint
                art.uncell(px, y // 2)
                art.set(px, y, colour)
        x += width
        k += 1
    # the turf
    for x in range(HEAD_C - 1, W):
        if top[x] is None:
            continue
        t = top[x] - 0.4
        thick = 2.2 + 1.2 * grain(x, 0, 43)
        for y in range(int(t), int(t + thick) + 1):
            if y + 0.5 < t:
                continue
            colour = 10 if y + 0.5 < t + 1.0 else 2
            art.uncell(x, y // 2)
            art.set(x, y, colour)
        # tufts hanging over the cliff's edge on the sunward side
        if grain(x, 3, 44) < 0.4 and x < 66:
            for y in range(int(t + thick) + 1, int(t + thick) + 2 + int(2 * grain(x, 4, 45))):
                art.uncell(x, y // 2)
                art.set(x, y, 2)
    # surf breaking at the headland's foot
    for x in range(HEAD_C - 3, W):
        y = int(shore[x])
        if grain(x, 5, 46) < 0.3 + 0.4 * (x < HEAD_C + 2):
            art.set(x, y, 15)


# ---------------------------------------------------------------------------------------------
# The log: a bleached trunk lying along the beach, a cylinder lit from the sun on the left: a pale
# rim along its top, a white highlight under it, grey, dark grey underneath; cracks along the
# grain; a broken branch; its roots a tangle at the right end; its shadow on the sand.
AXIS = [(3.0, 44.6), (5.0, 44.4), (12.0, 43.8), (20.0, 43.2), (28.0, 42.6), (34.0, 42.4), (38.0, 42.0), (41.0, 41.8)]
LOG_ROWS = [15, 7, 7, 8]             # top to bottom
BRANCH = [(21.0, 41.4), (22.6, 39.2), (24.6, 37.6), (26.4, 37.0)]
ROOTS = [
    [(38.4, 41.6), (40.6, 40.4), (43.0, 40.6)],
    [(38.4, 43.0), (41.0, 43.8), (42.6, 45.0)],
]


def log(art):
    axis = curve_y(AXIS)
    pix = {}
    for x in range(5, 39):
        top = int(axis[x] - 2.0)
        n = len(LOG_ROWS) - (1 if x < 9 else 0)     # thinner at the broken end
        for j in range(n):
            pix[(x, top + j)] = LOG_ROWS[j] if x > 5 else (14 if 0 < j < n - 1 else 6)
    # the shadow, cast away from the sun
    for (x, y) in list(pix):
        for dx, dy in ((1, 1), (2, 1)):
            p = (x + dx, y + dy)
            if p not in pix and p[0] < W and art.get(*p) == 6:
                art.set(*p, 4)
    for (x, y), colour in pix.items():
        art.uncell(x, y // 2)
        art.set(x, y, colour)
    # cracks along the grain, each over a part of the trunk only, and a knot
    for x0, x1, j in ((8, 15, 2), (19, 26, 1), (27, 34, 2), (13, 18, 1)):
        for x in range(x0, x1):
            art.set(x, int(axis[x] - 2.0) + j, 8)
    art.set(30, int(axis[30] - 2.0) + 1, 8)
    art.set(31, int(axis[31] - 2.0) + 1, 0)
    for pts in ROOTS:
        for k, (x, y) in enumerate(spline(pts, closed=False, steps=10)):
            p = (int(x), int(y))
            if not (0 <= p[0] < W):
                continue
            art.uncell(p[0], p[1] // 2)
            art.set(*p, 15 if pts is BRANCH and k < 12 else 7)
            if art.get(p[0] + 1, p[1] + 1) == 6:
                art.set(p[0] + 1, p[1] + 1, 4)       # its shadow


GULLS = [(40, 3, "v"), (45, 4, "\xaa\xa9"), (35, 2, "v"), (14, 2, "\xaa\xa9"), (21, 4, "v")]


def build():
    art = Art(ROWS)
    sky(art)
    clouds(art)
    sun(art)
    shore = curve_y(SHORE)
    sea(art, shore)
    beach(art, shore)
    headland(art, shore)
    log(art)
    for c, r, s in GULLS:
        for i, ch in enumerate(s.encode("latin-1")):
            art.cell(c + i, r, ch, 0, art.under(c + i, r))
    # the signature on the sand
    for i, ch in enumerate("driftwood"):
        art.cell(2 + i, 23, ch, 0, 6)
    art.cell(11, 23, 0xFA, 14, 6)
    for i, ch in enumerate("qm97"):
        art.cell(12 + i, 23, ch, 0, 6)
    return art.canvas(bright_pair=sun_pair)


def sun_pair(top, bottom):
    """Two bright halves in one cell (the sun's white heart on its gold, gold on light red): the
    whole cell in the brighter of the two."""
    order = [15, 14, 11, 10, 12, 13, 9, 7]
    best = min((top, bottom), key=lambda c: order.index(c) if c in order else 99)
    return (FULL, best, 0)


def check(path, canvas):
    """Exactly ROWS rows, the last one full; colour 2 present but only in the headland's turf."""
    written = check_ansi_entry(path, ROWS, canvas)
    assert sum(r == ROWS - 1 for _, r, _, _ in written) == 80, "the last row must be full"
    green = 0
    for c, r, _, attr in written:
        if attr & 0x0F == 2 or (attr >> 4) & 7 == 2:
            assert c >= HEAD_C - 1 and r < 17, f"colour 2 outside the headland at {c},{r}"
            green += 1
    assert green > 20, green


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "low tide at the end of the day", "driftwood", "quillmoor", "19970526")
    check(OUT, canvas)
    print("wrote", os.path.normpath(OUT))
