#!/usr/bin/env python3
"""'pale comet': a comet over a mountain observatory on the moor. 80x24.

Back to front: a black sky of stars; the comet, its head a knot of white half blocks, its dust
tail a broad curved plume that fades through the shading blocks as it widens, and a thin
straight ion tail beside it; a ragged far range in blue; a nearer range in grey; and the dark
foreground ridges, each rimmed where the comet's light catches it, the observatory on the
highest peak with its dome open and lamplight in the slit. Every ridge is a curve through
points placed by hand. No colour 2.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelbrush import Art, spline, grain, wobble, ramp_cell  # noqa: E402

ROWS = 24
W = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-4-pale-comet.ans")

HEAD = (55.0, 14.0)  # the comet's head, in pixels (column, half row)


def ridge_fn(points):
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


# ---------------------------------------------------------------------------------------------
# The ranges, far to near (ridge points in pixels: column, half row).
FAR = [(-2, 27.0), (2, 25.6), (5, 26.4), (8, 24.2), (10, 23.6), (12, 24.8), (15, 25.2),
       (17, 23.0), (19, 21.8), (21, 22.6), (24, 24.8), (27, 25.6), (30, 24.4), (33, 25.8),
       (36, 26.8), (39, 25.4), (41, 24.0), (43, 24.6), (46, 26.2), (50, 27.2), (53, 26.0),
       (56, 24.8), (58, 25.6), (61, 27.0), (65, 27.6), (69, 26.2), (72, 25.0), (74, 25.8),
       (77, 27.2), (82, 27.8)]
MID = [(-2, 33.0), (4, 31.4), (9, 29.4), (13, 28.6), (16, 29.8), (21, 31.8), (26, 32.4),
       (30, 31.0), (34, 29.2), (37, 28.8), (40, 30.0), (45, 32.2), (50, 33.4), (55, 32.8),
       (60, 31.6), (64, 30.8), (68, 31.6), (73, 33.2), (78, 34.0), (82, 34.4)]
# The observatory's mountain: a long shoulder from the left, a steep last rise to the peak,
# then a drop to the right.
NEAR = [(-2, 37.8), (5, 37.0), (11, 37.6), (17, 36.6), (23, 36.0), (29, 36.4), (35, 35.4),
        (41, 34.4), (47, 33.8), (52, 32.4), (56, 30.4), (59, 28.2), (61, 27.2), (63, 26.6),
        (72, 26.6), (74, 27.8), (76, 29.6), (78, 31.8), (82, 33.6)]
# The near slope in front, on the left, running down to the corner.
FRONT = [(-2, 40.4), (4, 39.4), (9, 39.0), (14, 39.8), (19, 41.0), (25, 40.8), (31, 40.0),
         (36, 40.4), (41, 41.8), (47, 43.6), (53, 44.6), (59, 44.2), (64, 43.0), (68, 42.6),
         (73, 43.8), (78, 45.4), (83, 46.6)]
# The path from the foot of the picture up to the observatory door, in switchbacks.
PATH = [(44, 41.2), (49, 39.6), (54, 38.4), (51, 36.6), (55, 35.0), (60, 33.6), (63, 31.4),
        (60, 30.2), (64, 28.4), (68, 27.0)]

# Lines along the foreground slopes where one fold of rock turns from the light: (points, colour)
# Faces of rock on the dark mountain that turn towards the comet, each an outline placed by hand:
# filled dark grey, its upper edge caught in light grey.
FACETS = [
    # the lit face of the peak under the observatory
    [(62.0, 27.0), (59.5, 29.4), (57.0, 32.0), (54.5, 34.4), (57.5, 33.8), (60.0, 31.6),
     (62.0, 29.6)],
]
# Creases across the moor in front, where one swell of it turns from the comet: dark lines that
# run with the slope, each its own length.
CREASES = [
    [(1, 43.4), (6, 42.4), (11, 42.8), (16, 44.2), (20, 45.8)],
    [(22, 43.6), (28, 42.8), (33, 43.0), (38, 44.4), (42, 46.4), (44, 48.0)],
    [(50, 47.2), (56, 46.6), (62, 45.6), (67, 45.8), (72, 47.2)],
    [(4, 47.6), (9, 46.8), (14, 47.4)],
    [(26, 47.8), (31, 46.8), (35, 47.2)],
]


def light_from_head(x, ridge):
    """How squarely the ridge at column x faces the comet's head, -1..1."""
    slope = (ridge[min(W - 1, x + 1)] - ridge[max(0, x - 1)]) / 2.0 * 1.2
    nx, ny = slope, -1.0
    lx, ly = HEAD[0] - x, (HEAD[1] - ridge[x]) * 1.2
    return (nx * lx + ny * ly) / (math.hypot(nx, ny) * math.hypot(lx, ly))


