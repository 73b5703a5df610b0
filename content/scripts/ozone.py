"""ozone: "the bog king", a great toad on a mossy log for the quillmoor 1997 ansi round.

A grid of 80 x 48 half-cell pixels. A pixel is a colour number, or a shaded pixel (character,
foreground, background, solid colour): a cell whose two pixels are the same shaded pixel is drawn
with that character, any other cell as a half block of the two solid colours.

The swamp glows green behind the toad: the glow is laid down in cells of colour 2, dimmed with
black shading characters (attribute 0x20: black on colour 2) as it falls off into the dark. The
toad is built from ellipses (body, head, eye domes, thighs, arms), lit from behind by the glow:
light green 10 on its rims, mottled grey-over-green skin, a pale throat, golden eyes.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import Canvas, load_cells, FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402

ROWS = 24
W, H = 80, 2 * ROWS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-3-ozone.ans")
SPACE = 0x20


def shade(ch, fg, bg, solid=None):
    if solid is None:
        solid = bg if ch in (LIGHT, MEDIUM, SPACE) else fg
    return (ch, fg, bg, solid)


def noise(x, y, seed=0):
    """A fixed hash noise in 0..1."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


# ---------------------------------------------------------------------------------------------
# The glow of the swamp, brightest behind the toad's shoulders. Inner steps are colour 2 cells
# (light green dots on green, then plain green), outer ones black shading over green (0x20),
# then green dots on black and the dark.
# ---------------------------------------------------------------------------------------------
GLOW_X, GLOW_Y = 40, 16
GLOW = [
    shade(LIGHT, 10, 2),
    shade(SPACE, 0, 2),
    shade(LIGHT, 0, 2),
    shade(MEDIUM, 0, 2),
    shade(DARK, 0, 2, 0),
    shade(LIGHT, 2, 0),
    None,
]
GLOW_STEP = 3.4  # pixels per step of the ramp


def glow_level(x, y):
    d = math.hypot((x - GLOW_X) / 2.5, (y - GLOW_Y) * 1.0)
    return d / GLOW_STEP


def glow(pix):
    for row in range(ROWS):
        for col in range(W):
            y = 2 * row + 1
            level = glow_level(col, y) + (noise(col, row, 1) - 0.5) * 0.35
            p = GLOW[max(0, min(len(GLOW) - 1, int(level)))]
            pix[2 * row][col] = pix[2 * row + 1][col] = p


# ---------------------------------------------------------------------------------------------
# The toad. Each part is an ellipse (centre x, centre y, radius x, radius y), drawn back to
# front; where a part overlaps one drawn before it, its edge is a dark crease.
# ---------------------------------------------------------------------------------------------
TX = 40
PARTS = [
    ("body", TX, 24.5, 19.0, 9.0),
    ("head", TX, 17.5, 15.5, 7.0),
    ("dome", TX - 9.5, 11.5, 4.8, 4.2),
    ("dome", TX + 9.5, 11.5, 4.8, 4.2),
    ("thigh", TX - 15.5, 28.0, 7.5, 5.2),
    ("thigh", TX + 15.5, 28.0, 7.5, 5.2),
    ("foot", TX - 21.0, 32.3, 6.5, 1.6),
    ("foot", TX + 21.0, 32.3, 6.5, 1.6),
    ("arm", TX - 7.0, 27.5, 3.0, 5.5),
    ("arm", TX + 7.0, 27.5, 3.0, 5.5),
    ("hand", TX - 8.0, 32.4, 4.2, 1.5),
    ("hand", TX + 8.0, 32.4, 4.2, 1.5),
]

# Skin by depth from the lit edge, for a toad lit from behind: a light green rim, green just
# inside it, grey over green, then dark grey, and black blotches deep in the body.
SKIN_BY_DEPTH = [
    10,
    shade(LIGHT, 10, 2),
    2,
    shade(MEDIUM, 8, 2),
    shade(DARK, 8, 2, 8),
    8,
]
BLOTCH = shade(MEDIUM, 0, 2)  # black over green (0x20): the dark mottling of the back
DEEP_BLOTCH = 0
THROAT = shade(LIGHT, 7, 2)
CREASE = 0
BACK = ("body", "head", "dome")


def inside(part, x, y):
    _, cx, cy, rx, ry = part
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def depth_map(pixels, lit=((0, -1), (-1, 0), (1, 0))):
    """Steps from each pixel to the nearest edge that faces the light (up and sideways: the glow
    is behind and above, so the undersides get no rim)."""
    depth = {}
    frontier = []
    for (x, y) in pixels:
        if any((x + dx, y + dy) not in pixels for dx, dy in lit):
            depth[(x, y)] = 0
            frontier.append((x, y))
    while frontier:
        nxt = []
        for (x, y) in frontier:
            for dx, dy in ((0, 1), (-1, 0), (1, 0), (0, -1)):
                q = (x + dx, y + dy)
                if q in pixels and q not in depth:
                    depth[q] = depth[(x, y)] + 1
                    nxt.append(q)
        frontier = nxt
    return depth


