"""Writes the format fixtures: one or more files of every kind the reader takes, with fonts and
palettes in which a wrong bit shows, what reading each must give, and the files it must refuse.

usage: python3 make_formats.py OUT_DIR

OUT_DIR/manifest.txt has a line per fixture, fields separated by tabs: the file's name, then
key=value pairs. What a good file must read as:
  kind        ANSI, BIN, text, PCBoard, XBin, ArtWorx, iCE Draw or TundraDraw
  columns     the width; rows: the height
  ice, dots   attribute bit 7 as bright background (0/1); dots a cell (8/9)
  cells       a file of the cells, character then attribute, row by row
  palette     48 hex digit pairs (6-bit r, g, b of colours 0-15) or "none"
  font        HEIGHTxGLYPHS:FILE (the glyph bits, glyph by glyph) or "none"
  note        a note the reading gives (the key may repeat); "notes=none": it gives none
  open        options to open it with: "wide", "columns=N" (comma-separated)
  oracle      the ansilove options to render it with ("-t xb"), "twin=FILE" to compare with the
              rendering of another file instead, or absent: no oracle for this one
  bg_bits     4 or 3: the bits of background colour in ansilove's picture of it
  pixels      the ansilove options whose picture of it quillmoor-art png must equal pixel for
              pixel ("-t xb"), or "twin=FILE": quillmoor-art png's picture of FILE
  sauce_*     fields of its SAUCE record: comments (|-separated), letter_spacing, aspect, font
What a file that is refused must say:
  error       the end of the message, after the file's name ("123: XBin font cut short ...")
  reason      file, not_picture or content
"""
import os
import random
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "formats"
MANIFEST = []


# ---------------------------------------------------------------------------------------------
# Fonts and palettes that make a wrong bit visible.


def glyph(c, height):
    """Glyph c's scan lines: the first has its left dot set and the next clear (so a picture of
    it shows which colour is the foreground), then the glyph number's bits, then a pattern of
    its own in every further line."""
    rows = []
    for r in range(height):
        if r == 0:
            rows.append(0x80 | (c & 0x3F))
        elif r == 1:
            rows.append(((c >> 6) & 7) << 5 | ((c * 5 + 3) & 0x1F))
        else:
            rows.append((c * 37 + r * 11 + (c >> 8) * 101) & 0xFF)
    return bytes(rows)


def font(height, glyphs=256):
    return b"".join(glyph(c, height) for c in range(glyphs))


def palette(seed):
    """16 colours that differ from each other and from the BIOS's in every component."""
    out = b""
    for i in range(16):
        out += bytes([(i * 4 + seed) % 64, (i * 17 + 5 + seed) % 64, (63 - i * 3 - seed) % 64])
    return out