def draw_ranges(art):
    ridges = [ridge_fn(p) for p in (FAR, MID, NEAR)]
    front = ridge_fn(FRONT)
    # (plain, lit rim, dim rim, lit face reach in pixels)
    looks = [(1, 9, 1, 2.5), (8, 7, 8, 2.0), (0, 7, 8, 0.0)]
    for i, ridge in enumerate(ridges):
        plain, lit, dim, reach = looks[i]
        nearer = ridges[i + 1:]
        for x in range(W):
            f = light_from_head(x, ridge)
            for y in range(int(ridge[x]), 2 * ROWS):
                if y + 0.5 < ridge[x] or any(y + 0.5 >= rr[x] for rr in nearer):
                    continue
                dep = y + 0.5 - ridge[x]
                if dep < 1.0:
                    colour = lit if f > 0.25 else dim
                elif reach and f > 0.45 and dep < 1.0 + reach * (f - 0.45) / 0.55:
                    colour = lit if i == 0 else 8 if dep > 2 else lit
                else:
                    colour = plain
                art.set(x, y, colour)
    # the ridge across the foreground, black, its crest caught by the comet
    for x in range(W):
        for y in range(int(front[x]), 2 * ROWS):
            if y + 0.5 >= front[x]:
                f = light_from_head(x, front)
                dep = y + 0.5 - front[x]
                art.set(x, y, (7 if f > 0.55 else 8) if dep < 1.0 else 0)
    from pixelbrush import Shape
    for pts in FACETS:
        facet = Shape(spline(pts, steps=6))
        for (x, y) in facet.pixels:
            if 0 <= x < W and 0 <= y < 2 * ROWS and art.get(x, y) in (0, None, 8):
                top = (x, y - 1) not in facet.pixels
                art.set(x, y, 7 if top else 8)
    for pts in CREASES:
        curve = spline(pts, closed=False, steps=10)
        for (ax, ay), (bx, by) in zip(curve, curve[1:]):
            n = int(max(abs(bx - ax), abs(by - ay)) * 2) + 1
            for q in range(n + 1):
                x = int(ax + (bx - ax) * q / n)
                y = int(ay + (by - ay) * q / n)
                if art.get(x, y) == 0 and y + 0.5 > front[x] + 1.5:
                    art.set(x, y, 8)          # a fold of the moor catching the comet's light
    # the path: pale stones where it faces the comet, dark grey where it turns away
    curve = spline(PATH, closed=False, steps=10)
    for k, ((ax, ay), (bx, by)) in enumerate(zip(curve, curve[1:])):
        n = int(max(abs(bx - ax), abs(by - ay)) * 2) + 1
        for q in range(n + 1):
            x = int(ax + (bx - ax) * q / n)
            y = int(ay + (by - ay) * q / n)
            if art.get(x, y) in (0, None):
                art.set(x, y, 7 if bx < ax else 8)
    return ridges, front


# ---------------------------------------------------------------------------------------------
# The observatory on the peak: a drum of grey stone lit from the left, a dome with its slit
# open and yellow lamplight inside, a lit window, a short wall down the slope.
DOME = (67.5, 20.6, 6.2)   # centre column, pixel row of its foot, radius (pixel widths)