# Dark blotches on the back: (centre x, centre y, radius x, radius y), mirrored about the middle.
BLOTCHES = [(6.5, 15.0, 3.2, 1.6), (13.0, 14.0, 2.2, 1.2), (11.5, 24.5, 3.0, 1.4),
            (4.0, 21.5, 1.8, 1.0), (16.5, 18.0, 2.0, 1.0)]


def blotch(x, y):
    for bx, by, rx, ry in BLOTCHES:
        for cx in (TX - bx, TX + bx):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - by) / ry) ** 2 <= 1.0:
                return True
    return False


def skin(x, y, d):
    p = SKIN_BY_DEPTH[min(d, len(SKIN_BY_DEPTH) - 1)]
    if d >= 3 and blotch(x, y):
        p = BLOTCH if d < 5 else DEEP_BLOTCH
    return p


def part_pixels(part):
    _, cx, cy, rx, ry = part
    return {(x, y) for y in range(int(cy - ry) - 1, int(cy + ry) + 2)
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2) if inside(part, x, y)}


def toad(pix):
    back = set()
    for part in PARTS:
        if part[0] in BACK:
            back |= part_pixels(part)
    toad_px = set(back)
    depth = depth_map(back)
    for (x, y) in back:
        p = skin(x, y, depth[(x, y)])
        if (x, y + 1) not in back:
            p = 0
        pix[y][x] = p
    owner = {q: "back" for q in back}
    # The front parts, shaded from their own top edge: a soft rim where the glow reaches over
    # them, then darker; black creases at their sides and undersides against the body.
    FRONT_SKIN = [shade(LIGHT, 10, 2), shade(MEDIUM, 8, 2), shade(DARK, 8, 2, 8), 8]
    for part in PARTS:
        name = part[0]
        if name in BACK:
            continue
        own = part_pixels(part)
        d_own = depth_map(own, lit=((0, -1),))
        for (x, y) in own:
            d = d_own[(x, y)]
            outer = (x - 1, y) not in toad_px and (x - 1, y) not in own or \
                (x + 1, y) not in toad_px and (x + 1, y) not in own
            if name in ("hand", "foot"):
                p = shade(MEDIUM, 8, 2) if d == 0 else 8
            elif outer and name == "thigh":
                p = 10 if d < 3 else shade(LIGHT, 10, 2)  # the outer flank against the glow
            else:
                p = FRONT_SKIN[min(d, len(FRONT_SKIN) - 1)]
                if d >= 2 and blotch(x, y):
                    p = BLOTCH
            if (x, y + 1) not in own:
                p = 0
            elif ((x - 1, y) not in own or (x + 1, y) not in own) and not outer:
                p = CREASE
            pix[y][x] = p
            owner[(x, y)] = name
        toad_px |= own

    # The pale throat under the mouth.
    for y in range(20, 27):
        for x in range(TX - 9, TX + 10):
            if ((x + 0.5 - TX) / 7.5) ** 2 + ((y + 0.5 - 22.0) / 3.2) ** 2 <= 1.0:
                if owner.get((x, y)) == "back":
                    pix[y][x] = THROAT if noise(x, y, 6) > 0.25 else shade(MEDIUM, 8, 2)
    # The mouth: a long line, dipping at the corners, with a lit upper lip.
    for x in range(TX - 14, TX + 15):
        dx = abs(x + 0.5 - TX)
        y = int(round(19.5 + (dx / 14.0) ** 3 * 2.5))
        pix[y][x] = 0
        if dx < 13:
            pix[y - 1][x] = shade(LIGHT, 10, 2) if dx < 10 else 2
    # Nostrils.
    for x in (TX - 2, TX + 1):
        pix[15][x] = 0
    # Warts: raised dots that catch the light on their tops.
    for (x, y), name in owner.items():
        if name in ("back", "thigh") and noise(x, y, 7) > 0.93:
            if depth.get((x, y), 3) > 1 and 10 < y < 31 and pix[y][x] != 0:
                pix[y][x] = 10 if noise(x, y, 8) > 0.4 else 7
                if (x, y + 1) in toad_px and y + 1 < 31:
                    pix[y + 1][x] = 0
    # Toes on the hands and feet.
    for part in PARTS:
        if part[0] in ("hand", "foot"):
            _, cx, cy, rx, ry = part
            for t in (-0.8, -0.3, 0.25, 0.75):
                x = int(cx + t * rx)
                pix[int(cy + ry)][x] = 7
                pix[int(cy + ry) - 1][x] = 8
    eyes(pix)
    return toad_px


