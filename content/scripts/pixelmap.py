"""Hand-plotted pixel maps turned into text-mode cells.

A picture is typed as rows of letters, one letter a half-block "pixel" and each letter a colour
of the piece's own legend; two pixel rows make one text row. Maps can be laid over one another
(a sky, then a hill, then a figure), a space in a map leaving what is under it. Shading
characters and lettering are not pixels: they are typed on a second layer of whole cells, where
the artist wants them, and win over the pixels of their cell.

Turning two pixels into a cell: the same colour both halves is a full block (or a blank on a
dark background, when the piece asks for that); two colours are a half block with the dim one
as background. A cell whose two pixels are both bright cannot be shown as drawn (only colours
0-7 can be a background); such cells are listed in `clashes` so the map can be fixed by hand.
"""

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER


class Sheet:
    def __init__(self, rows):
        self.rows = rows
        self.height = 2 * rows
        self.pix = [[None] * WIDTH for _ in range(self.height)]
        self.cells = {}
        self.clashes = []

    def paint(self, lines, legend, x=0, y=0):
        """Lay a map with its top left pixel at x, y. Legend: letter -> colour number, or None
        to leave the pixel empty; a space is see-through."""
        for j, line in enumerate(lines):
            for i, ch in enumerate(line):
                if ch == " ":
                    continue
                if ch not in legend:
                    raise ValueError(f"letter {ch!r} not in the legend at map {i},{j}")
                px, py = x + i, y + j
                if 0 <= px < WIDTH and 0 <= py < self.height:
                    self.pix[py][px] = legend[ch]

    def get(self, x, y):
        if 0 <= x < WIDTH and 0 <= y < self.height:
            return self.pix[y][x]
        return None

    def set(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < self.height:
            self.pix[y][x] = colour

    def shade(self, lines, legend, col=0, row=0):
        """Lay a layer of whole cells: legend letter -> (character, foreground, background).
        A space keeps the pixels of that cell."""
        for j, line in enumerate(lines):
            for i, ch in enumerate(line):
                if ch == " ":
                    continue
                if ch not in legend:
                    raise ValueError(f"letter {ch!r} not in the cell legend at {i},{j}")
                self.cell(col + i, row + j, *legend[ch])

    def cell(self, col, row, ch, fg, bg=0):
        if 0 <= col < WIDTH and 0 <= row < self.rows:
            self.cells[(col, row)] = (ch, fg, bg)

    def text(self, col, row, s, fg, bg=0):
        for i, b in enumerate(s.encode("cp437")):
            self.cell(col + i, row, b, fg, bg)

    def canvas(self, blank_ground=(), clash=None):
        """The cells of the picture. Colours in blank_ground (0-7) are drawn as a blank on that
        background where a whole cell is that colour. clash(col, row, top, bottom) decides a cell
        of two bright pixels; by default the top one keeps its colour over the bottom's dim pair.
        """
        canvas = Canvas(self.rows)
        self.clashes = []
        for row in range(self.rows):
            for col in range(WIDTH):
                if (col, row) in self.cells:
                    ch, fg, bg = self.cells[(col, row)]
                    if not (ch == 0x20 and bg == 0):
                        canvas.put(col, row, ch, fg, bg)
                    continue
                top, bottom = self.pix[2 * row][col], self.pix[2 * row + 1][col]
                if top is None and bottom is None:
                    continue
                top = 0 if top is None else top
                bottom = 0 if bottom is None else bottom
                if top == bottom:
                    if top == 0:
                        continue
                    if top in blank_ground:
                        canvas.put(col, row, 0x20, 7, top)
                    else:
                        canvas.put(col, row, FULL, top, 0)
                elif bottom < 8:
                    canvas.put(col, row, UPPER, top, bottom)
                elif top < 8:
                    canvas.put(col, row, LOWER, bottom, top)
                else:
                    self.clashes.append((col, row, top, bottom))
                    if clash is not None:
                        canvas.put(col, row, *clash(col, row, top, bottom))
                    else:
                        canvas.put(col, row, UPPER, top, bottom - 8)
        return canvas


def check_map(lines, width, height=None, name="map"):
    """Every row of a map as wide as the picture part it draws (catches a slipped letter)."""
    for j, line in enumerate(lines):
        assert len(line) == width, f"{name} row {j} is {len(line)} wide, not {width}"
    if height is not None:
        assert len(lines) == height, f"{name} has {len(lines)} rows, not {height}"