# The BIOS's colours as 8-bit values (6-bit v widened as (v << 2) | (v >> 4)).
BIOS = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
        (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
        (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def widen(v):
    return (v << 2) | (v >> 4)


def to_dac(v):
    return (v * 63 + 127) // 255


# ---------------------------------------------------------------------------------------------
# SAUCE.


def sauce(data_type=1, file_type=1, width=0, lines=0, flags=0, size=0, comments=(),
          font_name=b"", title=b"fixture"):
    rec = b"SAUCE00" + title.ljust(35) + b"maker".ljust(20) + b"quillmoor".ljust(20)
    rec += b"19970621" + struct.pack("<IBBHHHHBB", size, data_type, file_type, width, lines, 0,
                                     0, len(comments), flags)
    rec += font_name.ljust(22, b"\0")
    block = b"COMNT" + b"".join(c.ljust(64) for c in comments) if comments else b""
    return b"\x1a" + block + rec


# ---------------------------------------------------------------------------------------------
# Writing fixtures.


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def cells_bytes(grid):
    return b"".join(bytes([c, a]) for row in grid for c, a in row)


def good(name, data, kind, grid, ice, dots, pal=None, fnt=None, notes=(), opened=None,
         oracle=None, bg_bits=4, sauce_fields=None, pixels=None):
    write(name, data)
    stem = name.replace(".", "_")
    write(stem + ".cells", cells_bytes(grid))
    fields = [name, "kind=" + kind, "columns=%d" % len(grid[0]), "rows=%d" % len(grid),
              "ice=%d" % ice, "dots=%d" % dots, "cells=" + stem + ".cells",
              "palette=" + (pal.hex() if pal else "none")]
    if fnt:
        height, glyphs, bits = fnt
        write(stem + ".font", bits)
        fields.append("font=%dx%d:%s" % (height, glyphs, stem + ".font"))
    else:
        fields.append("font=none")
    fields += ["note=" + n for n in notes] or ["notes=none"]
    if opened:
        fields.append("open=" + opened)
    if sauce_fields:
        fields += ["sauce_%s=%s" % kv for kv in sauce_fields.items()]
    if oracle:
        fields += ["oracle=" + oracle, "bg_bits=%d" % bg_bits]
    if pixels:
        fields.append("pixels=" + pixels)
    MANIFEST.append("\t".join(fields))


def bad(name, data, error, reason="content", opened=None):
    write(name, data)
    fields = [name, "error=" + error, "reason=" + reason]
    if opened:
        fields.append("open=" + opened)
    MANIFEST.append("\t".join(fields))


# Characters that ansilove's console font and the VGA's (Debian's default8x16) draw alike, dot for
# dot: pictures in the console font are compared with ansilove's pixel for pixel only in these.
SHARED_GLYPHS = list(range(0xB0, 0xE0)) + [ord(c) for c in
                                          "ABCDEFGHIJKLNOPQRSUabcdeghijklnopqrstuyz123456789 "]


def grid_of(columns, rows, cell):
    return [[cell(r, c) for c in range(columns)] for r in range(rows)]


def varied(r, c, glyphs=256, no_bit7=False):
    """A cell whose glyph, foreground and background all change with the place."""
    ch = (r * 31 + c * 7 + 3) % glyphs
    fg = (r + c) % 16
    bg = (r * 3 + c * 5 + 1) % 16
    if bg == fg:
        bg = (bg + 1) % 16
    if no_bit7:
        bg &= 7
        if bg == fg:
            bg = (bg + 1) % 8
    return ch & 0xFF, bg << 4 | fg, (ch >> 8)


# ---------------------------------------------------------------------------------------------
# XBin.


def xbin_header(width, height, font_height, flags):
    return b"XBIN\x1a" + struct.pack("<HHBB", width, height, font_height, flags)


def xbin_compress(cells, width):
    """XBin compression by rows as the format describes it, all four run types, and runs that
    go on into the next row (as renderers read them) wherever a run would be cut by the row."""
    out = b""
    i = 0
    n = len(cells)
    while i < n:
        # The longest run of one kind starting here, at most 64.
        def run(same):
            k = 1
            while i + k < n and k < 64 and same(cells[i], cells[i + k]):
                k += 1
            return k
        both = run(lambda a, b: a == b)
        char = run(lambda a, b: a[0] == b[0])
        attr = run(lambda a, b: a[1] == b[1])
        if both >= 3:
            out += bytes([0xC0 | (both - 1)]) + bytes(cells[i])
            i += both
        elif char >= 3:
            out += bytes([0x40 | (char - 1), cells[i][0]]) + bytes(a for _, a in cells[i:i + char])
            i += char
        elif attr >= 3:
            out += bytes([0x80 | (attr - 1), cells[i][1]]) + bytes(c for c, _ in cells[i:i + attr])
            i += attr
        else:
            k = 1
            while i + k < n and k < 64:
                k += 1
            k = min(k, 5)
            out += bytes([k - 1]) + b"".join(bytes(c) for c in cells[i:i + k])
            i += k
    return out


def xbin_fixtures():
    # Raw cells, palette and an 8x16 font; bit 7 blinks (no non-blink flag).
    pal = palette(1)
    fnt = font(16)
    grid = grid_of(40, 12, lambda r, c: varied(r, c)[:2])
    good("raw-palette-font.xb", xbin_header(40, 12, 16, 0x03) + pal + fnt + cells_bytes(grid),
         "XBin", grid, 0, 8, pal, (16, 256, fnt), opened="wide", oracle="-t xb")
    # The same in iCE colours, wider and taller than the screen: ansilove draws bit 7 as a bright
    # background whatever an XBin asks, the VGA only with the non-blink flag, so this one is the
    # pixel for pixel comparison of a plain XBin.
    pal = palette(5)
    grid = grid_of(90, 30, lambda r, c: varied(r, c)[:2])
    good("plain-ice.xb", xbin_header(90, 30, 16, 0x0B) + pal + fnt + cells_bytes(grid), "XBin",
         grid, 1, 8, pal, (16, 256, fnt), opened="wide", oracle="-t xb", pixels="-t xb")

    # Compressed, wider than the screen, 512 glyphs of 8 lines, non-blink: runs of every type.
    pal = palette(7)
    fnt = font(8, 512)
    def cell(r, c):
        if r % 3 == 0:
            return (0xB1, 0x1E) if c < 70 else ((c * 3) & 0xFF, 0x2D)  # both repeat
        if r % 3 == 1:
            return (0xDB, (c % 15) + 0x10 * ((c // 15) % 16))  # the character repeats
        return ((c * 11 + r) & 0xFF, 0xC9 if c % 2 else 0xC1)  # the attribute repeats
    grid = grid_of(100, 9, cell)
    flat = [cell for row in grid for cell in row]
    data = xbin_header(100, 9, 8, 0x1F) + pal + fnt + xbin_compress(flat, 100)
    good("compressed-512.xb", data, "XBin", grid, 1, 8, pal, (8, 512, fnt), opened="wide",
         oracle="-t xb", pixels="-t xb")

    # Font heights at the limits: 1 line (64 glyphs tell apart) and 32 lines.
    fnt = font(1)
    grid = grid_of(16, 4, lambda r, c: ((r * 16 + c) % 64, 0x70 | (c % 7)))
    good("font-1-line.xb", xbin_header(16, 4, 1, 0x02) + fnt + cells_bytes(grid), "XBin", grid,
         0, 8, None, (1, 256, fnt), opened="wide", pixels="-t xb")
    fnt = font(32, 512)
    grid = grid_of(24, 3, lambda r, c: varied(r, c, 512)[:2])
    good("font-32-lines.xb", xbin_header(24, 3, 32, 0x1B) + pal + fnt + cells_bytes(grid),
         "XBin", grid, 1, 8, pal, (32, 512, fnt), opened="wide", oracle="-t xb", pixels="-t xb")

    # No palette, no font: the BIOS's; compressed; as wide as a picture may be.
    grid = grid_of(255, 2, lambda r, c: ((c + r) & 0xFF, (c % 16) | ((r + 1) << 4)))
    flat = [cell for row in grid for cell in row]
    good("widest.xb", xbin_header(255, 2, 16, 0x04) + xbin_compress(flat, 255), "XBin", grid, 0,
         8, opened="wide")

    # A narrow XBin read for the 80-column screen: its cells at the left of 80 columns.
    grid = grid_of(20, 2, lambda r, c: (0x41 + c, 0x07))
    wide_grid = [row + [(0, 0)] * 60 for row in grid]
    good("narrow-for-screen.xb", xbin_header(20, 2, 16, 0) + cells_bytes(grid), "XBin",
         wide_grid, 0, 8)

    # Limits.
    h = xbin_header
    bad("too-wide.xb", h(256, 1, 16, 0) + b"\0" * 512,
        "5: XBin width 256: wider than the 255 columns a picture may have", opened="wide")
    bad("too-wide-for-screen.xb", h(81, 1, 16, 0) + b"\0" * 162,
        "5: XBin width 81: wider than the 80 columns of the screen")
    bad("no-image.xb", h(80, 0, 16, 0x01) + palette(0),
        "7: XBin of 80 x 0 cells: no image (a font or palette alone is not a picture)")
    bad("too-tall.xb", h(1, 4097, 16, 0) + b"\0" * 8194,
        "7: XBin height of 4097 rows: beyond the 4096 rows a picture may have")
    bad("font-33-lines.xb", h(1, 1, 33, 0x02) + font(33) + b"A\x07",
        "9: XBin font 33 lines high (a VGA draws 1 to 32)")
    bad("font-0-lines.xb", h(1, 1, 0, 0x02) + b"A\x07",
        "9: XBin font 0 lines high (a VGA draws 1 to 32)")
    bad("512-without-font.xb", h(1, 1, 16, 0x10) + b"A\x07",
        "10: XBin of 512 characters without a font of its own")
    bad("palette-value.xb", h(1, 1, 16, 0x01) + b"\0" * 20 + b"\x40" + b"\0" * 27 + b"A\x07",
        "31: XBin palette value 64 above 63 (the DAC holds 6 bits)")
    bad("font-cut.xb", h(1, 1, 8, 0x02) + font(8)[:1000],
        "1011: XBin font cut short: 1,000 of 2,048 bytes")
    bad("image-cut.xb", h(4, 2, 16, 0) + b"A\x07" * 7,
        "25: XBin image cut short: 14 of 16 bytes")
    bad("run-past-end.xb", h(4, 2, 16, 0x04) + bytes([0xC0 | 8]) + b"A\x07",
        "11: XBin compressed run of 9 cells passes the end of the picture (cell 0 of 8)")
    bad("compressed-cut.xb", h(4, 2, 16, 0x04) + bytes([0xC0 | 3]) + b"A\x07" + bytes([0x02]),
        "15: XBin compressed data ends at cell 4 of 8")
    bad("header-cut.xb", b"XBIN\x1a\x50\x00\x19", "8: XBin header cut short: 8 of 11 bytes")


# ---------------------------------------------------------------------------------------------
# ArtWorx.

ADF_ENTRY = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]


def adf_fixtures():
    pal64 = b"".join(bytes([(i * 5 + 3) % 64, (i * 11 + 7) % 64, (63 - i) % 64]) for i in range(64))
    pal16 = b"".join(pal64[3 * e:3 * e + 3] for e in ADF_ENTRY)
    fnt = font(16)
    grid = grid_of(80, 6, lambda r, c: varied(r, c)[:2])
    body = b"\x01" + pal64 + fnt + cells_bytes(grid)
    # With SAUCE (and the 0x1A in front of it), and without; a half cell at the end is dropped.
    good("sauced.adf", body + sauce(0, 0, size=len(body)), "ArtWorx", grid, 1, 8, pal16,
         (16, 256, fnt), oracle="-t adf", pixels="-t adf")
    good("plain.adf", body + b"\x07", "ArtWorx", grid, 1, 8, pal16, (16, 256, fnt))
    short = grid_of(80, 2, lambda r, c: (0x30 + c % 10, 0x1F))
    short[1] = short[1][:35] + [(0, 0)] * 45
    good("short-row.adf", b"\x01" + pal64 + fnt + cells_bytes(short)[:160 + 70], "ArtWorx", short,
         1, 8, pal16, (16, 256, fnt))
    bad("cut.adf", b"\x01" + pal64 + fnt[:100],
        "293: ArtWorx file cut short: 293 bytes where the palette and font take 4,289")
    bad("palette-value.adf", b"\x01" + b"\0" * 10 + b"\xff" + pal64[11:] + fnt + b"A\x07",
        "11: ArtWorx palette value 255 above 63 (the DAC holds 6 bits)")
    bad("no-cells.adf", b"\x01" + pal64 + fnt, "4289: ArtWorx file without cells (no rows)")


# ---------------------------------------------------------------------------------------------
# iCE Draw.


def idf_pack(cells):
    """iCE Draw's runs: a cell of character 1 starts one (count, then the cell); a cell of
    character 1 itself can only be stored as a run."""
    out = b""
    i = 0
    while i < len(cells):
        k = 1
        while i + k < len(cells) and cells[i + k] == cells[i] and k < 255:
            k += 1
        if k >= 4 or cells[i][0] == 1:
            out += bytes([1, 0, k, 0]) + bytes(cells[i])
            i += k
        else:
            out += bytes(cells[i])
            i += 1
    return out


def idf_fixtures():
    pal = palette(3)
    fnt = font(16)

    def cell(r, c):
        if r % 4 == 1 and 10 <= c < 50:
            return (0xDB, 0x4E)
        if r == 2 and c < 5:
            return (1, 0x1F)  # ☺, only storable as a run
        return varied(r, c)[:2]

    grid = grid_of(80, 8, cell)
    flat = [x for row in grid for x in row]
    body = b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, 7) + idf_pack(flat) + fnt + pal
    good("runs.idf", body + sauce(0, 0, size=len(body)), "iCE Draw", grid, 1, 8, pal,
         (16, 256, fnt), oracle="-t idf", pixels="-t idf")
    # A run's count is one byte; the byte after it is not read. 40 columns, rows from the cells.
    grid = grid_of(40, 3, lambda r, c: (0x41 + r, 0x2F) if c < 7 else varied(r, c)[:2])
    flat = [x for row in grid for x in row]
    packed = b""
    for r in range(3):
        packed += bytes([1, 0, 7, 0x55]) + bytes(grid[r][0]) + b"".join(bytes(x) for x in grid[r][7:])
    good("narrow.idf", b"\x041.4" + struct.pack("<HHHH", 0, 0, 39, 0) + packed + fnt + pal,
         "iCE Draw", grid, 1, 8, pal, (16, 256, fnt), opened="wide")
    bad("cut.idf", b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, 0) + fnt,
        "4108: iCE Draw file cut short: 4,108 bytes where the header, font and palette take 4,156")
    bad("run-cut.idf", b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, 0) + b"A\x07\x01\x00" + fnt + pal,
        "14: iCE Draw run cut short by the font at offset 16")
    bad("palette-value.idf", b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, 0) + b"A\x07" + fnt +
        b"\x3f" * 47 + b"\x40", "4157: iCE Draw palette value 64 above 63 (the DAC holds 6 bits)")
    bad("too-wide.idf", b"\x041.4" + struct.pack("<HHHH", 0, 0, 299, 0) + b"A\x07" + fnt + pal,
        "8: iCE Draw width 300: wider than the 255 columns a picture may have", opened="wide")