# The eyes, drawn into the domes: gold iris, brown rim, a black bar of a pupil, a white glint.
EYE = [
    ".yyyyy.",
    "yYYYYYy",
    "YKKKKKY",
    "yYYYYYy",
    ".yyyyy.",
]


def eyes(pix):
    for cx in (TX - 9.5, TX + 9.5):
        x0, y0 = int(cx - 3), 9
        for j, line in enumerate(EYE):
            for i, c in enumerate(line):
                if c != ".":
                    pix[y0 + j][x0 + i] = {"y": 6, "Y": 14, "K": 0}[c]
        pix[y0 + 1][x0 + 1] = 15


# ---------------------------------------------------------------------------------------------
# The log, the water and the reeds.
# ---------------------------------------------------------------------------------------------
LOG_X0, LOG_X1, LOG_TOP, LOG_BOTTOM = 5, 75, 33, 41
END_X, END_Y, END_RX, END_RY = 6.0, 37.0, 2.6, 4.2  # the sawn end of the log, facing us
# Lily pads on the water: (centre x, pixel y, half width).
PADS = [(9, 44, 4), (17, 46, 3), (64, 45, 4), (73, 43, 3), (56, 47, 2)]


def log_and_water(pix, toad_px):
    for y in range(LOG_BOTTOM, H):
        for x in range(W):
            pix[y][x] = None
        # Ripples mirroring the glow: thin light lines, dense under the toad, sparse outside.
        k = y - LOG_BOTTOM
        x = int(noise(y, 0, 40) * 5)
        while x < W:
            run = 2 + int(noise(x, y, 41) * 6)
            near = abs(x - TX) < 18 - k
            chance = 0.75 if near else 0.35
            if noise(x, y, 42) < chance:
                for i in range(run):
                    if x + i < W:
                        if near and k < 3:
                            pix[y][x + i] = 10 if i % 3 == 1 else 2
                        else:
                            pix[y][x + i] = 2 if near or noise(x + i, y, 43) > 0.5 else 8
            x += run + 2 + int(noise(x, y, 44) * 6)
    for cx, cy, half in PADS:
        for x in range(cx - half, cx + half + 1):
            pix[cy][x] = 2 if abs(x - cx) < half else shade(LIGHT, 2, 0, 0)
            if abs(x - cx) < half - 1:
                pix[cy - 1][x] = 10 if x < cx else 2
        pix[cy][cx + 1] = 0  # the notch of the pad
    for x in range(LOG_X0, LOG_X1):
        # The top of the moss rises and falls in tufts; the far end is broken off.
        top = LOG_TOP + int(noise(x // 2, 0, 12) * 2.2) - 1
        bottom = LOG_BOTTOM - int(noise(x // 3, 1, 12) * 1.3)
        if x > LOG_X1 - 4:
            top += x - (LOG_X1 - 4)
            bottom -= (x - (LOG_X1 - 4)) // 2
        for y in range(top, bottom):
            if (x, y) in toad_px:
                continue
            d = y - top
            n = noise(x, y, 13)
            under_toad = TX - 27 < x < TX + 27
            if d == 0:
                p = shade(LIGHT, 10, 2) if under_toad else 10
            elif d < 2:
                p = (shade(MEDIUM, 0, 2) if n > 0.4 else 2) if under_toad else \
                    (shade(LIGHT, 10, 2) if n > 0.5 else 2)
            elif d < 3:
                p = shade(MEDIUM, 0, 2) if n > 0.3 else shade(DARK, 0, 2, 0)
            else:
                # Bark: brown with dark grey furrows along the trunk.
                furrow = (y + int(noise(x // 5, y, 14) * 2.5)) % 3 == 0
                p = 8 if furrow else 6 if n > 0.3 else shade(MEDIUM, 6, 0, 6)
                if y == bottom - 1:
                    p = 0 if n > 0.4 else 8
            pix[y][x] = p
        # Strands of moss hanging into the water.
        if noise(x, 2, 15) > 0.84 and x < LOG_X1 - 4:
            length = 2 + int(noise(x, 3, 15) * 4)
            for y in range(bottom, min(H, bottom + length)):
                pix[y][x] = 2 if y < bottom + length - 2 else shade(LIGHT, 2, 0, 0)
    # The sawn end: rings round a dark heart.
    for y in range(int(END_Y - END_RY) - 1, int(END_Y + END_RY) + 2):
        for x in range(int(END_X - END_RX) - 1, int(END_X + END_RX) + 2):
            e = math.hypot((x + 0.5 - END_X) / END_RX, (y + 0.5 - END_Y) / END_RY)
            if e <= 1.0:
                pix[y][x] = 8 if e > 0.8 else 6 if e > 0.55 else 0 if e > 0.35 else 6
    for x in range(LOG_X0 - 1, LOG_X0 + 2):
        pix[int(END_Y - END_RY) - 1][x] = 10


# Reeds and bulrushes on both sides: (x of the stem's foot, top y, lean per pixel, head?).
REEDS = [(3, 6, 0.06, True), (6, 12, -0.04, False), (9, 4, 0.1, True), (12, 16, 0.02, False),
         (70, 14, -0.05, False), (73, 3, -0.08, True), (76, 8, 0.04, True), (78, 18, -0.02, False)]


def reeds(pix, toad_px):
    for foot, top, lean, head in REEDS:
        for y in range(top, LOG_TOP + 4):
            x = int(round(foot + (LOG_TOP + 4 - y) * lean))
            if 0 <= x < W and (x, y) not in toad_px:
                pix[y][x] = 8 if glow_level(x, y) < 5.5 else shade(LIGHT, 2, 0, 0)
        if head:
            for y in range(top + 2, top + 9):
                x = int(round(foot + (LOG_TOP + 4 - y) * lean))
                if 0 <= x < W:
                    pix[y][x] = 6
                    if 0 <= x + 1 < W:
                        pix[y][x + 1] = 8 if y > top + 3 else 6


def fireflies(canvas):
    for col, row, ch, fg in [(18, 3, 0xF9, 14), (61, 5, 0xFA, 10), (66, 2, 0xF9, 10),
                             (14, 9, 0xFA, 14), (24, 1, 0xFA, 10), (57, 11, 0xF9, 14),
                             (71, 10, 0xFA, 14), (8, 14, 0xF9, 10)]:
        cell = canvas.get(col, row)
        bg = cell[1] >> 4 if cell else 0
        canvas.put(col, row, ch, fg, bg)


# ---------------------------------------------------------------------------------------------

def solid(p):
    return p[3] if isinstance(p, tuple) else p


def compose(canvas, col, row, top, bottom):
    if top is None and bottom is None:
        return
    if isinstance(top, tuple) and top == bottom:
        canvas.put(col, row, *top[:3])
        return
    t = 0 if top is None else solid(top)
    b = 0 if bottom is None else solid(bottom)
    if t == b:
        if t == 0:
            canvas.put(col, row, SPACE, 7, 0)
        else:
            canvas.put(col, row, FULL, t, 0)
    elif b < 8:
        canvas.put(col, row, UPPER, t, b)
    elif t < 8:
        canvas.put(col, row, LOWER, b, t)
    else:
        dim = {8: 0, 9: 1, 10: 2, 11: 3, 12: 4, 13: 5, 14: 6, 15: 7}[b]
        canvas.put(col, row, UPPER, t, dim)


def signature(canvas):
    canvas.text(73, 23, "ozone", 10, 0)
    canvas.put(72, 23, 0xFA, 2, 0)


def build():
    pix = [[None] * W for _ in range(H)]
    glow(pix)
    toad_px = set()
    for part in PARTS:
        for y in range(H):
            for x in range(W):
                if inside(part, x, y):
                    toad_px.add((x, y))
    reeds(pix, toad_px)
    log_and_water(pix, toad_px)
    toad(pix)
    canvas = Canvas(ROWS)
    for row in range(ROWS):
        for col in range(W):
            compose(canvas, col, row, pix[2 * row][col], pix[2 * row + 1][col])
    fireflies(canvas)
    signature(canvas)
    return canvas


def check(path):
    """Exactly ROWS rows, no blink bit, colour 2 used widely: as fg, as bg, and as 0x20 cells."""
    data = open(path, "rb").read()
    assert data[-128:-121] == b"SAUCE00"
    assert int.from_bytes(data[-128 + 98:-128 + 100], "little") == ROWS
    cells = load_cells(path, ROWS + 4)
    assert all(cells.get(c, r) is None for r in range(ROWS, ROWS + 4) for c in range(80))
    assert any(cells.get(c, ROWS - 1) is not None for c in range(80))
    fg2 = bg2 = attr20 = 0
    for r in range(ROWS):
        for c in range(80):
            cell = cells.get(c, r)
            if cell is None:
                continue
            attr = cell[1]
            assert attr & 0x80 == 0, (c, r)
            fg2 += attr & 0x0F == 2
            bg2 += (attr >> 4) == 2
            attr20 += attr == 0x20
    print(f"colour 2: fg {fg2} cells, bg {bg2} cells, attribute 0x20 {attr20} cells")
    assert fg2 >= 40 and bg2 >= 150 and attr20 >= 80


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "the bog king", "ozone", "quillmoor", "19970521")
    check(OUT)
    print("wrote", os.path.normpath(OUT))
