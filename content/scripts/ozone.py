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
from ansiwriter import Canvas, FULL, UPPER, LOWER, LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry, compose_pixels, noise, shade  # noqa: E402

ROWS = 24
W, H = 80, 2 * ROWS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-3-ozone.ans")
SPACE = 0x20


# ---------------------------------------------------------------------------------------------
# The glow of the swamp, brightest behind the toad's shoulders. Inner steps are colour 2 cells
# (light green dots on green, then plain green), outer ones black shading over green (0x20),
# then green dots on black and the dark.
# ---------------------------------------------------------------------------------------------
GLOW_X, GLOW_Y = 40, 15
GLOW = [
    shade(LIGHT, 10, 2),
    shade(SPACE, 0, 2),
    shade(LIGHT, 0, 2),
    shade(MEDIUM, 0, 2),
    shade(DARK, 0, 2, 0),
    shade(LIGHT, 2, 0),
    None,
]
MIST_Y = 31  # the glowing mist lying on the water behind the log
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def glow_level(x, y):
    halo = math.hypot((x - GLOW_X) / 2.5, (y - GLOW_Y) * 1.05) / 3.0
    mist = abs(y - MIST_Y) / 2.6 + abs(x - GLOW_X) / 16.0 + 0.6
    return min(halo, mist)


def glow(pix):
    for row in range(ROWS):
        for col in range(W):
            level = glow_level(col, 2 * row + 1) + BAYER[row % 4][col % 4] / 16.0 - 0.5
            p = GLOW[max(0, min(len(GLOW) - 1, int(round(level))))]
            pix[2 * row][col] = pix[2 * row + 1][col] = p