# ---------------------------------------------------------------------------------------------
# TundraDraw.


TND_CODES = (1, 2, 4, 6)


def tnd_colour(rgb):
    return struct.pack(">I", rgb[0] << 16 | rgb[1] << 8 | rgb[2])


def tnd_stream(rows, columns):
    """The stream for a grid of (character, foreground rgb, background rgb) cells, with a
    colour code wherever a colour changes and a cursor move to skip each gap."""
    out = b"\x18TUNDRA24"
    fg = bg = (0, 0, 0)
    at = (0, 0)
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            if cell is None:
                continue
            if at != (r, c):
                out += b"\x01" + struct.pack(">II", r, c)
            ch, f, b = cell
            assert ch not in TND_CODES, "a code's byte is never drawn"
            if f != fg and b != bg:
                out += b"\x06" + bytes([ch]) + tnd_colour(f) + tnd_colour(b)
            elif f != fg:
                out += b"\x02" + bytes([ch]) + tnd_colour(f)
            elif b != bg:
                out += b"\x04" + bytes([ch]) + tnd_colour(b)
            else:
                out += bytes([ch])
            fg, bg = f, b
            at = (r, c + 1) if c + 1 < columns else (r + 1, 0)
    return out


def tnd_expect(rows, columns, number):
    grid = []
    for row in rows:
        line = []
        for cell in row:
            if cell is None:
                line.append((0, number[(0, 0, 0)] << 4 | number[(0, 0, 0)]))
            else:
                ch, f, b = cell
                line.append((ch, number[b] << 4 | number[f]))
        grid.append(line)
    return grid


def tnd_fixtures():
    # At most 16 colours of its own: each exactly (in the 6-bit DAC), numbered as first used.
    # Row 0 starts at the left so that renderers and this reading agree on the rows.
    colours = [((i * 53 + 17) % 256, (i * 97 + 40) % 256, (255 - i * 29) % 256) for i in range(14)]
    colours = [(0, 0, 0)] + colours + [(255, 255, 255)]

    def cell(r, c):
        if r == 3 and 20 <= c < 30:
            return None  # a gap the cursor moves over
        ch = (r * 13 + c * 3 + 0x21) % 256
        return (ch if ch not in TND_CODES + (0,) else 0x41 + ch, colours[(r + c) % 16],
                colours[(r * 2 + c + 5) % 16])
    rows = [[cell(r, c) for c in range(80)] for r in range(6)]
    # Order of first use: background, then foreground, cell by cell.
    order = []
    for row in rows:
        for x in row:
            for rgb in ((0, 0, 0), (0, 0, 0)) if x is None else (x[2], x[1]):
                if rgb not in order:
                    order.append(rgb)
    number = {rgb: i for i, rgb in enumerate(order)}
    pal = b"".join(bytes(to_dac(v) for v in rgb) for rgb in order)
    good("own-colours.tnd", tnd_stream(rows, 80), "TundraDraw", tnd_expect(rows, 80, number), 1, 8,
         pal, oracle="-t tnd -c 80")

    # The BIOS's colours only: the BIOS palette, each colour its own number.
    rows = [[(0x41 + (c % 26), BIOS[(c + r) % 16], BIOS[(c * 3 + r) % 16]) for c in range(80)]
            for r in range(3)]
    number = {rgb: i for i, rgb in enumerate(BIOS)}
    good("bios-colours.tnd", tnd_stream(rows, 80), "TundraDraw", tnd_expect(rows, 80, number), 1,
         8, oracle="-t tnd -c 80")

    # 16 colours of its own that the DAC's 6 bits hold exactly, in characters both console fonts
    # draw alike: ansilove's picture and the VGA's agree pixel for pixel.
    exact = [(widen(i * 4 % 64), widen((i * 23 + 9) % 64), widen((60 - i * 3) % 64))
             for i in range(16)]
    assert all(to_dac(widen(v)) == v for v in range(64))
    rows = [[(SHARED_GLYPHS[(r * 7 + c * 3) % len(SHARED_GLYPHS)], exact[(r + c) % 16],
              exact[(r * 5 + c * 2 + 3) % 16]) for c in range(80)] for r in range(5)]
    order = []
    for row in rows:
        for _, f, b in row:
            for rgb in (b, f):
                if rgb not in order:
                    order.append(rgb)
    number = {rgb: i for i, rgb in enumerate(order)}
    pal = b"".join(bytes(to_dac(v) for v in rgb) for rgb in order)
    good("exact-colours.tnd", tnd_stream(rows, 80), "TundraDraw", tnd_expect(rows, 80, number), 1,
         8, pal, oracle="-t tnd -c 80", pixels="-t tnd -c 80")

    # 24 colours: the 16 most used kept, the other 8 (each close to one of them) drawn as it.
    base = [((i * 61) % 200 + 20, (i * 37) % 200 + 30, (i * 89) % 200 + 25) for i in range(16)]
    extra = [(b[0] + 3, b[1] - 2, b[2] + 1) for b in base[:8]]

    def cell3(r, c):
        i = (r * 80 + c) % 40
        fg = extra[i % 8] if i < 8 else base[i % 16]
        return (0xDB if c % 2 else 0x41 + c % 20, fg, base[(r + c) % 16])
    rows = [[cell3(r, c) for c in range(80)] for r in range(4)]
    uses = {}
    first = {}
    n = 0
    for row in rows:
        for ch, f, b in row:
            for rgb in (b, f):
                uses[rgb] = uses.get(rgb, 0) + 1
                if rgb not in first:
                    first[rgb] = n
                    n += 1
    top = sorted(uses, key=lambda rgb: (-uses[rgb], first[rgb]))[:16]
    top.sort(key=lambda rgb: first[rgb])
    number = {rgb: i for i, rgb in enumerate(top)}
    for rgb in uses:
        if rgb not in number:
            d = [sum((a - b) ** 2 for a, b in zip(rgb, t)) for t in top]
            number[rgb] = d.index(min(d))
    assert len(uses) == 24
    pal = b"".join(bytes(to_dac(v) for v in rgb) for rgb in top)
    good("many-colours.tnd", tnd_stream(rows, 80), "TundraDraw", tnd_expect(rows, 80, number), 1,
         8, pal, notes=("TundraDraw colours: 24 in the file, 8 drawn as the nearest of the 16 most "
                        "used",), oracle="-t tnd -c 80")

    # Wider than the screen by SAUCE.
    rows = [[(0x30 + c % 10, BIOS[7], BIOS[1]) for c in range(132)] for r in range(2)]
    number = {rgb: i for i, rgb in enumerate(BIOS)}
    data = tnd_stream(rows, 132)
    good("wide.tnd", data + sauce(1, 8, width=132, size=len(data)), "TundraDraw",
         tnd_expect(rows, 132, number), 1, 8, opened="wide")
    bad("position-too-far.tnd", b"\x18TUNDRA24A\x01" + struct.pack(">II", 0, 80) + b"B",
        "10: TundraDraw cursor moved to column 81, beyond the 80 columns")
    bad("colour-cut.tnd", b"\x18TUNDRA24AB\x02C\x00\x10",
        "11: TundraDraw colour cut short by the end of the file")


