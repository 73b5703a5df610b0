"""Drawing the pack's pictures the way they were drawn in an ANSI editor: half-block pixels for
shapes and edges, shading characters only where one colour of a ramp turns into the next.

A picture is a grid of half-block pixels (80 across, two a text row) and, over it, cells set by
hand (a shading character, a glint, a letter). Shapes are outlines given as a few points by hand
and smoothed into a curve, so no edge steps at one fixed slope; a shape is lit as a rounded form
(its height rises with the distance from its outline), so the shading bends round it.

Screen proportions: a pixel is 9 dots wide and 10.8 high on the 4:3 screen, so the helpers take
distances in pixel widths across and 1.2 pixel widths down.
"""

import math

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK

ASPECT = 1.2
SPACE = 0x20
SHADES = (LIGHT, MEDIUM, DARK)


def _hash(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def grain(x, y, seed=0):
    """A fixed random number in 0..1 for a pixel or cell, the same on every run."""
    return _hash(int(x), int(y), seed)


def smooth_noise(x, y, scale, seed=0):
    """Value noise in 0..1 that changes over about `scale` pixels: for wobbling an edge or a band
    so it never runs ruler-straight."""
    fx, fy = x / scale, y / scale
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a = _hash(ix, iy, seed)
    b = _hash(ix + 1, iy, seed)
    c = _hash(ix, iy + 1, seed)
    d = _hash(ix + 1, iy + 1, seed)
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty


def wobble(x, y, scale, seed=0, octaves=2):
    """Smooth noise in -1..1, two octaves."""
    total, amp, norm = 0.0, 1.0, 0.0
    for k in range(octaves):
        total += amp * (smooth_noise(x, y, scale, seed + 17 * k) * 2 - 1)
        norm += amp
        amp *= 0.5
        scale /= 2.0
    return total / norm


def spline(points, closed=True, steps=12):
    """A Catmull-Rom curve through hand-placed points: a list of (x, y)."""
    pts = list(points)
    n = len(pts)
    out = []
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    if not closed:
        out.append(pts[-1])
    return out


def inside_polygon(poly, x, y):
    """Even-odd test of a point against a closed polygon."""
    hit = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


class Shape:
    """A filled outline on the pixel grid: which pixels it covers, and for each its distance
    from the outline (in pixel widths, screen-proportional), for lighting it as a rounded form."""

    def __init__(self, outline, height=None):
        self.outline = outline
        xs = [p[0] for p in outline]
        ys = [p[1] for p in outline]
        self.box = (math.floor(min(xs)), math.floor(min(ys)), math.ceil(max(xs)), math.ceil(max(ys)))
        x0, y0, x1, y1 = self.box
        self.pixels = set()
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if inside_polygon(outline, x + 0.5, y + 0.5):
                    self.pixels.add((x, y))
        self.dist = self._distances()
        self.height = height

    def _distances(self):
        # distance from each covered pixel centre to the outline, screen-proportional
        segs = list(zip(self.outline, self.outline[1:] + self.outline[:1]))
        out = {}
        for (x, y) in self.pixels:
            px, py = x + 0.5, (y + 0.5) * ASPECT
            best = 1e9
            for (ax, ay), (bx, by) in segs:
                ay, by = ay * ASPECT, by * ASPECT
                dx, dy = bx - ax, by - ay
                L = dx * dx + dy * dy
                t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L))
                qx, qy = ax + t * dx - px, ay + t * dy - py
                d = qx * qx + qy * qy
                if d < best:
                    best = d
            out[(x, y)] = math.sqrt(best)
        return out

    def __contains__(self, p):
        return p in self.pixels

    def depth(self, x, y):
        return self.dist.get((x, y), 0.0)

    def light(self, x, y, direction=(-0.6, -0.7), radius=6.0, ambient=0.25, contrast=1.0):
        """How lit a pixel of the form is, 0..1: the form is a dome whose sides rise over
        `radius` pixels from the outline; light from `direction` (across, down; screen)."""
        def h(px, py):
            d = self.dist.get((px, py))
            if d is None:
                return 0.0
            t = min(1.0, d / radius)
            return math.sqrt(max(0.0, 1 - (1 - t) ** 2)) * radius
        gx = (h(x + 1, y) - h(x - 1, y)) / 2.0
        gy = (h(x, y + 1) - h(x, y - 1)) / (2.0 * ASPECT)
        nx, ny, nz = -gx, -gy, 1.0
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        lx, ly = direction
        lz = 0.55
        ln = math.sqrt(lx * lx + ly * ly + lz * lz)
        diffuse = max(0.0, (nx * lx + ny * ly + nz * lz) / (n * ln))
        return max(0.0, min(1.0, ambient + contrast * (diffuse - 0.35)))


def ramp_cell(ramp, t, soft=0.6, shades=SHADES):
    """A ramp of colours (dark to light, each neighbouring pair with one colour 0-7) at level t
    in 0..1. Returns a colour number (a plain step) or a (character, fg, bg) shading cell.

    `soft` is how much of the way from one step to the next is spent in shading characters: an
    artist shades the turn from one colour to the next and leaves the rest of a step plain.
    `shades` are the characters of the turn, lightest first, as a share of the brighter colour.
    """
    n = len(ramp) - 1
    if n <= 0:
        return ramp[0]
    t = max(0.0, min(0.9999, t)) * n
    i = int(t)
    f = t - i
    a, b = ramp[i], ramp[i + 1]
    lo = (1 - soft) / 2
    if f < lo:
        return a
    if f >= 1 - lo:
        return b
    n = len(shades)
    k = max(0, min(n - 1, int((f - lo) / soft * n)))
    if a < 8:
        return (shades[k], b, a)
    if b < 8:
        # b shows through a: the share of a falls as k rises
        inverse = {LIGHT: DARK, MEDIUM: MEDIUM, DARK: LIGHT}
        return (inverse[shades[k]], a, b)
    return a if k < n / 2 else b