def observatory(art):
    """A drum of grey stone lit from the left, and on it a dome: a half sphere lit from the upper
    left, its slit open with lamplight in it and the telescope pointing out at the comet."""
    cx, foot, rad = DOME
    for y in range(int(foot - rad / 1.2) - 1, int(foot) + 1):
        for x in range(int(cx - rad) - 1, int(cx + rad) + 2):
            dx, dy = (x + 0.5 - cx) / rad, (foot - (y + 0.5)) * 1.2 / rad
            if dy < 0 or dx * dx + dy * dy > 1.0:
                continue
            nz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
            lv = -0.6 * dx + 0.5 * dy + 0.6 * nz
            colour = 15 if lv > 0.55 else 7 if lv > 0.2 else 8
            if abs(x + 0.5 - (cx - 0.8)) < 0.9:
                colour = 14 if y > foot - rad / 1.2 + 1 else 0  # the slit
            art.set(x, y, colour)
    # the ledge the dome sits on, and the drum
    for x in range(int(cx - rad), int(cx + rad) + 1):
        art.set(x, int(foot), 7 if x < cx + 1 else 8)
    for y in range(int(foot) + 1, int(foot) + 7):
        for x in range(int(cx - rad) + 1, int(cx + rad)):
            art.set(x, y, 7 if x < cx - 0.5 else 8)
    art.set(int(cx) - 4, int(foot) + 2, 14)      # a lit window on the lit face
    art.set(int(cx) - 3, int(foot) + 2, 14)
    art.set(int(cx) + 3, int(foot) + 3, 0)       # the door in shadow
    art.set(int(cx) + 3, int(foot) + 4, 0)
    # the telescope out of the slit, its lens catching the comet
    tx, ty = int(cx - 1), int(foot - rad / 1.2)
    for k, col in enumerate((7, 7, 7, 15)):
        art.set(tx - k, ty - k, col)


# ---------------------------------------------------------------------------------------------
# The comet. The dust tail is drawn as a curved core of half-block pixels that thickens away from
# the head and cools from white through light cyan to cyan, with one cell of shading either side
# of it; where the core gives out, the tail goes on in shading alone, thinning to nothing. The
# ion tail is a straighter, thinner streak of light blue that parts from it at the head.
DUST = spline([HEAD, (46, 11.4), (38, 8.4), (31, 5.2), (25, 1.8), (19, -1.8), (12, -6.0)],
              closed=False, steps=24)
ION = [HEAD, (48, 9.0), (43, 3.6), (40, -2.0)]


def along_curve(curve, x, y):
    """Distance (screen-proportional) from (x, y) to the curve, and how far along it (0..1)."""
    best, best_t = 1e9, 0.0
    total = len(curve) - 1
    for k, ((ax, ay), (bx, by)) in enumerate(zip(curve, curve[1:])):
        Ax, Ay, Bx, By = ax, ay * 1.2, bx, by * 1.2
        px, py = x, y * 1.2
        dx, dy = Bx - Ax, By - Ay
        L = dx * dx + dy * dy
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - Ax) * dx + (py - Ay) * dy) / L))
        qx, qy = Ax + t * dx - px, Ay + t * dy - py
        d = qx * qx + qy * qy
        if d < best:
            best, best_t = d, (k + t) / total
    return math.sqrt(best), best_t


def core_width(t):
    """Half width of the tail's core, in pixels, at t along it (0 at the head)."""
    return 0.7 + 1.6 * math.sin(min(1.0, t / 0.5) * math.pi / 2) * (1.0 - t) ** 0.8


def tail_at(x, y):
    """(how deep in the tail, 0..1 across; t along it) for the pixel (x, y), or None."""
    d, t = along_curve(DUST, x + 0.5, y + 0.5)
    w = core_width(t)
    # the outer edge of the plume is fuller than the inner one
    return d / (w + 1.0 + 3.5 * t), t, d <= w


