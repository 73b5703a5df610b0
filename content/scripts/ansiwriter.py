"""A small canvas of 80-column text-mode cells, written out as an .ans art source.

Every art source of the pack is made with this module, so all of them share one byte form:
code page 437 characters, SGR colour codes, CUF for cells left unwritten, CR LF after a row that
ends before column 80 (a row that fills column 79 wraps by itself: a CR LF after it would start
an extra, empty row), 0x1A and a SAUCE record.

Colours are the 16 text-mode colour numbers: foreground 0-15, background 0-7 (no blink bit).
"""

import struct

WIDTH = 80

# Text-mode colour number -> ANSI SGR colour digit (30 + n for foreground, 40 + n for background).
_SGR_DIGIT = [0, 4, 2, 6, 1, 5, 3, 7]

FULL, UPPER, LOWER, LEFT, RIGHT = 0xDB, 0xDF, 0xDC, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2


class Canvas:
    def __init__(self, rows):
        self.rows = rows
        # None is an empty cell (character 0, attribute 0); otherwise (character, attribute).
        self.cells = [[None] * WIDTH for _ in range(rows)]

    def put(self, col, row, ch, fg=7, bg=0):
        """Write one cell. ch is a code page 437 code (int) or a one-character str."""
        if not (0 <= col < WIDTH and 0 <= row < self.rows):
            return
        if isinstance(ch, str):
            ch = ch.encode("cp437")[0]
        if not (0 <= fg <= 15 and 0 <= bg <= 7):
            raise ValueError(f"colour out of range at {col},{row}: fg {fg} bg {bg}")
        self.cells[row][col] = (ch, (bg << 4) | fg)

    def text(self, col, row, s, fg=7, bg=0):
        """Write a string; characters are Unicode that code page 437 can encode."""
        for i, b in enumerate(s.encode("cp437")):
            self.put(col + i, row, b, fg, bg)

    def clear(self, col, row):
        if 0 <= col < WIDTH and 0 <= row < self.rows:
            self.cells[row][col] = None

    def get(self, col, row):
        return self.cells[row][col]

    def blit(self, other, col, row, src_row=0, src_rows=None):
        """Copy another canvas (or a part of its rows) onto this one; its empty cells stay out."""
        src_rows = other.rows - src_row if src_rows is None else src_rows
        for r in range(src_rows):
            for c in range(WIDTH):
                cell = other.cells[src_row + r][c]
                if cell is not None and 0 <= col + c < WIDTH and 0 <= row + r < self.rows:
                    self.cells[row + r][col + c] = cell

    def pixels(self, pix):
        """Draw a half-block picture: pix[y][x] is a colour number or None, y in 0..2*rows-1.

        Each cell shows two pixels, top and bottom. Only colours 0-7 can be a background, so a
        cell whose two pixels are both bright is drawn with the nearer of the two as a full block.
        """
        for row in range(self.rows):
            for col in range(WIDTH):
                top = _at(pix, col, 2 * row)
                bottom = _at(pix, col, 2 * row + 1)
                if top is None and bottom is None:
                    continue
                if top is None:
                    top = 0
                if bottom is None:
                    bottom = 0
                if top == bottom:
                    if top == 0:
                        self.put(col, row, 0x20, 7, 0)
                    else:
                        self.put(col, row, FULL, top, 0)
                elif bottom < 8:
                    self.put(col, row, UPPER, top, bottom)
                elif top < 8:
                    self.put(col, row, LOWER, bottom, top)
                else:
                    self.put(col, row, FULL, top, 0)

    def to_ans(self, title, author, group="quillmoor", date="19970601"):
        out = bytearray(b"\x1b[0m")
        fg, bg = 7, 0
        for row in range(self.rows):
            cells = self.cells[row]
            last = max((c for c in range(WIDTH) if cells[c] is not None), default=-1)
            col = 0
            while col <= last:
                if cells[col] is None:
                    run = 0
                    while cells[col + run] is None:
                        run += 1
                    out += b"\x1b[%dC" % run
                    col += run
                    continue
                ch, attr = cells[col]
                want_fg, want_bg = attr & 0x0F, (attr >> 4) & 0x07
                if (want_fg, want_bg) != (fg, bg):
                    out += _sgr(fg, bg, want_fg, want_bg)
                    fg, bg = want_fg, want_bg
                if ch in (0x00, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1A, 0x1B):
                    raise ValueError(f"control code {ch:#x} at {col},{row} cannot stand in an .ans")
                out.append(ch)
                col += 1
            if last < WIDTH - 1 and row < self.rows - 1:
                out += b"\r\n"
        out += b"\x1b[0m"
        size = len(out)
        out.append(0x1A)
        out += sauce(title, author, group, date, size, self.rows)
        return bytes(out)

    def save(self, path, title, author, group="quillmoor", date="19970601"):
        with open(path, "wb") as f:
            f.write(self.to_ans(title, author, group, date))


def _at(pix, x, y):
    if 0 <= y < len(pix) and 0 <= x < len(pix[y]):
        return pix[y][x]
    return None


def _sgr(fg, bg, want_fg, want_bg):
    codes = []
    if (fg >= 8) and (want_fg < 8):
        codes.append(0)  # only a reset turns bold off in every renderer of the time
        fg, bg = 7, 0
    if want_fg >= 8 and fg < 8:
        codes.append(1)
    if want_fg % 8 != fg % 8 or (codes and codes[0] == 0 and want_fg % 8 != 7):
        codes.append(30 + _SGR_DIGIT[want_fg % 8])
    if want_bg != bg or (codes and codes[0] == 0 and want_bg != 0):
        codes.append(40 + _SGR_DIGIT[want_bg])
    return b"\x1b[" + b";".join(b"%d" % c for c in codes) + b"m"


def sauce(title, author, group, date, size, rows):
    def field(s, n):
        b = s.encode("cp437")
        if len(b) > n:
            raise ValueError(f"SAUCE field too long: {s!r}")
        return b.ljust(n, b" ")

    flags = 0x04 | 0x08  # 9-pixel letter spacing, legacy (CRT) aspect
    return (b"SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20) +
            field(date, 8) + struct.pack("<IBBHHHHBB", size, 1, 1, WIDTH, rows, 0, 0, 0, flags) +
            field("IBM VGA", 22))


def load_cells(path, rows):
    """Read back an .ans written by this module (for cutting excerpts out of an entry)."""
    data = open(path, "rb").read()
    data = data[: data.index(0x1A)] if 0x1A in data else data
    canvas = Canvas(rows)
    col = row = 0
    fg, bg, bold = 7, 0, False
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x1B and data[i + 1 : i + 2] == b"[":
            j = i + 2
            while not (0x40 <= data[j] <= 0x7E):
                j += 1
            params = [int(p) if p else 0 for p in data[i + 2 : j].split(b";")]
            final = chr(data[j])
            if final == "m":
                for p in params:
                    if p == 0:
                        fg, bg, bold = 7, 0, False
                    elif p == 1:
                        bold = True
                    elif 30 <= p <= 37:
                        fg = _SGR_DIGIT.index(p - 30)
                    elif 40 <= p <= 47:
                        bg = _SGR_DIGIT.index(p - 40)
            elif final == "C":
                col += params[0] or 1
            i = j + 1
            continue
        if b == 0x0D:
            col = 0
        elif b == 0x0A:
            row += 1
        else:
            canvas.put(col, row, b, fg + (8 if bold else 0), bg)
            col += 1
            if col == WIDTH:
                col, row = 0, row + 1
        i += 1
    return canvas
