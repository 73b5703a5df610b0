#!/usr/bin/env python3
"""'kestrel': a small comic. A kestrel hovers over a meadow; below it a mouse curls up among the
stones and insists it is one of them. 80x18.

The kestrel hangs in the wind as kestrels do, wings raised, tail fanned: a male, blue-grey head
with the black moustache under the eye, rufous back spotted black, dark flight feathers, grey
tail with its black band and white tip, buff breast streaked brown, yellow cere and feet. Its
shadow lies on the grass below it, a little short of the mouse. The figures are cel shaded as a
comic is: a light along the top of each part, a darker colour along its underside. The meadow
is colour 2 with light green tufts of every size, buttercups and daisies scattered over it and
tall blades in front. The speech balloon comes from the mouse.

Drawn on half-block pixels (pixelbrush): x 0..79, y 0..35; the words and flowers are cells.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelbrush import Art, Shape, spline, grain, wobble  # noqa: E402

ROWS = 18
W = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-5-kestrel.ans")

HORIZON = [(-2, 23.6), (10, 22.8), (22, 23.4), (34, 24.2), (46, 23.6), (58, 22.6), (70, 23.0),
           (82, 23.8)]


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


def sky(art, ground):
    """Plain blue, a line of pale haze along the far edge of the meadow; two clouds."""
    for x in range(W):
        for y in range(int(ground[x]) + 1):
            art.set(x, y, 9 if y + 0.5 > ground[x] - 1.0 else 1)
    for base, heads in ((15.6, [(4, 3.0, 2.0), (8, 4.0, 3.6), (13, 3.0, 2.4), (16, 2.0, 1.2)]),
                        (18.8, [(70, 2.5, 1.6), (74, 4.0, 3.0), (78, 3.0, 2.2)])):
        for cx, hw, h in heads:
            for y in range(int(base - h) - 1, int(base) + 1):
                for x in range(int(cx - hw) - 1, int(cx + hw) + 2):
                    du, dv = (x + 0.5 - cx) / hw, (base - (y + 0.5)) / h
                    if 0 <= x < W and dv >= 0 and du * du + dv * dv <= 1.0:
                        # the cloud's lit top, its grey underside
                        art.set(x, y, 7 if base - (y + 0.5) < 1.0 else 15)


def meadow(art, ground):
    """Colour 2, tufts of light green placed by hand, of every size, denser towards the front."""
    for x in range(W):
        for y in range(int(ground[x]), 2 * ROWS):
            if y + 0.5 >= ground[x]:
                art.set(x, y, 10 if y + 0.5 < ground[x] + 1.0 else 2)
    tufts = [(3, 27, 1), (9, 30, 2), (15, 26, 1), (21, 29, 2), (27, 27, 1), (33, 31, 2),
             (38, 26, 1), (44, 28, 2), (49, 25, 1), (53, 30, 2), (69, 27, 1), (75, 30, 2),
             (5, 33, 3), (12, 34, 2), (24, 33, 3), (31, 35, 2), (41, 33, 3), (47, 34, 2),
             (71, 34, 3), (78, 33, 2), (18, 31, 1), (62, 24, 1), (35, 24, 1), (7, 25, 1)]
    for n, (x, y, size) in enumerate(tufts):
        # a tuft: a few blades from one root, each its own height, the outer ones leaning out
        for k in range(-size, size + 1, 1 if size < 2 else 2):
            h = 1 + int(grain(n, k, 3) * (size + 1))
            for j in range(h):
                px = x + k + (k * j) // 2
                if 0 <= px < W and 0 <= y - j < 2 * ROWS:
                    art.set(px, y - j, 10)


# ---------------------------------------------------------------------------------------------
# The kestrel, facing right; outlines in pixels placed by hand, offset by BIRD_AT.
BIRD_AT = (9, 1)
NEAR_WING = [(19.0, 12.8), (15.5, 9.6), (12.0, 6.4), (8.0, 3.4), (4.0, 0.8), (8.0, 0.4),
             (12.0, 1.0), (16.0, 2.6), (19.5, 5.0), (22.5, 8.0), (23.5, 11.0)]
FAR_WING = [(23.5, 9.8), (25.0, 6.4), (27.5, 3.4), (31.0, 0.6), (33.5, 0.0), (32.5, 2.4),
            (30.5, 5.2), (28.5, 8.4), (27.0, 9.8)]
BODY = [(15.0, 15.4), (18.5, 12.2), (22.0, 10.6), (25.0, 9.2), (27.0, 7.2), (29.0, 6.6),
        (31.0, 7.0), (32.6, 8.2), (32.4, 9.8), (31.0, 11.2), (28.6, 13.2), (25.4, 15.4),
        (21.6, 16.8), (17.6, 17.0)]
TAIL = [(16.5, 15.2), (13.5, 17.0), (10.5, 18.6), (8.6, 20.2), (10.4, 21.8), (13.4, 21.4),
        (16.0, 19.6), (18.6, 17.2)]


# Spots and streaks placed by hand (in the bird's own pixels), none in a row with the next.
BACK_SPOTS = {(20, 12), (23, 11), (21, 14), (24, 13)}
WING_SPOTS = {(14, 6), (16, 5), (15, 8), (18, 7), (17, 10), (20, 9), (19, 11), (13, 4), (21, 8)}
STREAKS = {(26, 12), (24, 14), (27, 14), (22, 15), (25, 16), (28, 11), (20, 16), (23, 13)}


def draw_kestrel(art):
    ox, oy = BIRD_AT

    def place(points):
        return Shape(spline([(x + ox, y + oy) for x, y in points], steps=6))

    far = place(FAR_WING)
    tail = place(TAIL)
    body = place(BODY)
    near = place(NEAR_WING)
    # the far wing behind: dark flight feathers, their leading edge rufous
    for (x, y) in far.pixels:
        art.set(x, y, 6 if far.depth(x, y) < 0.8 and (x - 1, y + 1) not in far.pixels else 8)
    # the tail: grey, lit along its top, a black band near the tip and a white tip
    for (x, y) in tail.pixels:
        tip = math.hypot(x - (ox + 9.4), (y - (oy + 21.0)) * 1.2)
        colour = 15 if tip < 1.6 else 0 if tip < 3.2 else 7 if (x, y - 1) not in tail.pixels else 8
        if tip >= 3.2 and (x + y) % 4 == 0 and colour == 8:
            colour = 7      # the tail's barring, faint
        art.set(x, y, colour)
    # the body: rufous back spotted black, buff underside streaked brown, blue-grey head
    for (x, y) in body.pixels:
        bx, by = x - ox, y - oy
        under = (x, y + 1) not in body.pixels or by > 14.4 - (bx - 16) * 0.36
        if bx > 25.5 and by < 10.0:
            colour = 9 if (x, y - 1) not in body.pixels else 7    # the head, lit on top
        elif under:
            colour = 6 if (bx, by) in STREAKS else 14             # buff breast, streaked
        else:
            colour = 12 if (x, y - 1) not in body.pixels else 6   # the back, lit along its top
            if (bx, by) in BACK_SPOTS:
                colour = 0                                        # a black spot
        art.set(x, y, colour)
    # the near wing in front: rufous coverts spotted black, dark primaries, a lit leading edge
    for (x, y) in near.pixels:
        bx, by = x - ox, y - oy
        lead = (x - 1, y - 1) not in near.pixels or (x, y - 1) not in near.pixels
        if bx < 12.0 + (by - 3.0) * 0.3:
            colour = 0 if (x + 1, y + 1) not in near.pixels else 8    # the primaries
            if lead:
                colour = 7
        else:
            colour = 12 if lead else 6
            if (bx, by) in WING_SPOTS and not lead:
                colour = 0
        art.set(x, y, colour)
    # the face: white cheek, the black moustache under the eye, the eye with its yellow ring,
    # the hooked grey beak with its yellow cere; the yellow legs dangling
    for (x, y), colour in {(29, 8): 14, (30, 8): 0, (31, 9): 15, (30, 10): 15, (29, 10): 0,
                           (29, 11): 0, (32, 8): 14, (33, 8): 8, (33, 9): 8, (34, 9): 0,
                           (21, 17): 14, (21, 18): 14, (22, 19): 0, (24, 16): 14,
                           (24, 17): 14, (25, 18): 0}.items():
        art.set(x + ox, y + oy, colour)


# The kestrel's shadow on the grass, a little short of the mouse.
SHADOW = (36.0, 31.0, 8.0, 1.4)


def shadow(art):
    """Soft: shading over the grass, darker in the middle, the wings' shadow out to either side."""
    cx, cy, rx, ry = SHADOW
    r = int(cy) // 2
    for c in range(int(cx - rx * 1.5), int(cx + rx * 1.5) + 1):
        d = abs(c + 0.5 - cx) / rx
        if d < 0.45:
            art.cell(c, r, MEDIUM, 0, 2)
        elif d < 1.0 or (d < 1.5 and c % 2):
            art.cell(c, r, LIGHT, 0, 2)


# ---------------------------------------------------------------------------------------------
# The mouse, curled up tight among three stones, each stone lit on top: G light grey, g dark
# grey, W white, p pink (ear and nose), K black (the eye screwed shut), t the tail.
# The stones and the mouse share one look, grey lit from above: only its ear, its screwed-shut
# eye, its nose and its tail give it away. (centre column, centre pixel row, half width, half
# height)
STONES = [(69.5, 30.4, 3.8, 2.2), (76.0, 31.6, 2.6, 1.6), (47.5, 31.4, 3.0, 1.5)]
MOUSE_BODY = (60.0, 29.8, 5.4, 2.8)


def pebble(art, cx, cy, rx, ry):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            du, dv = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if du * du + dv * dv <= 1.0:
                art.set(x, y, 15 if dv < -0.55 and du < 0.25 else 7 if dv < 0.4 else 8)


def mouse(art):
    for stone in STONES:
        pebble(art, *stone)
    pebble(art, *MOUSE_BODY)
    for (x, y), colour in {(57, 26): 7, (58, 26): 7, (57, 27): 12, (58, 27): 12, (56, 29): 0,
                           (57, 29): 0, (54, 30): 12, (55, 31): 7, (55, 32): 12, (56, 33): 12,
                           (57, 33): 12, (58, 33): 12, (59, 33): 12, (60, 33): 12,
                           (53, 30): 8}.items():
        art.set(x, y, colour)


