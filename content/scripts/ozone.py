"""ozone: "the bog king", a great crowned toad in a green-glowing swamp, quillmoor 1997 ansi round.

Drawn cell by cell (cellpaint): every cell of the toad is one step of a shading ramp chosen from
how much of the light its surface turns to, and half blocks appear only where an edge crosses a
cell. Geometry is in screen pixels of the 720 x 400 picture stretched to 4:3 (so a circle here is
a circle on the monitor): u across, 0..720, v down, 0..24 * 21.6.

The light: a warm glow from the upper left front lights the toad's face and back in brown and
gold; the swamp behind glows green (colour 2, as background, with black shading over it: cells
of attribute 0x20 among them), which puts a light green rim on every edge that faces it.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
from cellpaint import Picture, ramp, pick, tone, flat, SPACE  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-3-ozone.ans")
SX, SY = 4.5, 21.6 / 2  # screen pixels per sample, across and down
MID = 360.0


def uv(x, y):
    return (x + 0.5) * SX, (y + 0.5) * SY


# ---------------------------------------------------------------------------------------------
# The glow: rings round a point behind the toad's head, and a bank of mist on the water.
# ---------------------------------------------------------------------------------------------
GLOW = ramp(
    (LIGHT, 10, 2),        # the heart of the glow
    (SPACE, 0, 2, 2),      # plain green (attribute 0x20)
    (SPACE, 0, 2, 2),
    (SPACE, 0, 2, 2),
    (LIGHT, 0, 2),
    (LIGHT, 2, 0),
)
GLOW_U, GLOW_V = MID, 215.0


def glow_step(c, r):
    u, v = (c + 0.5) * 9, (r + 0.5) * 21.6
    halo = math.hypot((u - GLOW_U) / 1.3, v - GLOW_V) / 40.0 - 1.0
    mist = abs(v - 440) / 26.0 + abs(u - MID) / 170.0 - 0.4
    return min(halo, mist)


def background(c, r):
    k = int(glow_step(c, r))
    if k >= len(GLOW):
        # The outermost ring is a scatter of dots on every other cell, then the dark.
        return None
    return GLOW[max(0, k)]


# ---------------------------------------------------------------------------------------------
# The toad: a soft union of body, head and eye domes (one skin), with thighs and arms in front
# of it, each parted from what lies behind by a one-colour outline.
# ---------------------------------------------------------------------------------------------
HEAD_U = MID - 34.0   # the head is turned a little to the left of the body
BODY = [  # (centre u, centre v, radius u, radius v)
    (MID + 28.0, 328.0, 238.0, 136.0),
    (MID + 84.0, 246.0, 150.0, 112.0),
    (HEAD_U, 234.0, 168.0, 100.0),
    (HEAD_U - 96.0, 150.0, 64.0, 58.0),
    (HEAD_U + 92.0, 140.0, 50.0, 46.0),
]
LIMBS = [  # (name, centre u, centre v, radius u, radius v, tilt)
    ("thigh", MID - 226.0, 384.0, 88.0, 66.0, -0.30),
    ("thigh", MID + 222.0, 362.0, 122.0, 86.0, 0.42),
    ("foot", MID - 284.0, 452.0, 50.0, 19.0, 0.10),
    ("foot", MID + 298.0, 446.0, 66.0, 23.0, -0.16),
    ("arm", MID + 92.0, 392.0, 34.0, 60.0, -0.20),
    ("hand", MID + 104.0, 448.0, 50.0, 15.0, 0.0),
    ("arm", MID - 150.0, 396.0, 40.0, 74.0, 0.40),
    ("hand", MID - 184.0, 466.0, 64.0, 18.0, 0.06),
]

# Skin: black, brown through its shades, then gold dots for the lit top of the back.
SKIN = ramp(
    (MEDIUM, 6, 0),
    6,
    6,
    6,
    (LIGHT, 14, 6),
    14,
    14,
)
RIM = flat(10)
BOUNCE = tone(MEDIUM, 2, 6)  # the glow of the water thrown back onto the undersides
LINE = flat(0)
LIGHT_DIR = (-0.62, -0.66, 0.32)


def ellipsoid(part, u, v):
    """The height (0..1) of an ellipsoid part above the picture at u, v, or None outside it."""
    cu, cv, ru, rv = part[:4]
    tilt = part[4] if len(part) > 4 else 0.0
    du, dv = u - cu, v - cv
    a = (du * math.cos(tilt) + dv * math.sin(tilt)) / ru
    b = (-du * math.sin(tilt) + dv * math.cos(tilt)) / rv
    d = a * a + b * b
    return None if d > 1.0 else math.sqrt(1.0 - d)


def body_height(u, v):
    """Soft maximum of the body parts, so head and back run into each other without a seam."""
    hs = [ellipsoid(p, u, v) for p in BODY]
    hs = [h * scale for h, scale in zip(hs, (1.0, 0.9, 0.85, 0.75, 0.7)) if h is not None]
    if not hs:
        return None
    return math.log(sum(math.exp(8.0 * h) for h in hs)) / 8.0


def limb(u, v):
    """The frontmost limb at u, v: (index, height) or None."""
    for i in range(len(LIMBS) - 1, -1, -1):
        h = ellipsoid(LIMBS[i][1:], u, v)
        if h is not None:
            return i, h
    return None


def shade_of(height_fn, u, v, scale):
    """Light level 0..1 of a height field (heights in units of `scale` pixels)."""
    e = 3.0
    h = height_fn(u, v)
    hx = height_fn(u + e, v)
    hy = height_fn(u, v + e)
    if hx is None or hy is None:
        return h, 0.25, (0.0, 0.0, 0.0)
    nx, ny, nz = -(hx - h) * scale / e, -(hy - h) * scale / e, 1.0
    n = math.sqrt(nx * nx + ny * ny + nz * nz)
    nx, ny, nz = nx / n, ny / n, nz / n
    lx, ly, lz = LIGHT_DIR
    diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
    return h, 0.12 + 0.8 * diffuse, (nx, ny, nz)


# Warts on the back and thighs, in columns and rows, mirrored about the middle: each a small dot
# that catches the light on the cell's own ground.
WARTS = [(44, 9), (50, 8), (55, 10), (47, 12), (53, 13), (58, 12), (61, 15), (56, 16),
         (49, 15), (64, 18), (22, 10), (19, 13), (28, 13), (16, 16), (12, 17), (68, 14),
         (38, 11), (42, 14), (33, 14), (36, 16), (41, 17), (30, 18), (60, 19), (66, 17),
         (70, 19), (52, 17), (45, 18), (25, 16), (62, 10), (57, 7), (46, 6), (31, 12),
         (14, 19), (72, 16)]


def mouth_v(u):
    """The line of the mouth: nearly straight, turning down at the corners, tilted with the
    head."""
    du = abs(u - HEAD_U) / 150.0
    return 250.0 + 24.0 * du ** 4 + 0.05 * (u - HEAD_U)


TOAD_LIFT = 21.6  # the toad sits one row higher than the pad's middle, on its far half


def toad(x, y):
    u, v = uv(x, y)
    v += TOAD_LIFT
    hit = limb(u, v)
    if hit is not None:
        i, h = hit
        name, cu, cv, ru, rv, tilt = LIMBS[i]
        # The outline of a limb: where the samples beside it belong to something else.
        for du, dv in ((-SX * 1.2, 0), (SX * 1.2, 0), (0, SY * 0.9)):
            other = limb(u + du, v + dv)
            if other is None and (body_height(u + du, v + dv) is not None or
                                  on_pad(u + du, v + dv - TOAD_LIFT)):
                return LINE
            if other is not None and other[0] < i:
                return LINE
        part = (cu, cv, ru, rv, tilt)
        _, level, n = shade_of(lambda a, b: ellipsoid(part, a, b), u, v, min(ru, rv))
        if name in ("hand", "foot"):
            # Toes: dark gaps between four fingers at the front of each hand and foot.
            a = (u - cu) / ru
            if v > cv + rv * 0.2 and abs(a) < 0.75 and abs((a * 3 + 3) % 2 - 1) < 0.16:
                return LINE
            level = level * 0.9 + 0.1
        if name == "thigh" and limb(u, v - SY) is None and body_height(u, v - SY) is None:
            return RIM
        if n[1] > 0.7 and level < 0.5 and name not in ("hand", "foot"):
            return BOUNCE
        return pick(SKIN, level)
    h = body_height(u, v)
    if h is None:
        return None
    _, level, n = shade_of(body_height, u, v, 150.0)
    # The rim: the glow behind catches every edge that faces up or outwards.
    out = 1 if u > MID else -1
    if body_height(u, v - SY) is None or (n[1] < 0.35 and body_height(u + out * 2 * SX, v) is None):
        return RIM
    mv = mouth_v(u)
    if abs(u - HEAD_U) < 168 and abs(v - mv) < SY * 0.5:
        return LINE
    if abs(u - HEAD_U) < 160 and 0 < mv - v < SY * 1.5:
        level += 0.25  # the lit upper lip
    if abs(u - HEAD_U) < 150 and 0 < v - mv < SY * 1.5:
        level -= 0.3  # the shadow under the lip
    if n[1] > 0.72 and level < 0.5:
        return BOUNCE
    return pick(SKIN, level)


# ---------------------------------------------------------------------------------------------
# The eyes: a gold dome each, an iris ringed in brown, a black bar of a pupil, a glint; and the
# crown between them.
# ---------------------------------------------------------------------------------------------
EYES = [(HEAD_U - 96.0, 150.0), (HEAD_U + 92.0, 140.0)]
# Each eye in half-cell pixels, one letter a column: K the black lid and pupil, y the dark gold
# of the iris's rim, Y gold, W the glint; the right eye is the mirror image, glint and all
# (both catch the same light, so its glint stays on the left of the pupil).
EYE = [
    "...KKKKKK...",
    ".KKyYYYYyKK.",
    "KyYWYYYYYYyK",
    "KYYYKKKKYYYK",
    "KyYYYKKYYYyK",
    "KyyYYYYYYyyK",
    ".KKyyyyyyKK.",
    "...KKKKKK...",
]
EYE_COLOUR = {"K": 0, "y": 6, "Y": 14, "W": 15}


# The far eye, smaller: the head is turned from it; its glint on the same side.
FAR_EYE = [
    "..KKKKK..",
    ".KyYYYyK.",
    "KyWYYYYyK",
    "KYYKKKYYK",
    "KyYYKYYyK",
    ".KyyyyyK.",
    "..KKKKK..",
]


def eyes(pic):
    for (cu, cv), art in zip(EYES, (EYE, FAR_EYE)):
        c0 = int(cu / 9) - len(art[0]) // 2
        y0 = int((cv - TOAD_LIFT) / SY) - len(art) // 2
        for j, line in enumerate(art):
            for i, ch in enumerate(line):
                if ch in EYE_COLOUR:
                    t = flat(EYE_COLOUR[ch])
                    pic.set(2 * (c0 + i), y0 + j, t)
                    pic.set(2 * (c0 + i) + 1, y0 + j, t)


def crown(pic):
    """A small gold crown on the head between the eyes, three points and a band of rubies."""
    def bg(c, r):
        cell = pic.resolve(c, r)
        return cell[2] if cell else 0

    c0 = 33
    for i in (0, 3, 6):
        pic.cell(c0 + i, 2, LOWER, 14, bg(c0 + i, 2))
    for i, full in enumerate((1, 0, 0, 1, 0, 0, 1)):
        pic.cell(c0 + i, 3, FULL if full else LOWER, 14, 0 if full else bg(c0 + i, 3))
    band = [(FULL, 14, 0), (DARK, 14, 6), (0xFE, 12, 6), (DARK, 14, 6), (0xFE, 12, 6),
            (DARK, 14, 6), (DARK, 6, 0, )]
    for i, (ch, fg, b) in enumerate(band):
        pic.cell(c0 + i, 4, ch, fg, b)
    for i in range(7):
        pic.cell(c0 + i, 5, UPPER, 6, bg(c0 + i, 5))


# ---------------------------------------------------------------------------------------------
# The lily pad under the toad, the water, the reeds and the fireflies.
# ---------------------------------------------------------------------------------------------
PAD = (MID + 6.0, 468.0, 410.0, 50.0)   # centre u, v and radii, screen pixels
NOTCH = (MID + 150.0, 452.0)             # where the notch's point lies


def on_pad(u, v):
    cu, cv, ru, rv = PAD
    if ((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2 > 1.0:
        return False
    # the notch: a wedge of dark water from the near rim in towards the middle, its sides
    # not quite straight
    nu, nv = NOTCH
    if v > nv:
        half = (v - nv) * 1.5 + 6.0 * math.sin((v - nv) / 30.0)
        return abs(u - (nu + (v - nv) * 0.5)) > half
    return True


def pad(x, y):
    """Seen from low down the pad is a wide flat disc: a lit far rim, light green, the toad's
    shadow under it, the near rim turned down in dark green."""
    u, v = uv(x, y)
    cu, cv, ru, rv = PAD
    if not on_pad(u, v):
        if ((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2 <= 1.0:
            # the water in the notch, a glint of the glow on it
            return flat(0)
        return None
    if not on_pad(u, v - SY):
        return flat(10)
    if not on_pad(u, v + SY):
        return flat(2)
    shadow = ((u - (MID + 16)) / 270.0) ** 2 + ((v - (cv - 18)) / 13.0) ** 2 < 1.0
    return flat(2) if shadow else flat(10)


def water(x, y):
    """Reflections of the glow in the dark water: ripple lines, shorter further down."""
    u, v = uv(x, y)
    if v < 488:
        return None
    k = int((v - 488) / SY)
    if k % 2:
        return None
    reach = 300 - 70 * k
    seg = int(u / 45)
    if abs(u - MID) < reach and (seg + k) % 3 != 1:
        return flat(2) if abs(u - MID) > 90 else flat(10)
    return None


# Reeds: (foot u, top v, lean in pixels at the top, cattail?)
REEDS = [(22, 60, 18, True), (52, 120, -10, False), (78, 30, 26, True), (104, 180, 12, False),
         (612, 160, -10, False), (640, 40, -24, True), (668, 110, 8, False), (694, 20, -16, True),
         (708, 150, 6, False)]


def reeds(x, y):
    u, v = uv(x, y)
    for fu, top, lean, head in REEDS:
        if v < top or v > 500:
            continue
        t = (500 - v) / (500 - top)
        cu = fu + lean * t * t
        if head and top + 8 < v < top + 72 and abs(u - cu) < 7.0:
            if abs(u - cu) < 7.0 and v < top + 20:
                return flat(14) if u < cu else flat(6)  # the glow on the cattail's cap
            return flat(6) if u > cu - 2 else flat(14)
        if abs(u - cu) < 2.3:
            return "stem"
    return None


FIREFLIES = [(14, 3, 14), (25, 1, 10), (62, 2, 14), (58, 9, 10), (19, 11, 14), (71, 13, 10),
             (9, 16, 14), (33, 3, 10)]


def build():
    pic = Picture(ROWS, split_plain=True)
    pic.fill_back(background)
    pic.paint(water)

    def stem(x, y):
        s = reeds(x, y)
        if s != "stem":
            return s
        back = pic.back[y // 2][x // 2]
        return flat(0) if back is not None and back[3] != 0 else flat(2)

    pic.paint(stem)
    pic.paint(toad)
    pic.paint(pad)  # the toad sits in the pad's dip: its rim runs in front of the belly

    def feet(x, y):
        u, v = uv(x, y)
        hit = limb(u, v + TOAD_LIFT)
        return toad(x, y) if hit is not None and LIMBS[hit[0]][0] in ("hand", "foot") else None

    pic.paint(feet)
    eyes(pic)
    crown(pic)
    for c, wr in WARTS:
        wr -= 1
        cell = pic.resolve(c, wr)
        if cell is not None and (cell[2] == 6 or cell[:2] == (FULL, 6)):
            pic.cell(c, wr, 0xF9, 14, 6)
    for c, r, fg in FIREFLIES:
        cell = pic.resolve(c, r)
        pic.cell(c, r, 0xF9, fg, cell[2] if cell else 0)
    # ripples on the dark water in the notch and past the pad's rim, each its own length
    for c, r, n in ((58, 22, 3), (61, 23, 4), (57, 23, 2), (2, 23, 3), (75, 21, 2), (8, 22, 2),
                    (64, 22, 2), (27, 23, 3), (44, 23, 2), (70, 23, 2), (66, 23, 3), (12, 23, 2)):
        for i in range(n):
            cell = canvas_cell(pic, c + i, r)
            if cell[2] == 0 and (cell[0] == 0x20 or cell[0] == FULL and cell[1] == 0):
                pic.cell(c + i, r, (0xC4, "~", 0xF9)[(c + i) % 3], 2, 0)
    # The signature: black letters on a green bar with rounded ends.
    pic.cell(72, 23, RIGHT, 2, 0)
    for i, ch in enumerate("ozone"):
        pic.cell(73 + i, 23, ch, 0, 2)
    pic.cell(78, 23, LEFT, 2, 0)
    return pic.canvas()


def canvas_cell(pic, c, r):
    cell = pic.resolve(c, r)
    return (0x20, 0, 0) if cell is None else cell


def check(path, canvas):
    """Exactly ROWS rows, colour 2 used widely: as fg, as bg, and as 0x20 cells."""
    fg2 = bg2 = attr20 = 0
    for _, _, _, attr in check_ansi_entry(path, ROWS, canvas):
        fg2 += attr & 0x0F == 2
        bg2 += (attr >> 4) == 2
        attr20 += attr == 0x20
    print(f"colour 2: fg {fg2} cells, bg {bg2} cells, attribute 0x20 {attr20} cells")
    assert fg2 >= 80 and bg2 >= 80 and attr20 >= 80


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "the bog king", "ozone", "quillmoor", "19970521")
    check(OUT, canvas)
    print("wrote", os.path.normpath(OUT))
