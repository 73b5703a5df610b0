"""Painting a picture cell by cell, the way an ANSI artist shades: a tone per cell from a ramp of
shading characters, and half blocks only where an edge crosses the cell.

A picture is a background (one cell per position, chosen by the script) and layers of shapes
sampled four times a cell: top left, top right, bottom left, bottom right. A sample is None
(nothing there) or a tone: (character, foreground, background, solid colour), where the solid
colour is what the tone shows as when an edge cuts the cell in half.

How a cell comes out:
- all four samples the same tone: that tone's character, a clean ramp step;
- the top pair and the bottom pair each alike (and different): an upper or lower half block of
  the two solid colours, which draws a curve or an edge at half-cell height;
- the left pair and the right pair each alike: a left or right half block, for steep edges;
- anything else: the tone most of the samples have.
An empty sample shows what lies under it (the background, or an earlier layer).
"""

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM

SPACE = 0x20


def tone(ch, fg, bg, solid=None):
    """A ramp step; its solid colour defaults to what the character mostly shows."""
    if solid is None:
        solid = bg if ch in (LIGHT, MEDIUM, SPACE) else fg
    return (ch, fg, bg, solid)


def flat(colour):
    """A solid colour as a tone: a full block, or a blank on a dim background."""
    if colour < 8:
        return (SPACE, 0, colour, colour) if colour else (SPACE, 7, 0, 0)
    return (FULL, colour, 0, colour)


def ramp(*steps):
    """A list of tones from (character, foreground, background) triples or colour numbers.

    The steps of one ramp carry its name: where a cell's samples fall on different steps of the
    same ramp, the cell takes one step (a ramp shades across cells, it is never cut in halves).
    """
    name = object()
    return [(flat(s) if isinstance(s, int) else tone(*s)) + (name,) for s in steps]


def pick(steps, level):
    """The ramp step for a light level in 0..1."""
    i = int(level * len(steps))
    return steps[max(0, min(len(steps) - 1, i))]


class Picture:
    """80 columns by `rows` cells; samples at (2 * column + i, 2 * row + j)."""

    def __init__(self, rows, bright_pair=None, split_plain=False):
        self.rows = rows
        # split_plain: where the two halves of a cell fall on two plain steps of one ramp, draw a
        # half block of them (a hard edge at half-cell height) instead of one step.
        self.split_plain = split_plain
        # A cell cut between two bright colours: by default the second keeps its dim pair;
        # bright_pair(a, b, first, second) may decide otherwise.
        self.bright_pair = bright_pair
        self.back = [[None] * WIDTH for _ in range(rows)]
        self.samples = [[None] * (2 * WIDTH) for _ in range(2 * rows)]
        self.overlay = {}

    def fill_back(self, fn):
        """fn(column, row) -> tone or None for every background cell."""
        for r in range(self.rows):
            for c in range(WIDTH):
                self.back[r][c] = fn(c, r)

    def paint(self, fn):
        """fn(x, y) -> tone or None, x in half columns (0..159), y in half rows; keeps what is
        under a None."""
        for y in range(2 * self.rows):
            row = self.samples[y]
            for x in range(2 * WIDTH):
                t = fn(x, y)
                if t is not None:
                    row[x] = t

    def set(self, x, y, t):
        if 0 <= x < 2 * WIDTH and 0 <= y < 2 * self.rows:
            self.samples[y][x] = t

    def cell(self, c, r, ch, fg, bg):
        """A cell drawn by hand over everything else (eyes, glints, letters)."""
        if 0 <= c < WIDTH and 0 <= r < self.rows:
            if isinstance(ch, str):
                ch = ch.encode("cp437")[0]
            self.overlay[(c, r)] = (ch, fg, bg)

    def resolve(self, c, r):
        if (c, r) in self.overlay:
            return self.overlay[(c, r)]
        back = self.back[r][c]
        s = [self.samples[2 * r][2 * c], self.samples[2 * r][2 * c + 1],
             self.samples[2 * r + 1][2 * c], self.samples[2 * r + 1][2 * c + 1]]
        if all(x is None for x in s):
            return None if back is None else back[:3]
        bsolid = 0 if back is None else back[3]
        s = [x if x is not None else back for x in s]
        tl, tr, bl, br = s
        if tl == tr == bl == br:
            return None if tl is None else tl[:3]

        def col(t):
            return bsolid if t is None else t[3]

        groups = {t[4] if t is not None and len(t) > 4 else id(t) for t in s}
        plain = all(t is not None and t[0] in (FULL, SPACE) for t in s)
        if len(groups) == 1 and None not in s and self.split_plain and plain and tl == tr and \
                bl == br:
            return self.halves(col(tl), col(bl), UPPER, LOWER)
        if len(groups) == 1 and None not in s:
            # One ramp: the step most samples have, the lower one on a tie.
            return max(s, key=lambda t: (sum(1 for u in s if u == t), -s.index(t)))[:3]
        if tl == tr and bl == br:
            return self.halves(col(tl), col(bl), UPPER, LOWER)
        if tl == bl and tr == br:
            return self.halves(col(tl), col(tr), LEFT, RIGHT)
        # Mixed: the most common tone wins, the first-met on a tie.
        best = max(s, key=lambda t: sum(1 for u in s if u == t))
        return None if best is None else best[:3]

    def halves(self, a, b, first, second):
        if a >= 8 and b >= 8 and a != b and self.bright_pair is not None:
            return self.bright_pair(a, b, first, second)
        return _halves(a, b, first, second)

    def canvas(self):
        canvas = Canvas(self.rows)
        for r in range(self.rows):
            for c in range(WIDTH):
                cell = self.resolve(c, r)
                if cell is None:
                    continue
                ch, fg, bg = cell
                if bg == 0 and (ch == SPACE or (ch == FULL and fg == 0)):
                    continue
                canvas.put(c, r, ch, fg, bg)
        return canvas


def _halves(a, b, first, second):
    """A cell split in two halves of colours a (top or left) and b (bottom or right)."""
    if a == b:
        return flat(a)[:3]
    if b < 8:
        return (first, a, b)
    if a < 8:
        return (second, b, a)
    # Two bright halves: the second keeps its dim pair.
    return (first, a, b - 8)