# ---------------------------------------------------------------------------------------------
# The speech balloon: light grey with black words, a white rim on its lit side, its tail
# pointing down at the mouse.
LINES = ["i'm not a mouse.", "i'm a very small rock."]
BALLOON = (46, 1, 78, 6)   # columns and rows, inclusive


def balloon(art):
    c0, r0, c1, r1 = BALLOON
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            corner = (c in (c0, c1)) and (r in (r0, r1))
            if corner:
                continue
            if r == r0:
                art.cell(c, r, LOWER, 15, art.under(c, r))
            elif r == r1:
                art.cell(c, r, UPPER, 7, art.under(c, r))
            elif c == c0:
                art.cell(c, r, RIGHT, 15, art.under(c, r))
            elif c == c1:
                art.cell(c, r, LEFT, 7, art.under(c, r))
            else:
                art.cell(c, r, " ", 0, 7)
    for k, line in enumerate(LINES):
        col = c0 + (c1 - c0 + 1 - len(line)) // 2
        r = r0 + 2 + k
        for i, ch in enumerate(line):
            art.cell(col + i, r, ch, 0, 7)
    # the tail, narrowing down towards the mouse's head
    for c, r, ch in ((55, 7, FULL), (56, 7, FULL), (57, 7, UPPER), (55, 8, FULL), (56, 8, UPPER),
                     (56, 9, UPPER)):
        art.cell(c, r, ch, 7, art.under(c, r))


FLOWERS = [(6, 14, 0xF9, 15), (14, 16, "*", 14), (26, 15, 0xF9, 14), (31, 13, 0xFA, 15),
           (44, 16, "*", 15), (49, 14, 0xF9, 14), (70, 16, "*", 14), (76, 14, 0xF9, 15),
           (19, 13, 0xFA, 14), (38, 17, 0xF9, 15), (63, 17, "*", 15), (3, 16, 0xFA, 14)]


def build():
    art = Art(ROWS)
    ground = curve_y(HORIZON)
    sky(art, ground)
    meadow(art, ground)
    shadow(art)
    mouse(art)
    draw_kestrel(art)
    balloon(art)
    for c, r, ch, fg in FLOWERS:
        bg = art.under(c, r)
        art.cell(c, r, ch, fg, bg if bg < 8 else 2)
    # the mouse's alarm: two jolts over its head
    for c, r in ((53, 10), (56, 10)):
        art.cell(c, r, "!", 14, art.under(c, r))
    # the signature, bottom left
    art.cell(1, 17, RIGHT, 0, art.under(1, 17))
    for i, ch in enumerate("kestrel"):
        art.cell(2 + i, 17, ch, 10, 0)
    art.cell(9, 17, LEFT, 0, art.under(9, 17))
    return art.canvas()


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "a very small rock", "kestrel", "quillmoor", "19970524")
    uses2 = 0
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        uses2 += attr & 0x0F == 2 or (attr >> 4) & 7 == 2
    assert uses2 > 0, "the grass should use colour 2"
    print("ok", OUT, "cells in colour 2:", uses2)