# ---------------------------------------------------------------------------------------------
# PCBoard, and its ANSI twin.

ANSI_FG = [30, 34, 32, 36, 31, 35, 33, 37]


def ansi_colour(attr):
    fg, bg = attr & 15, attr >> 4 & 7
    seq = "0;"
    if fg & 8:
        seq += "1;"
    if attr & 0x80:
        seq += "5;"
    return ("\x1b[" + seq + "%d;%dm" % (ANSI_FG[fg & 7], ANSI_FG[bg] + 10)).encode()


def pcb_fixtures():
    # What PCBoard files hold: colour codes, @CLS@ after a header that it clears, @POS:nn@,
    # codes that only pace the sending, a macro for the caller's data (left as text), ANSI.
    pcb = b"@X07Old header@CLS@"
    pcb += b"@X1FTitle@POS:20@@X4Eright@PAUSE@ of it\r\n"
    pcb += b"@X0ASysop: @USER@@MORE@ ok\r\n"
    pcb += b"\x1b[1;33mansi too@X9Cblinking@x2bhex\r\n"
    pcb += b"@X70@DELAY:10@last@WAIT@ row@BEEP@\r\n"
    # The same cells written as ANSI.
    ans = ansi_colour(0x1F) + b"Title" + b" " * 14 + ansi_colour(0x4E) + b"right of it\r\n"
    ans += ansi_colour(0x0A) + b"Sysop: @USER@ ok\r\n"
    ans += b"\x1b[0;1;33mansi too" + ansi_colour(0x9C) + b"blinking" + ansi_colour(0x2B) + b"hex\r\n"
    ans += ansi_colour(0x70) + b"last row\r\n"
    rows = [[(ord(ch), a) for ch, a in line] for line in [
        [(ch, 0x1F) for ch in "Title"] + [(" ", 0x1F)] * 14 + [(ch, 0x4E) for ch in "right of it"],
        [(ch, 0x0A) for ch in "Sysop: @USER@ ok"],
        [(ch, 0x0E) for ch in "ansi too"] + [(ch, 0x9C) for ch in "blinking"] +
        [(ch, 0x2B) for ch in "hex"],
        [(ch, 0x70) for ch in "last row"]]]
    grid = [row + [(0, 0)] * (80 - len(row)) for row in rows]
    good("board.pcb", pcb, "PCBoard", grid, 0, 9, oracle="twin=board-twin.ans",
         pixels="twin=board-twin.ans")
    good("board-twin.ans", ans, "ANSI", grid, 0, 9, oracle="-t ans -c 80", bg_bits=3)
    # Colour codes and line ends only: what ansilove reads the same way.
    plain = b"@X1Fwhite on blue@X2Eyellow\r\n@XC0black on red, blinking\r\n"
    grid = [[(ord(ch), 0x1F) for ch in "white on blue"] + [(ord(ch), 0x2E) for ch in "yellow"],
            [(ord(ch), 0xC0) for ch in "black on red, blinking"]]
    grid = [row + [(0, 0)] * (80 - len(row)) for row in grid]
    good("colours.pcb", plain, "PCBoard", grid, 0, 9, oracle="-t pcb")
    # Known by its start whatever its name, and by SAUCE.
    good("board-menu.mnu", b"@X0BMenu\r\n", "PCBoard",
         [[(ord(ch), 0x0B) for ch in "Menu"] + [(0, 0)] * 76], 0, 9)
    good("sauced-board.txt", b"x@X0Cy" + sauce(1, 4), "PCBoard",
         [[(ord("x"), 0x07), (ord("y"), 0x0C)] + [(0, 0)] * 78], 0, 9)