class Art:
    """Half-block pixels with hand-set cells over them."""

    def __init__(self, rows):
        self.rows = rows
        self.h = 2 * rows
        self.px = [[None] * WIDTH for _ in range(self.h)]
        self.over = {}

    # --- pixels
    def set(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < self.h:
            self.px[y][x] = colour

    def get(self, x, y):
        if 0 <= x < WIDTH and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def fill(self, fn):
        for y in range(self.h):
            for x in range(WIDTH):
                v = fn(x, y)
                if v is not None:
                    self.px[y][x] = v

    def plot(self, pixels, colour):
        for (x, y) in pixels:
            self.set(x, y, colour)

    # --- cells
    def cell(self, c, r, ch, fg, bg=0):
        if 0 <= c < WIDTH and 0 <= r < self.rows:
            if isinstance(ch, str):
                ch = ch.encode("cp437")[0]
            self.over[(c, r)] = (ch, fg, bg)

    def uncell(self, c, r):
        self.over.pop((c, r), None)

    def text(self, c, r, s, fg, bg=0):
        for i, ch in enumerate(s):
            if ch != " " or bg:
                self.cell(c + i, r, ch, fg, bg)

    def under(self, c, r):
        """The background colour a glyph put in a cell would keep: the cell's dark pixel."""
        if (c, r) in self.over:
            return self.over[(c, r)][2]
        t, b = self.get(c, 2 * r), self.get(c, 2 * r + 1)
        t = t or 0
        b = b or 0
        if t < 8 and (t == b or b >= 8):
            return t
        if b < 8:
            return b
        return t - 8

    # --- shading a shape
    def shade(self, shape, level, ramp, soft=0.6, cells_only=False):
        """Paint a shape along a ramp: level(x, y) in 0..1 per pixel. A cell both of whose pixels
        lie in the shape takes one ramp cell at its mean level (a shading character where the
        ramp turns); a cell the outline cuts gets the plain colours of its pixels."""
        done = set()
        for (x, y) in shape.pixels:
            c, r = x, y // 2
            if (c, r) in done:
                continue
            done.add((c, r))
            top, bot = (x, 2 * r), (x, 2 * r + 1)
            tin, bin_ = top in shape.pixels, bot in shape.pixels
            if tin and bin_:
                t = (level(*top) + level(*bot)) / 2
                v = ramp_cell(ramp, t, soft)
                if isinstance(v, tuple):
                    self.cell(c, r, *v)
                    self.set(*top, _solid(v))
                    self.set(*bot, _solid(v))
                else:
                    self.uncell(c, r)
                    # a plain step may still split in halves where the levels of the two
                    # pixels fall on different steps
                    vt = _plain(ramp_cell(ramp, level(*top), soft))
                    vb = _plain(ramp_cell(ramp, level(*bot), soft))
                    self.set(*top, vt if vt is not None else v)
                    self.set(*bot, vb if vb is not None else v)
            else:
                self.uncell(c, r)
                p = top if tin else bot
                self.set(*p, _plain(ramp_cell(ramp, level(*p), 0.0)))

    # --- out
    def canvas(self, bright_pair=None):
        canvas = Canvas(self.rows)
        for r in range(self.rows):
            for c in range(WIDTH):
                if (c, r) in self.over:
                    ch, fg, bg = self.over[(c, r)]
                    if bg == 0 and (ch == SPACE or ch == 0 or (ch == FULL and fg == 0)):
                        continue
                    canvas.put(c, r, ch, fg, bg)
                    continue
                t, b = self.px[2 * r][c], self.px[2 * r + 1][c]
                if t is None and b is None:
                    continue
                t = t or 0
                b = b or 0
                cell = halves(t, b, bright_pair)
                if cell is None:
                    continue
                canvas.put(c, r, *cell)
        return canvas


def _solid(v):
    """What a shading cell shows as a plain colour: its background for a light or medium shade,
    its foreground for a dark one."""
    ch, fg, bg = v
    return fg if ch in (DARK, FULL) else bg


def _plain(v):
    return v if isinstance(v, int) else _solid(v)


def halves(t, b, bright_pair=None):
    """The cell of two pixels, top t and bottom b; None for black on black."""
    if t == b:
        if t == 0:
            return None
        return (FULL, t, 0)
    if b < 8:
        return (UPPER, t, b) if t != 0 or b != 0 else None
    if t < 8:
        return (LOWER, b, t)
    if bright_pair is not None:
        return bright_pair(t, b)
    return (UPPER, t, b - 8)


def line_pixels(points, width=1.0):
    """The pixels within width/2 of a polyline (screen-proportional)."""
    out = set()
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        x0, x1 = int(min(ax, bx) - width - 1), int(max(ax, bx) + width + 1)
        y0, y1 = int(min(ay, by) - width - 1), int(max(ay, by) + width + 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px, py = x + 0.5, (y + 0.5) * ASPECT
                Ax, Ay, Bx, By = ax, ay * ASPECT, bx, by * ASPECT
                dx, dy = Bx - Ax, By - Ay
                L = dx * dx + dy * dy
                t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - Ax) * dx + (py - Ay) * dy) / L))
                qx, qy = Ax + t * dx - px, Ay + t * dy - py
                if qx * qx + qy * qy <= (width / 2) ** 2:
                    out.add((x, y))
    return out


def ellipse_outline(cx, cy, rx, ry, n=24, jitter=0.0, seed=0):
    """An ellipse as outline points (ry in pixel rows), optionally hand-wobbled."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1.0 + jitter * (grain(i, 0, seed) * 2 - 1)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts
