"""driftwood: "low tide at the end of the day", a coast at dusk for the quillmoor 1997 ansi round.

driftwood's hand is the banded sunset: the sky is laid down as horizontal bands of one ramp,
night blue through heather to the red and gold of the horizon, and every band meets the next in a
row of checkered cells (each cell one step or the other), so the sky grades without a hard line
and without noise. The bands bow upwards round the sun. Over that: streaks of cloud lit from
below, a sun half in the sea with its path of glints, a basalt headland of columns lit on their
sunward faces, turf on its top (the only colour 2 of the piece), and a beach that rises from wet,
sky-coloured sand to dry ridged sand, with one bleached log lying across it.

Drawn cell by cell (cellpaint): x counts half columns (0..159), y half rows (0..47).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import FULL, LIGHT, MEDIUM, DARK  # noqa: E402
from cellpaint import Picture, ramp, pick, tone, flat, SPACE  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-2-driftwood.ans")

HORIZON = 11          # first cell row of the sea
SHORE = 17            # first cell row of the beach (the waterline bends round it)
SUN_C, SUN_R = 27.0, 5.2  # the sun's centre column and radius in columns; it sits on the horizon
HEAD_C = 48           # where the headland starts


# ---------------------------------------------------------------------------------------------
# The sky: one ramp, a step per band; bands a cell row tall at the top, bowed up round the sun.
# ---------------------------------------------------------------------------------------------
SKY = ramp(
    (MEDIUM, 1, 0),
    (DARK, 1, 0, 1),
    1,                   # plain blue: the gulls fly here
    (LIGHT, 5, 1),
    (MEDIUM, 5, 1),
    (DARK, 5, 1, 5),
    5,                   # plain heather
    (LIGHT, 12, 5),
    (MEDIUM, 12, 5),
    (MEDIUM, 12, 4),
    (DARK, 12, 4, 12),
    (MEDIUM, 14, 4),
    (DARK, 14, 4, 14),
)
BOW = 2.0


def sky_level(c, r):
    """The ramp step (fractional) of a sky cell: a step a row, up to BOW more round the sun."""
    du = (c + 0.5 - SUN_C) / 26.0
    bow = BOW * math.exp(-du * du * 2.0) * max(0.0, (r - 3) / (HORIZON - 4))
    return r * (len(SKY) - 1 - BOW) / (HORIZON - 1) + bow


def sky(c, r):
    level = sky_level(c, r)
    step = int(level)
    # The last part of a band is a checkerboard of it and the next step.
    if level - step > 0.62 and (c + r) % 2 == 0:
        step += 1
    return SKY[max(0, min(len(SKY) - 1, step))]


# Streaks of cloud, thin and lit from below by the sun: (first column, last column, row, colour).
CLOUDS = [(31, 56, 6, 13), (38, 49, 5, 13), (3, 17, 7, 13), (47, 64, 3, 13), (54, 61, 2, 9),
          (8, 14, 6, 13)]


def clouds(pic):
    for c0, c1, r, lit in CLOUDS:
        for x in range(2 * c0 + 1, 2 * c1 + 1):
            pic.set(x, 2 * r + 1, flat(lit))


SUN_PX = 62.0  # the sun's radius in screen pixels


def sun(pic):
    for y in range(2 * (HORIZON - 4), 2 * HORIZON):
        for x in range(int(2 * SUN_C - 20), int(2 * SUN_C + 20)):
            du = ((x + 0.5) / 2 - SUN_C) * 9
            dv = (HORIZON - (y + 0.5) / 2) * 21.6
            d = math.hypot(du, dv) / SUN_PX
            if d <= 1.0:
                pic.set(x, y, flat(15 if d < 0.55 else 14 if d < 0.85 else 12))


# ---------------------------------------------------------------------------------------------
# The sea: darker towards the shore, ripples in regular staggered dashes, the sun's path.
# ---------------------------------------------------------------------------------------------
SEA = ramp((LIGHT, 13, 1), (LIGHT, 9, 1), 1, (DARK, 1, 0, 1), (MEDIUM, 1, 0, 1), (MEDIUM, 1, 0, 1))


def sea(c, r):
    k = r - HORIZON
    return SEA[min(len(SEA) - 1, k)]


def ripples(pic):
    """Short light dashes, longer and further apart towards the viewer, staggered row by row."""
    for r in range(HORIZON, SHORE):
        k = r - HORIZON
        c0 = (k * 7) % 9 - 9
        n = 0
        while c0 < 80:
            length = 2 + k + (n * 5 + k) % 4
            gap = 6 + 2 * k + (n * 3 + k * 2) % 5
            n += 1
            span = range(max(0, c0), min(80, c0 + length))
            c0 += length + gap
            for c in span:
                if c >= HEAD_C - 2:
                    continue
                y = 2 * r + (k % 2)
                fg = 13 if k == 0 else 9
                pic.set(2 * c, y, flat(fg))
                pic.set(2 * c + 1, y, flat(fg))
    # The path of the sun: dashes of gold and light red, wider as they come near.
    for r in range(HORIZON, SHORE):
        k = r - HORIZON
        half = 3.0 + 1.6 * k
        y = 2 * r + (k % 2)
        for x in range(int(2 * (SUN_C - half)), int(2 * (SUN_C + half))):
            dc = abs((x + 0.5) / 2 - SUN_C) / half
            if (int((x / 2 + k * 3) / (2 + k * 0.6)) % 3) == 2 and dc > 0.25:
                continue  # the gaps between glints
            pic.set(x, y, flat(15 if dc < 0.2 and k < 3 else 14 if dc < 0.55 else 12))


# ---------------------------------------------------------------------------------------------
# The headland: basalt columns, each lit on its face towards the sun (the left), dark on the
# right, with the joints across it; turf on top, surf and fallen blocks at the foot.
# ---------------------------------------------------------------------------------------------
# Each prism has three faces: lit towards the sun (warm grey), its front, and its shadow side.
LIT = [tone(DARK, 7, 4, 7), tone(MEDIUM, 7, 4, 4), tone(DARK, 8, 4, 8)]
FRONT = [tone(DARK, 8, 4, 8), tone(MEDIUM, 8, 4, 8), tone(MEDIUM, 8, 0)]
SHADE = [tone(MEDIUM, 8, 0), tone(LIGHT, 8, 0, 0), tone(LIGHT, 8, 0, 0)]
# Prisms: (first column, width, top row) from the left; the headland rises to the right.
BASALT = [(48, 3, 13), (51, 4, 12), (55, 3, 10), (58, 4, 9), (62, 3, 8), (65, 4, 7), (69, 3, 6),
          (72, 4, 5), (76, 4, 4)]


def turf_top(x):
    """The headland's skyline, in sample rows: low at the cliff's edge, up to the right."""
    t = (159 - x) / (159 - 2 * HEAD_C + 2)
    return 4.0 + 20.0 * t ** 1.7 + 0.8 * math.sin(x / 5.0)


def headland(pic):
    for c0, w, top in BASALT:
        for c in range(c0, c0 + w):
            i = c - c0
            faces = LIT if i == 0 else SHADE if i == w - 1 else FRONT
            for r in range(top, SHORE):
                t = faces[min(2, (r - top) * 3 // (SHORE - top))]
                # Joints: a dark line across the prism every few rows, staggered.
                joint = (r - top + c0) % 4 == 3 and 0 < i
                for j in (0, 1):
                    pic.set(2 * c + j, 2 * r, t)
                    pic.set(2 * c + j, 2 * r + 1, flat(0) if joint else t)
            if i == w - 1:
                for y in range(2 * top + 1, 2 * SHORE):
                    pic.set(2 * c + 1, y, flat(0))  # the crack between two prisms
    # The turf: one smooth fold over the tops of the prisms, its upper edge lit where it turns
    # to the sun, with tufts hanging over the cliff's edge.
    for x in range(2 * HEAD_C, 160):
        top = turf_top(x)
        for y in range(max(0, int(top)), int(top) + 3):
            lit = y == int(top) and x < 150 and (x // 3) % 3 != 2
            pic.set(x, y, flat(10) if lit and (x // 2) % 5 < 2 else flat(2))
        for y in range(int(top) + 3, 2 * SHORE):
            if pic.samples[y][x] is None:
                pic.set(x, y, SHADE[0])
    for x in range(2 * HEAD_C, 2 * HEAD_C + 3):
        for y in range(int(turf_top(x)) + 3, int(turf_top(x)) + 5 + (x % 3)):
            pic.set(x, y, flat(2))


    # Fallen blocks at the foot, lit on the left, and the surf round them.
    for c0, c1, r in [(44, 48, 16), (52, 56, 16), (60, 63, 16), (70, 74, 16)]:
        for c in range(c0, c1):
            f = (c - c0 + 0.5) / (c1 - c0)
            t = LIT[0] if f < 0.3 else FRONT[1] if f < 0.75 else SHADE[1]
            for j in (0, 1):
                pic.set(2 * c + j, 2 * r + 1, t)
                if 0.2 < f < 0.85:
                    pic.set(2 * c + j, 2 * r, t)
    for c in range(40, 80):
        if (c * 7) % 5 < 3:
            y = 2 * SHORE - 1 + (c % 2)
            pic.set(2 * c, y, flat(15 if c % 3 else 7))
            pic.set(2 * c + 1, y, flat(15 if c % 4 else 7))


# ---------------------------------------------------------------------------------------------
# The beach: the waterline in a long curve, wet sand holding the sky's colours, then dry sand
# with wind ridges; one log lying across it with its shadow.
# ---------------------------------------------------------------------------------------------
WET = ramp((MEDIUM, 5, 6), (LIGHT, 13, 6), (LIGHT, 12, 6))
SAND = ramp((MEDIUM, 0, 6), (LIGHT, 0, 6), 6, (LIGHT, 12, 6), (LIGHT, 14, 6))


def waterline(x):
    return 2 * SHORE + 1.2 * math.sin(x / 22.0 + 0.5) - 0.5 * (x > 90) * (x - 90) / 20.0


def beach(x, y):
    wl = waterline(x)
    if y < wl:
        return None
    if y < wl + 1:
        return flat(15) if (x // 2) % 5 else flat(7)  # the foam of the last wave
    c = x / 2.0
    if y < wl + 4:
        # Wet sand: a mirror of the sky, warm under the sun, heather further off.
        dc = abs(c - SUN_C)
        return WET[2] if dc < 4 else WET[1] if dc < 14 else WET[0]
    # Dry sand: catching the last light near the water, darker towards the viewer, crossed by
    # the wind's ripple marks, short wavy dashes a shade darker.
    t = (y - wl - 4) / (48 - wl - 4 + 0.01)
    level = 0.85 - 0.6 * t
    wave = y + 1.4 * math.sin(x / 7.0 + y * 0.9)
    if int(wave) % 3 == 0 and (x // 9 + int(wave) // 3) % 4 != 0:
        level -= 0.22
    return pick(SAND, level)


# The log: from (x0, y0) to (x1, y1) in samples, radius in half rows.
LOG = (10.0, 40.0, 84.0, 45.5, 1.8)
WOOD = [flat(8), flat(8), flat(7), flat(7), flat(15)]  # plain steps: half blocks round the trunk


def log(x, y):
    x0, y0, x1, y1, r = LOG
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = x + 0.5 - x0, y + 0.5 - y0
    along = (px * ux + py * uy) / length
    across = (-px * uy + py * ux) / r   # -1 top, +1 bottom
    if not (0.0 <= along <= 1.0):
        return None
    taper = 1.0 - 0.25 * max(0.0, along - 0.8) / 0.2
    if abs(across) <= taper:
        if along < 0.03:
            return flat(6)  # the broken end, darker heartwood
        # A cylinder lit from the upper left: white along the top, grey, dark underneath.
        level = 0.99 - (across + 1) / 2 * 0.9
        if abs(across - 0.15 - 0.2 * math.sin(along * 30)) < 0.2 and 0.1 < along < 0.9:
            level -= 0.35  # the split along the grain
        return pick(WOOD, level)
    if 1.0 < across < 2.6 and along > 0.05:
        return tone(MEDIUM, 0, 6, 0) if across < 1.8 else tone(LIGHT, 0, 6)  # its shadow
    return None


# Gulls over the sea, in the bands of plain colour, so each sits on its own ground.
GULLS = [(40, 2, "\xaa\xa9"), (45, 2, "v"), (35, 2, "v"), (52, 1, "v"), (14, 2, "\xaa\xa9")]


def sun_pair(a, b, first, second):
    """Two bright halves (the sun's white heart against its gold): the whole cell the brighter."""
    return (FULL, 15 if 15 in (a, b) else max(a, b), 0)


def build():
    pic = Picture(ROWS, sun_pair)

    def back(c, r):
        if r < HORIZON:
            return sky(c, r)
        return sea(c, r)

    pic.fill_back(back)
    clouds(pic)
    sun(pic)
    ripples(pic)
    headland(pic)
    pic.paint(beach)
    pic.paint(log)
    for k, (c, r, s) in enumerate(GULLS):
        # The nearest row where the gull and a cell either side of it are plain sky.
        def plain(row):
            cells = [pic.resolve(c + i, row) for i in range(-1, len(s) + 1)]
            return all(x is not None and x[0] == SPACE and x[2] in (1, 5) for x in cells)
        rows = [q for q in range(HORIZON) if plain(q)]
        if not rows:
            raise SystemExit(f"no plain sky for the gull at column {c}")
        row = min(rows, key=lambda q: abs(q - r))
        GULLS[k] = (c, row, s)
        for i, ch in enumerate(s.encode("latin-1")):
            pic.cell(c + i, row, ch, 0, pic.resolve(c + i, row)[2])
    pic.cell(1, 23, SPACE, 7, 6)
    for i, ch in enumerate("driftwood"):
        pic.cell(2 + i, 23, ch, 0, 6)
    pic.cell(11, 23, 0xFA, 14, 6)
    for i, ch in enumerate("qm97"):
        pic.cell(12 + i, 23, ch, 0, 6)
    return pic.canvas()


def check(path, canvas):
    """Exactly ROWS rows, the last one full, colour 2 present but only in the headland's grass;
    every gull on a plain cell of the sky (a shaded sky cell under a letter would show as a box)."""
    written = check_ansi_entry(path, ROWS, canvas)
    assert sum(r == ROWS - 1 for _, r, _, _ in written) == 80, "the last row must be full"
    green = 0
    for c, r, _, attr in written:
        if attr & 0x0F == 2 or (attr >> 4) & 7 == 2:
            assert c >= HEAD_C and r < SHORE, f"colour 2 outside the headland at {c},{r}"
            green += 1
    assert green > 20, green
    for c, r, s in GULLS:
        bird = canvas.get(c, r)
        if bird is None or bird[0] == SPACE:
            continue  # no plain sky was found for it, so it was left out
        for n in range(c - 1, c + len(s) + 1):
            cell = canvas.get(n, r)
            assert cell is not None and cell[0] in (SPACE, 0xAA, 0xA9, ord("v")), (n, r)
            assert cell[1] >> 4 == bird[1] >> 4, (n, r)


if __name__ == "__main__":
    canvas = build()
    canvas.save(OUT, "low tide at the end of the day", "driftwood", "quillmoor", "19970526")
    check(OUT, canvas)
    print("wrote", os.path.normpath(OUT))