def comet(art):
    glow = {}
    for y in range(0, 22):
        for x in range(W):
            a, t, core = tail_at(x, y)
            if core and t < 0.6:
                art.set(x, y, 15 if t < 0.1 else 11 if t < 0.36 else 3)
            elif core or a < 0.62:
                glow[(x, y)] = (a, t, core)
    # round the bright core a rim of cyan pixels; past the core, and on the plume's outer
    # edge, shading that thins out towards the tail's end
    for (x, y), (a, t, core) in glow.items():
        if art.get(x, y):
            continue
        near = any(art.get(x + dx, y + dy) in (15, 11) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        if near and t < 0.45:
            art.set(x, y, 3)
    for r in range(0, 11):
        for c in range(W):
            if art.get(c, 2 * r) or art.get(c, 2 * r + 1):
                continue
            g = [glow.get((c, 2 * r)), glow.get((c, 2 * r + 1))]
            g = [v for v in g if v is not None]
            if not g:
                continue
            a = min(v[0] for v in g)
            t = sum(v[1] for v in g) / len(g)
            core = any(v[2] for v in g)
            fade = (1.0 - a / 0.62) * (1.0 - t) ** 0.7
            if core and t < 0.72:
                art.cell(c, r, DARK if t < 0.66 else MEDIUM, 3, 0)
            elif core and t < 0.86:
                art.cell(c, r, LIGHT, 3, 0)
            elif fade > 0.36 and t < 0.7:
                art.cell(c, r, LIGHT, 3, 0)
            elif fade > 0.08 and grain(c, r, 9) < 0.35:
                art.cell(c, r, 0xFA, 3, 0)
    # the ion tail: a thin dark blue streak bending away from the dust, light blue at the head
    curve = spline(ION, closed=False, steps=40)
    for k, (x, y) in enumerate(curve):
        s = k / (len(curve) - 1)
        px, py = int(x), int(y)
        if s < 0.06 or py < 0 or (px, py // 2) in art.over or art.get(px, py):
            continue
        if s < 0.3:
            art.set(px, py, 9)
        elif grain(px, py, 4) < 1.25 - s:
            art.set(px, py, 1)
    # the nucleus: a bright knot with the coma round it
    hx, hy = int(HEAD[0]), int(HEAD[1])
    for (dx, dy), col in {(0, 0): 15, (1, 0): 15, (0, 1): 15, (1, 1): 15, (2, 0): 11, (2, 1): 11,
                          (-1, 0): 11, (-1, 1): 15, (0, -1): 11, (1, -1): 11, (1, 2): 11,
                          (0, 2): 3, (3, 0): 3, (2, -1): 3, (-1, 2): 3}.items():
        art.uncell(hx + dx, (hy + dy) // 2)
        art.set(hx + dx, hy + dy, col)


def tail_light(x, y):
    """How much of the comet lies at pixel (x, y): 0 far from it (for keeping stars off it)."""
    a, t, core = tail_at(x, y)
    return 1.0 if core else max(0.0, 1.2 - a)


# ---------------------------------------------------------------------------------------------
# Stars: many faint, a few bright, none on the comet; two with glints.
def stars(art):
    rnd = random.Random(1997)
    taken = set(art.over)
    for _ in range(140):
        c, r = rnd.randrange(W), rnd.randrange(14)
        if (c, r) in taken or art.get(c, 2 * r) or art.get(c, 2 * r + 1):
            continue
        if tail_light(c, 2 * r) > 0.03:
            continue
        k = rnd.random()
        if k < 0.55:
            art.cell(c, r, 0xFA, 8 if rnd.random() < 0.5 else 1)
        elif k < 0.85:
            art.cell(c, r, 0xFA, 7 if rnd.random() < 0.6 else 9)
        elif k < 0.96:
            art.cell(c, r, 0xF9, 15 if rnd.random() < 0.5 else 11)
        else:
            art.cell(c, r, "*", 15)
        taken.add((c, r))
    # two bright ones with glints drawn by hand
    for c, r in ((12, 7), (74, 3)):
        art.cell(c, r, 0x0F, 15)
        art.cell(c - 1, r, 0xC4, 8)
        art.cell(c + 1, r, 0xC4, 8)


def build():
    art = Art(ROWS)
    comet(art)
    ridges, front = draw_ranges(art)
    observatory(art)
    stars(art)
    # the signature in the empty corner of the sky
    sig = "pale comet"
    art.cell(1, 1, 0xF9, 8, 0)
    for i, ch in enumerate(sig):
        art.cell(3 + i, 1, ch, 7, 0)
    art.cell(3 + len(sig) + 1, 1, 0xF9, 8, 0)
    return art.canvas()


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "comet over the moor observatory", "pale comet", "quillmoor", "19970517")
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, f"colour 2 at {c},{r}"
    print("wrote", os.path.normpath(OUT))
