"""driftwood: "low tide at the end of the day", a coast at dusk for the quillmoor 1997 ansi round.

The picture is a grid of 80 x 48 half-cell pixels. A pixel is a colour number, or a shaded pixel
(character, foreground, background, solid colour): a cell whose two pixels are the same shaded
pixel is drawn with that shading character, any other cell as a half block of the two pixels'
solid colours. The sky and the sea are laid down by rows with an ordered dither between steps of
a ramp; the sun, the headland, the beach and the two logs are drawn over them.
Colour 2 is used for the headland's grass only (foreground and background), light green 10 for
the grass that the sun still reaches.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry, compose_pixels, dim_bottom, noise, shade, solid  # noqa: E402,E501

ROWS = 24
W, H = 80, 2 * ROWS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")

HORIZON = 22  # first pixel row of the sea
SUN_X, SUN_Y, SUN_R = 28, 21.0, 5.0

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


# The sky, one ramp step per cell row from the top of the screen to the horizon: night blue,
# heather, then the red glow. Near the sun the rows run up to two steps further along the ramp,
# so the glow shows as a soft ellipse.
SKY = [
    shade(LIGHT, 1, 0),
    shade(MEDIUM, 1, 0),
    shade(DARK, 1, 0),
    1,
    shade(LIGHT, 5, 1),
    shade(MEDIUM, 5, 1),
    shade(DARK, 5, 1),
    shade(LIGHT, 4, 5),
    shade(MEDIUM, 4, 5),
    shade(LIGHT, 12, 4),
    shade(MEDIUM, 12, 4),
    shade(DARK, 12, 4, 4),
    shade(MEDIUM, 14, 4),
]


def sky(pix):
    for row in range(HORIZON // 2):
        for col in range(W):
            d = math.hypot((col - SUN_X) / 3.0, (2 * row + 1 - SUN_Y) * 1.0)
            boost = 2 if d < 8 else 1 if d < 15 else 0
            if row < 5:
                boost = 0
            p = SKY[min(len(SKY) - 1, row + boost)]
            pix[2 * row][col] = pix[2 * row + 1][col] = p


# Streaks of cloud, dark above and lit from below: (first x, last x, pixel y).
CLOUDS = [(30, 62, 11), (36, 54, 10), (50, 70, 7), (4, 22, 14), (8, 16, 13), (38, 46, 17)]


def clouds(pix):
    for x0, x1, y in CLOUDS:
        for x in range(x0, x1 + 1):
            pix[y][x] = 5 if y < 12 else 4
            if x0 < x < x1:
                pix[y + 1][x] = 13 if y < 12 else 12


def sun(pix):
    for y in range(int(SUN_Y - SUN_R) - 1, HORIZON):
        for x in range(int(SUN_X - SUN_R * 1.6) - 1, int(SUN_X + SUN_R * 1.6) + 2):
            d = math.hypot((x - SUN_X) / 1.25, y - SUN_Y)
            if d <= SUN_R:
                pix[y][x] = 15 if d < SUN_R * 0.5 else 14 if d < SUN_R * 0.85 else 12


# The sea by cell rows: the heather sky mirrored near the horizon, darker towards the shore.
SEA = [
    shade(LIGHT, 5, 1),
    1,
    shade(DARK, 1, 0),
    shade(MEDIUM, 1, 0),
    shade(DARK, 1, 0),
    1,
]
def sea(pix):
    top = HORIZON // 2
    for i, p in enumerate(SEA):
        row = top + i
        for x in range(W):
            pix[2 * row][x] = pix[2 * row + 1][x] = p
        # Ripple lines: short runs of light shading, wider apart near the horizon.
        x = int(noise(i, 0, 21) * 8)
        while x < W:
            run = 3 + int(noise(x, i, 22) * 6)
            ripple = shade(LIGHT, 13 if i < 2 else 9, 1 if i < 3 else 0)
            if noise(x, i, 23) > 0.45:
                for k in range(run):
                    if x + k < W:
                        pix[2 * row][x + k] = pix[2 * row + 1][x + k] = ripple
            x += run + 4 + int(noise(x, i, 24) * 10)


# The headland, seen from the beach: for each column from HEAD_X0 to 79, the pixel row where
# the turf begins.
HEAD_X0 = 46
ROCK_COLUMNS = [46, 52, 56, 59, 63, 68, 71, 75, 78]  # left edges of the basalt columns
HEAD_TOP = [32, 30, 27, 24, 21, 19, 17, 16, 15, 14, 14, 13, 13, 12, 12, 12, 11, 11,
            11, 11, 10, 10, 10, 10, 10, 9, 9, 9, 9, 9, 9, 8, 8, 8]


def headland(pix):
    for i, top in enumerate(HEAD_TOP):
        x = HEAD_X0 + i
        # Turf is deep on the top, a thin lip where it rolls over the cliff edge.
        turf = 1 if i < 4 else 3 if i < 7 else 5 + int(noise(x, 0, 7) * 2)
        for y in range(top, 34):
            depth = y - top
            n = noise(x, y, 8)
            if depth < turf:
                if depth == 0:
                    p = 10 if i < 20 else shade(LIGHT, 10, 2)  # the last sun on the turf
                elif depth == 1 and i < 16:
                    p = shade(LIGHT, 10, 2)
                elif depth < turf - 1:
                    p = 2 if n > 0.3 else shade(LIGHT, 0, 2)
                else:
                    p = shade(LIGHT, 0, 2) if n > 0.4 else shade(MEDIUM, 0, 2)
            elif depth == turf:
                p = 0  # the shadow under the overhanging turf
            else:
                # Rock: basalt columns in the shadow side, each with a thin lit left edge, a
                # fracture on its right and ledges across it; the west face warm in the last light.
                face = x - HEAD_X0 - (33 - y) * 0.42
                if face < 1.2:
                    p = 12 if y % 3 else shade(LIGHT, 12, 6)
                elif face < 3.2:
                    p = shade(LIGHT, 12, 6) if y % 4 == 0 else 6
                elif face < 5:
                    p = shade(MEDIUM, 6, 0, 6)
                else:
                    a = max(c for c in ROCK_COLUMNS if c <= x)
                    b = min(c for c in ROCK_COLUMNS + [W] if c > x)
                    j = x - a
                    ledge = (y + 3 * ROCK_COLUMNS.index(a)) % 7
                    if j == b - a - 1:
                        p = 0
                    elif ledge == 0:
                        p = 8
                    elif ledge == 1:
                        p = 0
                    elif j == 0:
                        p = 8 if y % 2 else shade(MEDIUM, 8, 0, 8)
                    else:
                        p = shade(MEDIUM, 8, 0, 8) if j == 1 else shade(LIGHT, 8, 0, 0)
            pix[y][x] = p
    # Surf at the foot of the cliff.
    for x in range(HEAD_X0 - 3, HEAD_X0 + 12):
        y = 32 - (1 if noise(x, 1, 9) > 0.6 else 0)
        if x < HEAD_X0 + 5 or noise(x, 3, 9) > 0.4:
            pix[y][x] = 15 if noise(x, 2, 9) > 0.45 else 7


def beach(pix):
    for x in range(W):
        # The edge of the last wave, a gentle curve with a foam line, and the sand beyond it.
        wl = 35 + int(1.6 * math.sin(x / 8.0 + 1.0))
        pix[wl - 1][x] = 15 if noise(x, 1, 11) > 0.35 else 7
        if noise(x, 2, 11) > 0.7:
            pix[wl - 2][x] = 7
        for y in range(wl, H):
            ripple = int(y + 1.2 * math.sin(x / 5.0 + y * 0.7))
            if y < wl + 2:
                # Wet sand: dark, with the sun's path carried on up the beach in short dashes.
                dx = abs(x - SUN_X)
                if dx < 5 and noise(x, y, 13) > 0.3:
                    p = 14 if dx < 2 else 12
                elif dx < 12 and noise(x, y, 14) > 0.6:
                    p = shade(LIGHT, 13, 6, 6)
                else:
                    p = shade(LIGHT, 8, 6, 6) if y == wl else 6
            elif ripple < 41:
                p = 6
            elif ripple < 44:
                p = 6 if (ripple % 3) else shade(LIGHT, 8, 6, 6)
            else:
                p = shade(LIGHT, 8, 6, 6) if (ripple % 3) else shade(MEDIUM, 8, 6, 6)
            pix[y][x] = p


# The two bleached logs, each a round trunk lying from (x0, y0) to (x1, y1) with a radius in
# pixels; the near end of the big one keeps a stub of root, the small one shows its sawn end.
LOGS = [
    dict(x0=3, y0=39.5, x1=45, y1=43.0, r=3.4, sawn=False, stub=27),
    dict(x0=54, y0=40.5, x1=76, y1=39.0, r=2.8, sawn=True),
]
SHADOW = shade(MEDIUM, 0, 6, 0)
GRAIN = shade(MEDIUM, 8, 7, 7)
WARM = shade(LIGHT, 6, 7, 7)
PALE = shade(LIGHT, 15, 7, 7)


def log(pix, x0, y0, x1, y1, r, sawn, stub=0):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    if ny < 0:
        nx, ny = -nx, -ny  # the normal that points down: the underside
    body, shadow = [], []
    for y in range(int(min(y0, y1) - r - 2), int(max(y0, y1) + r + 6)):
        for x in range(int(min(x0, x1) - r - 2), int(max(x0, x1) + r + 6)):
            if not (0 <= x < W and 0 <= y < H):
                continue
            px, py = x + 0.5 - x0, y + 0.5 - y0
            u, v = px * ux + py * uy, px * nx + py * ny
            # Rounded ends: the trunk tapers over its last pixels.
            end = min(u, length - u)
            rr = r * (1.0 if end > 2 else 0.75 + end * 0.12) if end >= 0 else -1
            if abs(v) <= rr:
                body.append((x, y, u, v / r))
            elif -1 <= u - 3 <= length and r < v <= r + 2.6 and solid(pix[y][x]) == 6:
                shadow.append((x, y))
    for x, y in shadow:
        pix[y][x] = SHADOW
    for x, y, u, t in body:
        if t < -0.7:
            p = 15
        elif t < -0.35:
            p = PALE
        elif t < 0.15:
            p = 7
        elif t < 0.6:
            # Grey grain with a brown tinge where the last of the bark has stained the wood.
            p = WARM if noise(int(u) // 6, 1, 34) > 0.55 else GRAIN
        else:
            p = 8 if noise(int(u) // 4, 2, 35) > 0.3 else shade(MEDIUM, 6, 0, 8)
        # One long split along the grain, and a knot or two.
        if abs(t - 0.05 - 0.1 * math.sin(u / 4.0)) < 0.12 and 6 < u < length - 8:
            p = 8
        if noise(int(u) // 5, 3, 33) > 0.85 and abs(t + 0.1) < 0.15 and 4 < u < length - 4:
            p = 8  # a knot
        if t > 0.85:
            p = 0
        if sawn and u < 1.6:
            # The sawn end: rings round a dark heart.
            p = 6 if abs(t) < 0.3 else 7 if abs(t) < 0.65 else 15 if t < 0 else 8
        pix[y][x] = p
    if stub:
        # A broken-off branch standing up from the trunk, bleached white on its sunward side.
        ux0 = x0 + ux * stub
        uy0 = y0 + uy * stub - r
        for s in range(5):
            for k, c in ((0, 15), (1, 7), (2, 8)):
                xi, yi = int(round(ux0 + s * 0.9 + k)), int(round(uy0 - s * 0.8))
                if 0 <= xi < W and 0 <= yi < H:
                    pix[yi][xi] = c
    if not sawn:
        # The broken end: a few splinters standing off the trunk.
        for k, (sx, sy) in enumerate(((-1, -0.6), (-1.2, 0.2), (-0.8, 0.9))):
            for s in range(1, 3 + (k == 0)):
                xi, yi = int(round(x0 + sx * s)), int(round(y0 + sy * s * 1.6))
                if 0 <= xi < W and 0 <= yi < H:
                    pix[yi][xi] = 7 if k == 0 else 8


def logs(pix):
    for spec in LOGS:
        log(pix, **spec)


# Gulls far off over the water, each one small character in black on the sky: (col, row, glyph).
GULLS = [(40, 6, "v"), (44, 5, "v"), (36, 4, "v"), (61, 2, "v")]


def gulls(canvas):
    for col, row, ch in GULLS:
        cell = canvas.get(col, row)
        bg = cell[1] >> 4 if cell else 0
        canvas.put(col, row, ch, 0 if bg else 8, bg)


# Odds and ends on the sand, placed by cell: (column, row, character, colour).
FLOTSAM = [(31, 18, 0xF9, 8), (34, 19, 0xFA, 7), (48, 18, "~", 8), (49, 18, "~", 0),
           (22, 22, 0xF9, 7), (62, 22, 0xFA, 8), (46, 21, 0xF9, 8), (38, 22, "o", 7),
           (70, 19, "~", 8), (71, 19, "~", 8), (8, 18, 0xFA, 7), (27, 20, 0xF9, 0)]


def flotsam(canvas):
    for col, row, ch, fg in FLOTSAM:
        cell = canvas.get(col, row)
        if cell and cell[1] >> 4 == 6:
            canvas.put(col, row, ch, fg, 6)


def sun_pair(top, bottom):
    """Two bright pixels inside the sun make a full block, yellow where the rim meets the white."""
    if 15 in (top, bottom):
        return FULL, 14 if 14 in (top, bottom) else 15, 0
    return dim_bottom(top, bottom)


# The sun and its path on the water, placed cell by cell (columns SUN_COL0 onwards, rows 7-16).
# S/s: yellow lower/upper half over the sky, Y: yellow, W: white, ( ): yellow half columns.
# On the water: Y/y yellow upper/lower glint, W white glint, O/o light red glint, m/n heather
# glint, # yellow over red, + yellow dots, : light red dots; '.' leaves the sea as it is.
SUN_COL0 = 16
SUN_CELLS = [
    (7, ".........RSSSSSR........."),
    (8, ".......RSYYYYYYYSR......."),
    (9, "......(YYYYWWWYYYY)......"),
    (10, ".....(YYYWWWWWWWYYY)....."),
    (11, ".........oYWWWYo........."),
    (12, "........O.YY+YY.O........"),
    (13, ".........yyy+yy.o........"),
    (14, ".......OO.YY#YY..O......."),
    (15, ".....m...yy+yyy.oo......."),
    (16, "......m.OO.YY.YY..O..m..."),
]


def place_sun(canvas):
    for row, line in SUN_CELLS:
        for i, ch in enumerate(line):
            col = SUN_COL0 + i
            cell = canvas.get(col, row)
            under = cell[1] >> 4 if cell else 0  # the sky's or the sea's background colour
            sky_bg = under
            glyph = {
                "S": (LOWER, 14, sky_bg), "R": (LOWER, 12, sky_bg), "Y": (FULL, 14, 0),
                "W": (FULL, 15, 0), "(": (0xDE, 14, sky_bg), ")": (0xDD, 14, sky_bg),
                "y": (LOWER, 14, 1), "O": (UPPER, 12, 1), "o": (LOWER, 12, 1),
                "m": (UPPER, 13, 1), "n": (LOWER, 13, 0), "#": (DARK, 14, 4),
                "+": (MEDIUM, 14, 1), ":": (LIGHT, 12, 1),
            }.get(ch)
            if row >= 11 and glyph:
                # On the water every glint lies on the sea's blue.
                if ch == "Y":
                    glyph = (UPPER, 14, 1)
                elif ch == "W":
                    glyph = (UPPER, 15, 1)
                elif ch == "#":
                    glyph = (MEDIUM, 14, 1)
            if glyph:
                canvas.put(col, row, *glyph)


def signature(canvas):
    canvas.text(1, 23, "driftwood", 7, 6)
    canvas.put(10, 23, 0xFA, 8, 6)
    canvas.text(11, 23, "qm97", 0, 6)


def build():
    pix = [[None] * W for _ in range(H)]
    sky(pix)
    clouds(pix)
    sea(pix)
    headland(pix)
    beach(pix)
    logs(pix)
    canvas = Canvas(ROWS)
    compose_pixels(canvas, pix, sun_pair)
    place_sun(canvas)
    flotsam(canvas)
    gulls(canvas)
    signature(canvas)
    return canvas


def check(path):
    """Exactly ROWS rows, the last one full, colour 2 present but only in the headland's grass."""
    written = check_ansi_entry(path, ROWS)
    assert sum(r == ROWS - 1 for _, r, _, _ in written) == 80, "the last row must be full"
    green = 0
    for c, r, _, attr in written:
        if attr & 0x0F == 2 or (attr >> 4) & 7 == 2:
            assert c >= HEAD_X0 and r < 17, f"colour 2 outside the headland at {c},{r}"
            green += 1
    assert green > 20, green

if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "low tide at the end of the day", "driftwood", "quillmoor", "19970526")
    check(OUT)
    print("wrote", os.path.normpath(OUT))