# ---------------------------------------------------------------------------------------------
# .bin of any width.


def bin_fixtures():
    grid = grid_of(160, 3, lambda r, c: varied(r, c)[:2])
    good("no-sauce.bin", cells_bytes(grid), "BIN", grid, 0, 9, opened="wide",
         notes=("no width in the file: read at 160 columns, as renderers read it",),
         oracle="-t bin -c 160", bg_bits=3)
    # Twice the screen's width in characters both console fonts draw alike, bit 7 clear (ansilove
    # draws blinking cells' backgrounds otherwise than the VGA), 9 dots as the VGA draws them.
    grid = grid_of(160, 30, lambda r, c: (SHARED_GLYPHS[(r * 11 + c * 5) % len(SHARED_GLYPHS)],
                                          varied(r, c, no_bit7=True)[1]))
    good("wide-blocks.bin", cells_bytes(grid), "BIN", grid, 0, 9, opened="wide",
         notes=("no width in the file: read at 160 columns, as renderers read it",),
         oracle="-t bin -c 160", bg_bits=3, pixels="-t bin -c 160 -b 9")
    grid = grid_of(80, 6, lambda r, c: varied(r, c)[:2])
    good("no-sauce-screen.bin", cells_bytes(grid), "BIN", grid, 0, 9)
    grid = grid_of(40, 4, lambda r, c: varied(r, c)[:2])
    good("binarytext-40.bin", cells_bytes(grid) + sauce(5, 20, flags=0x03), "BIN", grid, 1, 8,
         opened="wide", oracle="-t bin -c 40 -i")
    grid = grid_of(200, 2, lambda r, c: varied(r, c)[:2])
    good("binarytext-200.bin", cells_bytes(grid) + sauce(5, 100), "BIN", grid, 0, 9,
         opened="wide", oracle="-t bin -c 200", bg_bits=3)
    grid = grid_of(100, 2, lambda r, c: varied(r, c)[:2])
    good("columns-option.bin", cells_bytes(grid), "BIN", grid, 0, 9, opened="wide,columns=100")
    bad("binarytext-wide-for-screen.bin", b"x" * 320 + sauce(5, 80),
        "1: SAUCE width 160: wider than the 80 columns of the screen")
    bad("binarytext-too-wide.bin", b"x" * 1024 + sauce(5, 128),
        "1: SAUCE width 256: wider than the 255 columns a picture may have", opened="wide")


