"""What the competition entries' scripts share, on top of the canvas in ansiwriter.

An ASCII entry is a list of text rows: write_ascii_entry draws it, saves it and checks the file.

An ANSI entry drawn on half-block pixels (two a cell, top and bottom) uses the pixel helpers: a
pixel is a colour number, None (empty), or a shaded pixel (character, foreground, background,
solid colour). A cell whose two pixels are the same shaded pixel shows that shading character;
any other cell is a half block of the two pixels' solid colours.
"""

from ansiwriter import Canvas, WIDTH, load_cells, FULL, UPPER, LOWER, LIGHT, MEDIUM

DUE = "19970531"  # entries were handed in before the last day of May 1997


def draw_ascii(canvas, art):
    """Put the rows of an ASCII picture on a canvas, light grey on black; spaces stay empty."""
    for row, line in enumerate(art):
        assert len(line) <= WIDTH, f"row {row} is {len(line)} columns"
        for col, ch in enumerate(line):
            if ch != " ":
                canvas.put(col, row, ch, 7, 0)


def check_ascii_entry(path, art, rows, date):
    """ASCII entries hold light grey on black (0x07) and empty cells only, in plain characters.

    The picture fills exactly `rows` rows, and the SAUCE record gives that row count and the
    entry's date, which lies within the competition.
    """
    cells = load_cells(path, rows)
    used = set()
    for row in range(rows):
        for col in range(WIDTH):
            cell = cells.get(col, row)
            if cell is None:
                continue
            ch, attr = cell
            assert attr == 0x07, f"attribute {attr:#x} at {col},{row}"
            assert 0x21 <= ch <= 0x7E, f"character {ch:#x} at {col},{row}"
            used.add(row)
    assert len(art) == rows and max(used) == rows - 1, "the picture must reach its last row"
    data = open(path, "rb").read()
    assert data[-128:-121] == b"SAUCE00"
    assert int.from_bytes(data[-30:-28], "little") == rows, "SAUCE lines must be the row count"
    assert data[-46:-38].decode() == date and date < DUE


def write_ascii_entry(path, art, rows, title, author, date):
    """Draw an ASCII entry, save it as an .ans and check the file that came out."""
    canvas = Canvas(rows)
    draw_ascii(canvas, art)
    canvas.save(path, title, author, "quillmoor", date)
    check_ascii_entry(path, art, rows, date)


def shade(ch, fg, bg, solid=None):
    """A shaded pixel; its solid colour is what it shows as half of a half-block cell.

    A light or medium shade (or a blank) shows mostly its background, a dark one its foreground.
    """
    if solid is None:
        solid = bg if ch in (LIGHT, MEDIUM, 0x20) else fg
    return (ch, fg, bg, solid)


def solid(p):
    """The plain colour of a pixel: a shaded pixel's solid colour, or the colour number itself."""
    return p[3] if isinstance(p, tuple) else p


def noise(x, y, seed=0):
    """A fixed hash noise in 0..1, the same on every run."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def dim_bottom(top, bottom):
    """Two different bright pixels in one cell: keep the top one, the bottom one in its dim pair
    (only colours 0-7 can be a background)."""
    return UPPER, top, bottom - 8


def full_top(top, bottom):
    """Two different bright pixels in one cell: a full block of the top one."""
    return FULL, top, 0


def half_block(top, bottom, bright_pair=dim_bottom):
    """The (character, foreground, background) of a cell whose two pixel colours differ.

    The dim one of the two is the background; bright_pair(top, bottom) decides a cell where both
    are bright.
    """
    if bottom < 8:
        return UPPER, top, bottom
    if top < 8:
        return LOWER, bottom, top
    return bright_pair(top, bottom)


def compose(canvas, col, row, top, bottom, bright_pair=dim_bottom):
    """Draw one cell from its top and bottom pixel; two empty pixels leave the cell empty."""
    if top is None and bottom is None:
        return
    if isinstance(top, tuple) and top == bottom:
        canvas.put(col, row, *top[:3])
        return
    t = 0 if top is None else solid(top)
    b = 0 if bottom is None else solid(bottom)
    if t != b:
        canvas.put(col, row, *half_block(t, b, bright_pair))
    elif t == 0:
        canvas.put(col, row, 0x20, 7, 0)
    else:
        canvas.put(col, row, FULL, t, 0)


def compose_pixels(canvas, pix, bright_pair=dim_bottom):
    """Draw a whole pixel grid, pix[y][x] with y in 0..2*rows-1, onto the canvas (see compose)."""
    for row in range(canvas.rows):
        for col in range(WIDTH):
            compose(canvas, col, row, pix[2 * row][col], pix[2 * row + 1][col], bright_pair)


def grid_canvas(grid):
    """A canvas from a grid of cells, grid[row][col] = (character, foreground, background) or None.

    A blank on black is left an empty cell, which is how the file stores it anyway.
    """
    canvas = Canvas(len(grid))
    for row, line in enumerate(grid):
        for col, cell in enumerate(line):
            if cell is None:
                continue
            ch, fg, bg = cell
            if ch == 0x20 and bg == 0:
                continue
            canvas.put(col, row, ch, fg, bg)
    return canvas


def check_ansi_entry(path, rows, canvas=None):
    """The checks every ANSI entry's file must pass; returns its cells for the piece's own checks.

    The file holds exactly `rows` rows: the last one is drawn, nothing follows it, and the SAUCE
    record gives that row count. No cell has the blink bit, and none is black on black (that is
    stored as an empty cell, so it cannot be what was drawn). Given the canvas the file was saved
    from, every cell read back must be the one drawn. The cells come back as a list of
    (column, row, character, attribute), the written ones only.
    """
    data = open(path, "rb").read()
    assert data[-128:-121] == b"SAUCE00"
    assert int.from_bytes(data[-30:-28], "little") == rows, "SAUCE lines must be the row count"
    assert data.count(b"\r\n") <= rows - 1
    spill = load_cells(path, rows + 4)
    assert all(spill.get(c, r) is None for r in range(rows, rows + 4) for c in range(WIDTH))
    cells = load_cells(path, rows)
    assert any(cells.get(c, rows - 1) is not None for c in range(WIDTH)), "last row not drawn"
    written = []
    for r in range(rows):
        for c in range(WIDTH):
            cell = cells.get(c, r)
            if canvas is not None:
                assert cell == canvas.get(c, r), (c, r, cell, canvas.get(c, r))
            if cell is None:
                continue
            attr = cell[1]
            assert attr & 0x80 == 0, f"blink bit at {c},{r}"
            assert attr != 0, f"attribute 0 at {c},{r}"
            written.append((c, r, cell[0], attr))
    return written