# ---------------------------------------------------------------------------------------------
# The toad. Each part is an ellipse (centre x, centre y, radius x, radius y), drawn back to
# front; where a part overlaps one drawn before it, its edge is a dark crease.
# ---------------------------------------------------------------------------------------------
TX = 40
PARTS = [
    ("body", TX, 24.5, 19.0, 9.0, 0.0),
    ("head", TX, 17.5, 15.5, 7.0, 0.0),
    ("dome", TX - 9.5, 11.5, 4.8, 4.2, 0.0),
    ("dome", TX + 9.5, 11.5, 4.8, 4.2, 0.0),
    ("thigh", TX - 16.0, 27.8, 8.0, 5.4, 0.25),
    ("thigh", TX + 16.0, 27.8, 8.0, 5.4, -0.25),
    ("foot", TX - 22.0, 32.4, 6.5, 1.5, 0.0),
    ("foot", TX + 22.0, 32.4, 6.5, 1.5, 0.0),
    ("arm", TX - 7.5, 27.8, 2.7, 5.2, -0.35),
    ("arm", TX + 7.5, 27.8, 2.7, 5.2, 0.35),
    ("hand", TX - 9.5, 32.5, 4.0, 1.4, 0.0),
    ("hand", TX + 9.5, 32.5, 4.0, 1.4, 0.0),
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
THROAT_LIT = shade(MEDIUM, 7, 2)
CREASE = 0
BACK = ("body", "head", "dome")


def inside(part, x, y):
    _, cx, cy, rx, ry, angle = part
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    u = dx * math.cos(angle) + dy * math.sin(angle)
    v = -dx * math.sin(angle) + dy * math.cos(angle)
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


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
BLOTCHES = [(6.0, 15.0, 3.6, 1.7), (14.0, 14.5, 2.4, 1.3), (12.5, 24.0, 3.2, 1.5),
            (4.0, 22.0, 2.2, 1.2), (17.0, 18.5, 2.4, 1.3), (20.0, 26.0, 2.5, 1.4)]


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
    _, cx, cy, rx, ry, _ = part
    r = max(rx, ry)
    return {(x, y) for y in range(int(cy - r) - 1, int(cy + r) + 2)
            for x in range(int(cx - r) - 1, int(cx + r) + 2) if inside(part, x, y)}


# Light from the glow, falling from the upper left and the front: (x, y, towards the viewer).
LIGHT_DIR = (-0.45, -0.6, 0.66)
# The skin ramp, dark to light: black, black over green, green, light green dots, light green.
RAMP = [
    0,
    shade(MEDIUM, 0, 2),
    shade(LIGHT, 0, 2),
    2,
    shade(LIGHT, 10, 2),
    shade(MEDIUM, 10, 2),
    10,
]
OLIVE = [0, shade(DARK, 0, 2, 0), shade(MEDIUM, 0, 2), shade(DARK, 8, 2, 8), shade(MEDIUM, 8, 2),
         shade(MEDIUM, 8, 2), shade(LIGHT, 8, 2)]  # the grey-olive blotches


def light(part, x, y):
    """0..1: how much light a pixel of an ellipsoid part turns towards the glow."""
    _, cx, cy, rx, ry, angle = part
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    u = (dx * math.cos(angle) + dy * math.sin(angle)) / rx
    v = (-dx * math.sin(angle) + dy * math.cos(angle)) / ry
    nz = math.sqrt(max(0.0, 1.0 - u * u - v * v))
    nx = u * math.cos(angle) - v * math.sin(angle)
    ny = u * math.sin(angle) + v * math.cos(angle)
    lx, ly, lz = LIGHT_DIR
    return max(0.0, nx * lx + ny * ly + nz * lz)


def toad(pix):
    owner = {}
    for part in PARTS:
        for q in part_pixels(part):
            owner[q] = part
    toad_px = set(owner)
    depth = depth_map(toad_px)
    order = {id(p): i for i, p in enumerate(PARTS)}
    for (x, y), part in owner.items():
        name = part[0]
        level = 0.12 + 0.95 * light(part, x, y)
        if y > 30:
            level -= 0.25  # the toad's own shadow on its lower body
        k = max(0, min(len(RAMP) - 1, int(level * (len(RAMP) - 0.01))))
        p = OLIVE[k] if blotch(x, y) and name in ("body", "head", "thigh") else RAMP[k]
        if depth[(x, y)] == 0 and y < 31:
            p = 10  # the glow behind catches the rim
        # Creases where a part lies in front of one drawn before it: dark on the sides and below.
        for dx, dy in ((-1, 0), (1, 0), (0, 1)):
            q = owner.get((x + dx, y + dy))
            if q is not None and q is not part and order[id(q)] < order[id(part)] and \
                    name not in ("head", "dome"):
                p = 0
                break
        if (x, y + 1) not in toad_px:
            p = 0
        if name in ("hand", "foot"):
            p = RAMP[max(1, k - 1)] if (x, y + 1) in toad_px else 0
        pix[y][x] = p
    owner = {q: ("back" if owner[q][0] in BACK else owner[q][0]) for q in owner}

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
            _, cx, cy, rx, ry, _ = part
            for t in (-0.8, -0.3, 0.25, 0.75):
                x = int(cx + t * rx)
                pix[int(cy + ry)][x] = 8
                pix[int(cy + ry) - 1][x] = shade(LIGHT, 10, 2)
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
END_X, END_Y, END_RX, END_RY = 6.0, 37.0, 3.0, 4.6  # the sawn end of the log, facing us

# Lily pads: L lit edge, l light green dots, g green, d the dark underside, n the notch.
PAD = [
    "...LLLLll...",
    ".LLLllgggg..",
    "lllggggnggg.",
    ".dddddd.ddd.",
]
PAD_LEGEND = {"L": 10, "l": shade(LIGHT, 10, 2), "g": 2, "d": shade(MEDIUM, 0, 2), "n": 0}
PADS = [(4, 42), (19, 44), (57, 43), (68, 41)]
BUD = (62, 42)


def log_and_water(pix, toad_px):
    for y in range(LOG_BOTTOM, H):
        for x in range(W):
            pix[y][x] = None
    # The glow mirrored in the black water: thin broken lines, shorter further out.
    for k, y in enumerate((42, 44, 47)):
        reach = 22 - 5 * k
        x = int(GLOW_X - reach)
        while x < GLOW_X + reach:
            run = 2 + int(noise(x, y, 41) * 5)
            if noise(x, y, 42) > 0.3:
                for i in range(run):
                    dx = abs(x + i - GLOW_X)
                    if dx < reach:
                        pix[y][x + i] = 10 if dx < 4 and k == 0 else 2
            x += run + 3 + int(noise(x, y, 44) * 4)
    for x0, y0 in PADS:
        for j, line in enumerate(PAD):
            for i, c in enumerate(line):
                if c in PAD_LEGEND and 0 <= x0 + i < W and y0 + j < H:
                    pix[y0 + j][x0 + i] = PAD_LEGEND[c]
    # A water lily open on the biggest pad: white petals round a yellow heart.
    bx, by = BUD
    pix[by - 1][bx] = 15
    pix[by][bx - 1] = 7
    pix[by][bx] = 14
    pix[by][bx + 1] = 7
    pix[by - 1][bx - 1] = pix[by - 1][bx + 1] = None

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
                # Bark on a round trunk: brown under the moss, darker towards the water, with
                # short dark furrows and a few patches of moss on the side.
                t = (y - top - 3) / max(1, bottom - top - 3)
                furrow = noise(x, y // 2, 14) > 0.72 and noise(x // 2, 0, 16) > 0.35
                if t < 0.35:
                    p = 6
                elif t < 0.7:
                    p = shade(MEDIUM, 6, 0, 6) if n > 0.25 else 6
                else:
                    p = shade(DARK, 8, 0, 8) if n > 0.5 else shade(MEDIUM, 6, 0, 6)
                if furrow:
                    p = 0 if t > 0.3 else 8
                if noise(x // 4, 3, 17) > 0.75 and t < 0.6 and n > 0.3:
                    p = shade(LIGHT, 0, 2) if t < 0.3 else 2
                if y == bottom - 1:
                    p = 0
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


# Reeds and bulrushes at the sides, drawn with thin line characters over the glow:
# (column, top row, head?) and the rows where a reed leans one column over.
REEDS = [(3, 5, True), (7, 8, False), (10, 3, True), (13, 10, False), (16, 12, True),
         (63, 12, False), (66, 6, True), (69, 2, True), (72, 9, False), (76, 4, True)]
REED_FOOT = 17


def reeds(canvas):
    for col, top, head in REEDS:
        lean = -1 if col < 40 else 1
        for row in range(top, REED_FOOT):
            c = col + (lean if row < top + (REED_FOOT - top) // 3 else 0)
            cell = canvas.get(c, row)
            if cell is None:
                canvas.put(c, row, 0xB3, 8, 0)
                continue
            bg = cell[1] >> 4
            ch = 0xB3
            if row == top + (REED_FOOT - top) // 3 - 1:
                ch = "/" if lean < 0 else "\\"
            canvas.put(c, row, ch, 0 if bg == 2 else 2, bg)
        if head:
            c = col + lean
            for row in (top + 1, top + 2):
                cell = canvas.get(c, row)
                bg = cell[1] >> 4 if cell else 0
                canvas.put(c, row, FULL if row == top + 2 else LOWER, 6, bg)
            cell = canvas.get(c, top + 3)
            canvas.put(c, top + 3, UPPER, 6, cell[1] >> 4 if cell else 0)
    # Blades of sedge at the foot of the reeds.
    for col, row, ch in [(2, 15, "/"), (4, 14, "\\"), (8, 15, "("), (12, 15, "/"), (15, 14, "\\"),
                         (64, 15, "/"), (67, 14, ")"), (71, 15, "\\"), (74, 14, "/"), (77, 15, "(")]:
        cell = canvas.get(col, row)
        bg = cell[1] >> 4 if cell else 0
        canvas.put(col, row, ch, 10 if bg != 2 else 0, bg)


def fireflies(canvas):
    for col, row, ch, fg in [(18, 3, 0xF9, 14), (61, 5, 0xFA, 10), (66, 2, 0xF9, 10),
                             (14, 9, 0xFA, 14), (24, 1, 0xFA, 10), (57, 11, 0xF9, 14),
                             (71, 10, 0xFA, 14), (8, 14, 0xF9, 10)]:
        cell = canvas.get(col, row)
        bg = cell[1] >> 4 if cell else 0
        canvas.put(col, row, ch, fg, bg)


# ---------------------------------------------------------------------------------------------

def signature(canvas):
    """A small tag in the corner: black letters on a green bar with rounded half-block ends."""
    canvas.put(72, 23, 0xDE, 2, 0)
    canvas.text(73, 23, "ozone", 0, 2)
    canvas.put(78, 23, 0xDD, 2, 0)


def build():
    pix = [[None] * W for _ in range(H)]
    glow(pix)
    toad_px = set()
    for part in PARTS:
        for y in range(H):
            for x in range(W):
                if inside(part, x, y):
                    toad_px.add((x, y))
    log_and_water(pix, toad_px)
    toad(pix)
    canvas = Canvas(ROWS)
    compose_pixels(canvas, pix)
    reeds(canvas)
    fireflies(canvas)
    signature(canvas)
    return canvas


def check(path):
    """Exactly ROWS rows, colour 2 used widely: as fg, as bg, and as 0x20 cells."""
    fg2 = bg2 = attr20 = 0
    for _, _, _, attr in check_ansi_entry(path, ROWS):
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