# ---------------------------------------------------------------------------------------------
# Wide ANSI, UTF-8, SAUCE as real files carry it, and what is no picture.

UTF8_ROWS = [
    "╔══════╗ ░▒▓█ ▀▄▌▐",
    "║ Café ║ naïve Ærø ½ ¿",
    "╚══════╝ αßΓπ ∞ ≡ ± €",
    "↑↓ ☺☻♥ ⌂ ✓ ▲▼ ·",
]

# Code page 437's codes below 0x20 and 0x7F, as the VGA font draws them (Python's codec takes
# them for controls).
CP437_LOW = {
    "☺": 1, "☻": 2, "♥": 3, "♦": 4, "♣": 5, "♠": 6, "•": 7, "◘": 8, "○": 9, "◙": 10, "♂": 11,
    "♀": 12, "♪": 13, "♫": 14, "☼": 15, "►": 16, "◄": 17, "↕": 18, "‼": 19, "¶": 20, "§": 21,
    "▬": 22, "↨": 23, "↑": 24, "↓": 25, "→": 26, "←": 27, "∟": 28, "↔": 29, "▲": 30, "▼": 31,
    "⌂": 127}


def cp437_code(ch):
    """The code page 437 code that draws the character, or None."""
    if ch in CP437_LOW:
        return CP437_LOW[ch]
    try:
        b = ch.encode("cp437")
    except UnicodeEncodeError:
        return None
    return b[0] if b[0] >= 0x20 and b[0] != 0x7F else None


