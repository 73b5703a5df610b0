"""Pictures typed in by hand: a list of strings, one character a half-block pixel.

A map is read with a key: each character stands for a colour number (0-15), or for a cell of
shading, (character, foreground, background), that the artist set by hand. Two pixels of one cell
that carry the same shading cell make that cell; a shading cell whose partner pixel is a plain
colour (or nothing) shows as its solid colour, so an outline keeps its half-block edge. '.' and
' ' are nothing: the cell keeps what was there, or black.

Two pixel rows make a text row, so a map placed at an odd pixel row shifts by half a cell; the
helpers take the top in pixel rows for that reason.
"""

from ansiwriter import WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK

SPACE = 0x20
EMPTY = ".  "


def solid(tone):
    """The plain colour a shading cell shows as where an edge cuts its cell in half."""
    if isinstance(tone, int):
        return tone
    if len(tone) == 4:
        return tone[3]
    ch, fg, bg = tone
    if ch in (DARK, FULL):
        return fg
    if ch in (LIGHT, MEDIUM):
        return bg
    return bg if bg else fg


def read(lines, key, left=0, top=0):
    """The pixels of a map as {(x, y): colour or shading cell}; left in columns, top in pixel
    rows. A character outside the key is an error, so a typing slip shows at once."""
    pix = {}
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            if ch in EMPTY:
                continue
            if ch not in key:
                raise KeyError(f"{ch!r} at {x},{y} is not in the key")
            pix[(left + x, top + y)] = key[ch]
    return pix


def cell_of(top, bottom, conflicts=None, where=None):
    """The cell of two pixels (None for nothing); a (character, fg, bg) triple or None."""
    if top is not None and top == bottom and not isinstance(top, int):
        ch, fg, bg = top[:3]
        return (ch, fg, bg)
    t = 0 if top is None else solid(top)
    b = 0 if bottom is None else solid(bottom)
    if t == b:
        return (FULL, t, 0) if t else (SPACE, 7, 0)
    if b < 8:
        return (UPPER, t, b)
    if t < 8:
        return (LOWER, b, t)
    # two bright colours cannot share a cell: the lower one keeps its dim pair
    if conflicts is not None:
        conflicts.append(where)
    return (UPPER, t, b - 8)


def halves_of(cell):
    """The two pixels a cell already shows, (top, bottom), where it is a plain block, a half
    block or a blank (a left or right half block counts as its ink, the half that carries the
    shape); None for a cell of any other character."""
    if cell is None:
        return (None, None)
    ch, attr = cell
    fg, bg = attr & 15, attr >> 4
    if ch in (FULL, LEFT, RIGHT):
        return (fg, fg)
    if ch == UPPER:
        return (fg, bg)
    if ch == LOWER:
        return (bg, fg)
    if ch in (SPACE, 0):
        return (bg, bg)
    return None


def draw(canvas, pix, keep_black=False, conflicts=None, over=False):
    """Put a pixel dict onto the canvas, cell by cell. A cell whose pixels are all black or
    nothing is left alone unless keep_black (then it becomes a blank, which hides what is
    behind). With over, a pixel the map leaves out keeps what the cell showed there (where
    the cell is a block or a half block), so a shape can be laid over another half a cell."""
    cells = {}
    for (x, y), v in pix.items():
        if 0 <= x < WIDTH and 0 <= y < 2 * canvas.rows:
            cells.setdefault((x, y // 2), [None, None])[y % 2] = v
    for (x, r), (t, b) in sorted(cells.items()):
        if over and (t is None or b is None):
            old = halves_of(canvas.get(x, r))
            if old is not None:
                mine = t if t is not None else b
                kept = old[0] if t is None else old[1]
                if kept is not None and kept >= 8 and solid(mine) >= 8 and kept != solid(mine):
                    kept -= 8  # the shape in front keeps its colour, what is behind its dim pair
                t = kept if t is None else t
                b = kept if b is None else b
        cell = cell_of(t, b, conflicts, (x, r))
        if cell[0] == SPACE or (cell[0] == FULL and cell[1] == 0):
            if keep_black:
                canvas.put(x, r, SPACE, 7, 0)
            continue
        canvas.put(x, r, *cell)


def cells(canvas, lines, key, left=0, top=0):
    """A map at cell resolution: one character a whole cell (a glyph, a star, a shade set by
    hand); key gives (character, fg, bg) per map character."""
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            if ch in EMPTY:
                continue
            if ch not in key:
                raise KeyError(f"{ch!r} at {c},{r} is not in the key")
            canvas.put(left + c, top + r, *key[ch])