def wide_and_utf8_fixtures():
    # SAUCE width 132: read at 132 columns. (Lines of 130: a line that fills its row wraps, and
    # its line end then ends the next row, as on any width.)
    line = lambda r: b"".join(bytes([0x41 + (r + c) % 26]) for c in range(130))
    art = b"\x1b[0;36m" + b"\r\n".join(line(r) for r in range(3)) + b"\r\n"
    grid = [[(0x41 + (r + c) % 26, 0x03) for c in range(130)] + [(0, 0)] * 2 for r in range(3)]
    good("wide-132.ans", art + sauce(1, 1, width=132, lines=3, size=len(art)), "ANSI", grid, 0, 9,
         opened="wide", oracle="-t ans -c 132", bg_bits=3)
    # Without SAUCE: read at 80, with the note; with the columns option: at 132.
    plain = b"\r\n".join(line(r) for r in range(3)) + b"\r\n"
    grid80 = []
    for r in range(3):
        row = [(0x41 + (r + c) % 26, 0x07) for c in range(130)]
        grid80 += [row[:80], row[80:] + [(0, 0)] * 30]
    good("wide-no-sauce.ans", plain, "ANSI", grid80, 0, 9,
         notes=("lines reach column 130: --columns 130?",))
    good("wide-columns.ans", plain, "ANSI",
         [[(0x41 + (r + c) % 26, 0x07) for c in range(130)] + [(0, 0)] * 2 for r in range(3)],
         0, 9, opened="wide,columns=132")
    bad("wide-for-screen.ans", art + sauce(1, 1, width=132),
        "4: SAUCE width 132: wider than the 80 columns of the screen")

    # UTF-8 art and its code page 437 twin: the same cells, but for what code page 437 lacks.
    text = "\r\n".join(UTF8_ROWS) + "\r\n"
    codes = [[cp437_code(ch) for ch in r] for r in UTF8_ROWS]
    lacking = sum(c is None for r in codes for c in r)
    codes = [[ord("?") if c is None else c for c in r] for r in codes]
    twin = b"\r\n".join(bytes(r) for r in codes) + b"\r\n"
    grid = [[(b, 0x07) for b in r] + [(0, 0)] * (80 - len(r)) for r in codes]
    good("utf8.ans", text.encode("utf-8"), "ANSI", grid, 0, 9,
         notes=("UTF-8, mapped to code page 437: %d characters it lacks shown as ?" % lacking,),
         oracle="twin=utf8-twin.asc")
    good("utf8-twin.asc", twin, "text", grid, 0, 9, oracle="-t ans -c 80", bg_bits=3)
    # → and ← are codes 0x1A and 0x1B, which a code page 437 file cannot hold as characters.
    good("utf8-arrows.ans", "→←!".encode("utf-8"), "ANSI",
         [[(0x1A, 0x07), (0x1B, 0x07), (0x21, 0x07)] + [(0, 0)] * 77], 0, 9,
         notes=("UTF-8, mapped to code page 437",))
    good("utf8-bom.txt", b"\xef\xbb\xbfplain\r\n", "text",
         [[(ord(ch), 0x07) for ch in "plain"] + [(0, 0)] * 75], 0, 9,
         notes=("UTF-8, mapped to code page 437",))
    # Code page 437 whose bytes happen to be well-formed UTF-8 ("╔╗" is U+027B), and others.
    for name, raw in [("box-pairs.ans", b"\xc9\xbb\r\n\xc8\xbc\r\n\xda\xbf\xc4\xb3"),
                      ("latin.asc", "Café, naïve, Æsop ½".encode("cp437")),
                      ("blocks.ans", b"\xdb\xdb\xb2\xb1\xb0 \xdc\xdf\xdd\xde")]:
        lines = raw.split(b"\r\n")
        grid = [[(b, 0x07) for b in ln] + [(0, 0)] * (80 - len(ln)) for ln in lines]
        good(name, raw, "text" if name.endswith(".asc") else "ANSI", grid, 0, 9)


def sauce_fixtures():
    art = b"\x1b[0;35mmoor\r\n"
    grid = [[(c, 0x05) for c in b"moor"] + [(0, 0)] * 76]
    comments = [b"comment line %d" % i for i in range(1, 11)]
    good("stale-size.ans", art + sauce(size=3475, flags=0x0A, comments=comments,
                                       font_name=b"IBM VGA"), "ANSI", grid, 0, 8,
         notes=("size 3,475 in SAUCE, file %d" % len(art),),
         sauce_fields={"comments": "|".join(c.decode() for c in comments),
                       "letter_spacing": 1, "aspect": 1, "font": "IBM VGA"})
    good("right-size.ans", art + sauce(size=len(art)), "ANSI", grid, 0, 9)


def not_pictures():
    random.seed(20)
    noise = bytes(random.randrange(256) for _ in range(2048))
    for name, head, what in [
            ("image.ans", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "PNG image"),
            ("pack.ans", b"PK\x03\x04\x14\0\0\0\x08\0", "ZIP archive"),
            ("art.ans.gz", b"\x1f\x8b\x08\0", "gzip data"),
            ("program", b"\x7fELF\x02\x01\x01\0", "ELF program"),
            ("anim.gif", b"GIF89a\x10\0\x10\0", "GIF image"),
            ("photo.bin", b"\xff\xd8\xff\xe0\0\x10JFIF", "JPEG image"),
            ("manual.nfo", b"%PDF-1.4\n", "PDF document"),
            ("viewer.exe", b"MZ\x90\0\x03\0\0\0\x04\0", "DOS or Windows program"),
            ("noise.ans", b"", "binary data")]:
        bad(name, head + noise, "not a picture (%s)" % what, reason="not_picture")
    bad("picture.gif.ans", b"x" + sauce(2, 0), "not a picture (SAUCE: GIF image)",
        reason="not_picture")


def main():
    os.makedirs(OUT, exist_ok=True)
    xbin_fixtures()
    adf_fixtures()
    idf_fixtures()
    tnd_fixtures()
    pcb_fixtures()
    bin_fixtures()
    wide_and_utf8_fixtures()
    sauce_fixtures()
    not_pictures()
    with open(os.path.join(OUT, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(MANIFEST) + "\n")


main()
