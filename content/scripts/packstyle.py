"""The quillmoor 1997 house style: the block-letter font, the header frame and the text helpers.

The tutorial's header is drawn here: its word lettered by hand (HAND_LETTERED), the subtitle and
the rule carrying the tag, the card of shading steps as its emblem. The other staff pages and
the menu letter their own headers by hand in their scripts. The block font stays for any word
that has no lettering of its own, and the night-sky pieces and text helpers serve every page.
"""

import random

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK

DOT, SMALL_DOT, SQUARE = 0xFA, 0xF9, 0xFE

# Section text colours.
BODY, HEAD, BRIGHT, RULE, ACCENT, DIM_ACCENT = 7, 11, 15, 8, 13, 5

# ---------------------------------------------------------------------------------------------
# The font. Every glyph is 16 pixel rows of half-block pixels: rows 0-3 ascender, 4-11 x-height
# (two text rows of ascender, four of x-height), 12-15 descender. '#' is ink.

_GLYPHS = {
    "a": [
        "", "", "", "",
        "########.",
        "#########",
        "......###",
        ".########",
        "#########",
        "###...###",
        "#########",
        ".########",
    ],
    "d": [
        "......###",
        "......###",
        "......###",
        "......###",
        ".########",
        "#########",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "#########",
        ".########",
    ],
    "e": [
        "", "", "", "",
        ".#######.",
        "#########",
        "###...###",
        "###...###",
        "#########",
        "###......",
        "#########",
        ".########",
    ],
    "f": [
        "...####",
        "..#####",
        "..###..",
        "..###..",
        "#######",
        "#######",
        "..###..",
        "..###..",
        "..###..",
        "..###..",
        "..###..",
        "..###..",
    ],
    "h": [
        "###......",
        "###......",
        "###......",
        "###......",
        "########.",
        "#########",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
    ],
    "i": [
        "",
        "###",
        "###",
        "",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
    ],
    "l": [
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
    ],
    "m": [
        "", "", "", "",
        "##############.",
        "###############",
        "###...###...###",
        "###...###...###",
        "###...###...###",
        "###...###...###",
        "###...###...###",
        "###...###...###",
    ],
    "o": [
        "", "", "", "",
        ".#######.",
        "#########",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "#########",
        ".#######.",
    ],
    "q": [
        "", "", "", "",
        ".########",
        "#########",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "#########",
        ".########",
        "......###",
        "......###",
        "......###",
        "......###",
    ],
    "r": [
        "", "", "", "",
        "#######.",
        "########",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
    ],
    "s": [
        "", "", "", "",
        ".########",
        "#########",
        "###......",
        "########.",
        ".########",
        "......###",
        "#########",
        "########.",
    ],
    "t": [
        "",
        "..###..",
        "..###..",
        "..###..",
        "#######",
        "#######",
        "..###..",
        "..###..",
        "..###..",
        "..###..",
        "..#####",
        "...####",
    ],
    "u": [
        "", "", "", "",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "###...###",
        "#########",
        ".########",
    ],
}

_SPACE = 3
_GAP = 1


def _glyph(ch):
    rows = _GLYPHS[ch]
    width = max(len(r) for r in rows)
    return [r.ljust(width, ".") for r in rows] + ["." * width] * (16 - len(rows)), width


def word_width(word):
    w = 0
    for i, ch in enumerate(word):
        if i:
            w += _GAP
        w += _SPACE if ch == " " else _glyph(ch)[1]
    return w


def word_mask(word):
    """The word as a 16-row pixel mask: a list of sets of x positions per pixel row."""
    mask = [set() for _ in range(16)]
    x = 0
    for i, ch in enumerate(word):
        if i:
            x += _GAP
        if ch == " ":
            x += _SPACE
            continue
        rows, width = _glyph(ch)
        for y, r in enumerate(rows):
            for dx, p in enumerate(r):
                if p == "#":
                    mask[y].add(x + dx)
        x += width
    return mask


# The letter fill, per text row of the glyph (rows 0 and 1 are the ascender, 2-5 the x-height,
# 6 and 7 the descender). Each row gives the cell of a stroke's lit left edge, its middle and
# its shaded right edge when both pixels are ink, and the solid colour of a half-filled cell.
# Light comes from the moon, above and to the left: white on the tall strokes and the lit rims,
# light cyan across the x-height, cyan and blue shading into the foot.
_NIGHT = [
    # lit edge        middle            shaded edge       half cell
    ((FULL, 15, 0), (FULL, 15, 0), (DARK, 15, 3), 15),
    ((FULL, 15, 0), (DARK, 15, 3), (DARK, 11, 3), 15),
    ((FULL, 15, 0), (FULL, 11, 0), (DARK, 11, 3), 11),
    ((DARK, 15, 3), (DARK, 11, 3), (MEDIUM, 11, 3), 11),
    ((DARK, 11, 3), (MEDIUM, 11, 3), (DARK, 3, 1), 3),
    ((MEDIUM, 11, 3), (DARK, 3, 1), (MEDIUM, 9, 1), 9),
    ((DARK, 3, 1), (MEDIUM, 9, 1), (LIGHT, 9, 1), 9),
    ((MEDIUM, 9, 1), (LIGHT, 9, 1), (LIGHT, 8, 1), 1),
]
# The same letters in the other two inks of the pack: gold for the results, heather for the
# tutorial; each runs from white at the top to its darkest at the foot, as the night one does.
_GOLD = [
    ((FULL, 15, 0), (FULL, 15, 0), (DARK, 15, 6), 15),
    ((FULL, 15, 0), (DARK, 15, 6), (DARK, 14, 6), 15),
    ((FULL, 15, 0), (FULL, 14, 0), (DARK, 14, 6), 14),
    ((DARK, 15, 6), (DARK, 14, 6), (MEDIUM, 14, 6), 14),
    ((DARK, 14, 6), (MEDIUM, 14, 6), (DARK, 6, 4), 6),
    ((MEDIUM, 14, 6), (DARK, 6, 4), (MEDIUM, 12, 4), 12),
    ((DARK, 6, 4), (MEDIUM, 12, 4), (LIGHT, 12, 4), 12),
    ((MEDIUM, 12, 4), (LIGHT, 12, 4), (LIGHT, 8, 4), 4),
]
_HEATHER = [
    ((FULL, 15, 0), (FULL, 15, 0), (DARK, 15, 5), 15),
    ((FULL, 15, 0), (DARK, 15, 5), (DARK, 13, 5), 15),
    ((FULL, 15, 0), (FULL, 13, 0), (DARK, 13, 5), 13),
    ((DARK, 15, 5), (DARK, 13, 5), (MEDIUM, 13, 5), 13),
    ((DARK, 13, 5), (MEDIUM, 13, 5), (DARK, 5, 1), 5),
    ((MEDIUM, 13, 5), (DARK, 5, 1), (MEDIUM, 9, 1), 9),
    ((DARK, 5, 1), (MEDIUM, 9, 1), (LIGHT, 9, 1), 9),
    ((MEDIUM, 9, 1), (LIGHT, 9, 1), (LIGHT, 8, 1), 1),
]
INKS = {"night": _NIGHT, "gold": _GOLD, "heather": _HEATHER}
_FILL = _NIGHT
SHADOW = 8


def draw_word(canvas, col, row, word, shadow=True, ink_name="night"):
    """Draw a word in the house block font; col, row is the top left of its ascender row.

    Returns the width in columns (without the shadow)."""
    fill = INKS[ink_name]
    mask = word_mask(word)
    width = word_width(word)

    def ink(x, y):
        return 0 <= y < 16 and x in mask[y]

    def shade(x, y):
        return shadow and not ink(x, y) and (ink(x - 1, y - 1) or ink(x - 1, y))

    for r in range(8):
        top, bottom = 2 * r, 2 * r + 1
        for x in range(-1, width + 2):
            it, ib = ink(x, top), ink(x, bottom)
            st, sb = shade(x, top), shade(x, bottom)
            lit, mid, dark, edge = fill[r]
            c, y = col + x, row + r
            if it and ib:
                if not ink(x - 1, top) and not ink(x - 1, bottom):
                    cell = lit
                elif not ink(x + 1, top) and not ink(x + 1, bottom):
                    cell = dark
                else:
                    cell = mid
                canvas.put(c, y, *cell)
            elif it:
                if sb and edge < 8:
                    canvas.put(c, y, LOWER, SHADOW, edge)
                else:
                    canvas.put(c, y, UPPER, edge, 0)
            elif ib:
                low = fill[r][3] if r < 2 else fill[max(r - 1, 0)][3]
                if st and low < 8:
                    canvas.put(c, y, UPPER, SHADOW, low)
                else:
                    canvas.put(c, y, LOWER, low, 0)
            elif st and sb:
                canvas.put(c, y, FULL, SHADOW, 0)
            elif st:
                canvas.put(c, y, UPPER, SHADOW, 0)
            elif sb:
                canvas.put(c, y, LOWER, SHADOW, 0)
    return width


# ---------------------------------------------------------------------------------------------
# Night sky pieces shared by the menu and the headers.

def stars(canvas, rows, cols, density, seed, keep_out=()):
    """Scatter stars over the empty cells of a region; keep_out is a list of (c0, r0, c1, r1)."""
    rnd = random.Random(seed)
    for r in rows:
        for c in cols:
            if canvas.get(c, r) is not None:
                continue
            if any(c0 <= c <= c1 and r0 <= r <= r1 for c0, r0, c1, r1 in keep_out):
                continue
            v = rnd.random()
            if v < density * 0.12:
                canvas.put(c, r, "*" if v < density * 0.03 else SQUARE if v < density * 0.06 else "+",
                           15 if v < density * 0.06 else 11)
            elif v < density * 0.45:
                canvas.put(c, r, DOT, 7 if rnd.random() < 0.5 else 9)
            elif v < density:
                canvas.put(c, r, SMALL_DOT, 8 if rnd.random() < 0.6 else 1)


def crescent_pixels(cx, cy, radius):
    """A waxing crescent lit from the left: white rim, yellow body, brown at the inner edge."""
    if radius <= 3:
        # too small to compute: drawn by hand, six pixels high
        art = ["..WWY.",
               ".WYY..",
               "WYY...",
               "WYY...",
               ".WYY..",
               "..WWY."]
        return {(cx - 3 + x, cy - 3 + y): (15 if p == "W" else 14)
                for y, line in enumerate(art) for x, p in enumerate(line) if p != "."}
    pix = {}
    ox, oy = cx + radius * 0.55, cy - radius * 0.25
    for y in range(cy - radius - 2, cy + radius + 3):
        for x in range(cx - radius - 2, cx + radius + 3):
            d = ((x - cx) ** 2 + ((y - cy) * 1.2) ** 2) ** 0.5
            e = ((x - ox) ** 2 + ((y - oy) * 1.2) ** 2) ** 0.5
            if d <= radius + 0.3 and e > radius * 0.92:
                if d > radius - 0.9 and x <= cx:
                    pix[(x, y)] = 15
                elif e < radius * 0.92 + 0.9 and radius >= 5:
                    pix[(x, y)] = 6
                else:
                    pix[(x, y)] = 14
    return pix


def moon(canvas, cx, cy, radius, craters=True, crescent=False):
    """Draw moon_pixels() (or a crescent) onto the canvas; returns the pixels."""
    pix = crescent_pixels(cx, cy, radius) if crescent else moon_pixels(cx, cy, radius, craters)
    _put_pixels(canvas, pix)
    return pix


def moon_pixels(cx, cy, radius, craters=True):
    """A full moon in half-block pixels, centre (cx, cy) in pixels (cy in half rows).

    Lit from the upper left: white rim, yellow face, light grey seas, a brown limb on the right.
    """
    pix = {}
    for y in range(cy - radius - 1, cy + radius + 2):
        for x in range(cx - radius - 1, cx + radius + 2):
            # Pixels are nearly square on the screen (9 wide, 8 high, times 1.35).
            dx, dy = (x - cx) * 1.0, (y - cy) * 1.2
            d = (dx * dx + dy * dy) ** 0.5
            if d <= radius + 0.2:
                lx, ly = -0.6, -0.7
                light = (dx * lx + dy * ly) / max(radius, 1)
                if d > radius - 1.1 and light > 0.15:
                    col = 15
                elif light < -0.55 and d > radius - 1.6:
                    col = 6
                else:
                    col = 14
                pix[(x, y)] = col
    if craters:
        spots = ((-0.25, 0.15, 0.2), (0.25, 0.5, 0.12))
        for (ox, oy, rr) in (spots if radius >= 6 else spots[:1]):
            ccx, ccy = cx + ox * radius, cy + oy * radius / 1.2
            for (x, y), col in list(pix.items()):
                ddx, ddy = x - ccx, (y - ccy) * 1.2
                if ddx * ddx + ddy * ddy <= (rr * radius) ** 2 and col == 14:
                    pix[(x, y)] = 7
    return pix


def _put_pixels(canvas, pix):
    cells = {}
    for (x, y), col in pix.items():
        cells.setdefault((x, y // 2), [None, None])[y % 2] = col
    for (x, r), (top, bottom) in cells.items():
        old = canvas.get(x, r) if 0 <= x < WIDTH and 0 <= r < canvas.rows else None
        back = 0
        if top is None or bottom is None:
            # keep a dark background under a half-filled cell
            if old is not None and old[0] == FULL and (old[1] & 15) < 8:
                back = old[1] & 15
        top = back if top is None else top
        bottom = back if bottom is None else bottom
        if top == bottom:
            canvas.put(x, r, FULL, top, 0) if top else canvas.put(x, r, " ", 7, 0)
        elif bottom < 8:
            canvas.put(x, r, UPPER, top, bottom)
        elif top < 8:
            canvas.put(x, r, LOWER, bottom, top)
        else:
            canvas.put(x, r, FULL, top if top != 7 else bottom, 0)


def put_pixels(canvas, pix):
    """Draw a dict {(x, y): colour} of half-block pixels (y in half rows) onto the canvas."""
    _put_pixels(canvas, pix)


def heather_strip(canvas, row, seed):
    """One row of heather in bloom under the letters: dark stems, magenta blooms."""
    rnd = random.Random(seed)
    for c in range(WIDTH):
        if canvas.get(c, row) is not None:
            continue
        v = rnd.random()
        if v < 0.30:
            canvas.put(c, row, LOWER, 5, 0)
        elif v < 0.50:
            canvas.put(c, row, LIGHT, 13, 5)
        elif v < 0.62:
            canvas.put(c, row, MEDIUM, 13, 5)
        elif v < 0.80:
            canvas.put(c, row, DARK, 5, 0)
        elif v < 0.9:
            canvas.put(c, row, ",", 13)
        else:
            canvas.put(c, row, "'", 5)


def heather(canvas, row, c0, c1, seed, rows=2):
    """A strip of heather: magenta blooms over dark stems, thinning upward."""
    rnd = random.Random(seed)
    for c in range(c0, c1 + 1):
        h = rnd.choice((0, 1, 1, 2, 2, 2))
        for k in range(rows):
            r = row + rows - 1 - k
            if k == 0:
                v = rnd.random()
                if v < 0.35:
                    canvas.put(c, r, DARK, 5, 1)
                elif v < 0.6:
                    canvas.put(c, r, MEDIUM, 13, 5)
                elif v < 0.8:
                    canvas.put(c, r, LIGHT, 13, 5)
                else:
                    canvas.put(c, r, LOWER, 5, 1)
            elif k < h:
                v = rnd.random()
                canvas.put(c, r, (LOWER, "\"", "'", ",", LIGHT)[int(v * 5)], 13 if v < 0.5 else 5, 0)


# ---------------------------------------------------------------------------------------------
# Words of a header lettered by hand instead of set in the house font, in half-block pixels, 14
# rows from the tops of the tall letters to the foot of the word. "tutorial" shows how a piece is
# made, from left to right: "tu" still in pencil grey, "to" in flat colour, "ri" shaded, "al"
# finished with its highlights and the dark edge that sets it off.
HAND_KEY = {"g": 8, "w": 7, "m": 5, "M": 13, "b": 1, "W": 15}
HAND_LETTERED = {
    "tutorial": [
    ".........................................Mm..........WMmb",
    ".wgg.............mmm.....................mm..........WMmb",
    ".wgg.............mmm.................................MMmb",
    ".wgg.............mmm.................................MMmb",
    "wwwwgg.wgg..wgg.mmmmmm...mmmm...MWm.MMm.MMm..MMMMMmb.MMmb",
    "gggggg.wgg..wgg.mmmmmm..mmmmmm..MWMMmmm.MMm.MMmmmMMmbMMmb",
    ".wgg...wgg..wgg..mmm...mmm..mmm.MMMm..m.MMm.mbbbbMMmbMMmb",
    ".wgg...wgg..wgg..mmm...mmm..mmm.MMm.....MMm.bb...MMmbMMmb",
    ".wgg...wgg..wgg..mmm...mmm..mmm.MMm.....MMm..MWMMMMmbMMmb",
    ".wgg...wgg..wgg..mmm...mmm..mmm.MMm.....MMm.MMWmmMMmbMMmb",
    ".wgg...wgg..wgg..mmm...mmm..mmm.MMm.....MMm.MMmbbMMmbMMmb",
    ".wgg.g.wgg..wgg..mmm.m.mmm..mmm.MMm.....MMm.MMmb.MMmbMMmb",
    "..wggg.wggwwwgg..mmmmm..mmmmmm..MMm.....MMm.mMMMMmMmbmMMm",
    "...gg...gggg.gg...mmm....mmmm...mmm.....mmm.bmmmbbmbbbmmb",
    ],
}


# ---------------------------------------------------------------------------------------------
# The section header: a strip of night sky with the section's name in the house font, the
# moon on the right, heather along the foot, the tag and a rule.

HEADER_ROWS = 10


def header(canvas, words, moon_at=None, seed=7, sub=None, tag="quillmoor 97", glow=True,
           ink="night", emblem="moon", sky=True, foot="heather"):
    """Draw a section header on rows 0-9 and return the first free row below it.

    One identity, four pages: every header has the house letters, the subtitle and the rule with
    the tag; each page picks its own ink, emblem and ground, so no two look stamped alike.

    words: a list of (column, word) in the house font, or (column, text) pairs whose text
    starts with '~' for a small joining word set in magenta on the x-height (as in "hall of
    fame"). emblem: "moon" (moon_at = centre column, centre half-row, radius), "quill",
    "trophy" or "ramp" (moon_at = its left column). sky: stars over the strip. foot: "heather"
    for a strip of heather under the letters, or None.
    """
    keep_out = []
    if emblem == "moon":
        mx, my, mr = moon_at
        for r in range(0, 8):
            for x in range(WIDTH):
                d = ((x - mx) ** 2 + ((2 * r + 0.5 - my) * 1.2) ** 2) ** 0.5
                if glow and mr + 1.0 < d <= mr + 2.4:
                    canvas.put(x, r, LIGHT, 1)
        moon(canvas, mx, my, mr, crescent=True)
        keep_out = [(mx - mr - 3, 0, mx + mr + 3, (my + mr) // 2 + 1)]
    elif emblem == "quill":
        _put_pixels(canvas, quill_pixels(moon_at[0]))
    elif emblem == "trophy":
        _put_pixels(canvas, trophy_pixels(moon_at[0]))
    elif emblem == "ramp":
        ramp_card(canvas, moon_at[0])
    if foot == "heather":
        heather_strip(canvas, 7, seed)
    for col, w in words:
        if w.startswith("~"):
            canvas.text(col, 4, w[1:], ACCENT)
            canvas.put(col - 1, 4, SMALL_DOT, DIM_ACCENT)
            canvas.put(col + len(w) - 1, 4, SMALL_DOT, DIM_ACCENT)
        elif w in HAND_LETTERED:
            import handmap
            handmap.draw(canvas, handmap.read(HAND_LETTERED[w], HAND_KEY, col, 2))
        else:
            draw_word(canvas, col, 1, w, ink_name=ink)
    if sky:
        stars(canvas, range(0, 6), range(WIDTH), 0.12, seed, keep_out=keep_out)
    if sub:
        canvas.text(1, 8, sub, RULE)
    # the rule with the pack's tag in it
    rule(canvas, 9)
    t = " " + tag + " "
    tc = WIDTH - len(t) - 3
    canvas.text(tc, 9, t, ACCENT)
    canvas.put(tc, 9, " ", 7, 0)
    canvas.put(tc + len(t) - 1, 9, " ", 7, 0)
    for i, ch in enumerate(t):
        if ch == " ":
            canvas.put(tc + i, 9, " ", 7, 0)
    return HEADER_ROWS


# The emblems, in half-block pixels: W white, w light grey, g dark grey, Y yellow, y brown,
# K black, b blue, r red.
_EMBLEM_COLOURS = {"W": 15, "w": 7, "g": 8, "Y": 14, "y": 6, "K": 0, "b": 9, "B": 1, "r": 12}

# The editor's quill, nib down to the left, the vane white on its lit side; a drop of ink.
_QUILL = [
    "..........W",
    ".........WW",
    "........WWw",
    ".......WWwg",
    "......WWWwg",
    ".....WWWwg.",
    "....WWWwg..",
    "....WWwg...",
    "...WWwg....",
    "...Wwg.....",
    "..Wwg......",
    "..wg.......",
    ".yg........",
    ".y.........",
    "Ky.........",
    "b..........",
]

# The winners' cup: gold lit from the left, a dark foot.
_TROPHY = [
    "WWYYYYYYYYy",
    "WYYYYYYYYyy",
    "Y.WYYYYYy.y",
    "Y.WYYYYYy.y",
    ".YWYYYYYyy.",
    "..WYYYYyy..",
    "...WYYyy...",
    "....Yyy....",
    "....Yy.....",
    "....Yy.....",
    "...WYYy....",
    "..WYYYYy...",
    "..gggggg...",
    ".gggggggg..",
]


def _emblem(art, left, top=0):
    return {(left + x, top + y): _EMBLEM_COLOURS[ch]
            for y, line in enumerate(art) for x, ch in enumerate(line) if ch in _EMBLEM_COLOURS}


def quill_pixels(left):
    return _emblem(_QUILL, left)


def trophy_pixels(left):
    return _emblem(_TROPHY, left, 1)


def ramp_card(canvas, left):
    """The tutorial's emblem: a card of shading steps, dark to light, in heather and white."""
    steps = [(LIGHT, 5, 0), (MEDIUM, 5, 0), (DARK, 5, 0), (FULL, 5, 0), (LIGHT, 13, 5),
             (MEDIUM, 13, 5), (DARK, 13, 5), (FULL, 13, 0), (DARK, 15, 5), (FULL, 15, 0)]
    for i, cell in enumerate(steps):
        for r in range(2, 6):
            canvas.put(left + i, r, *cell)
    for i in range(len(steps)):
        canvas.put(left + i, 1, LOWER, 8, 0)
        canvas.put(left + i, 6, UPPER, 8, 0)


def rule(canvas, row, c0=0, c1=WIDTH - 1, ch=0xC4, fg=RULE, label=None):
    for c in range(c0, c1 + 1):
        canvas.put(c, row, ch, fg)
    if label:
        canvas.text(c0 + 2, row, " " + label + " ", ACCENT)


# ---------------------------------------------------------------------------------------------
# Text helpers for the sections.

def wrap(text, width):
    """Greedy word wrap of a paragraph into lines of at most width characters."""
    lines, line = [], ""
    for w in text.split():
        if not line:
            line = w
        elif len(line) + 1 + len(w) <= width:
            line += " " + w
        else:
            lines.append(line)
            line = w
    if line:
        lines.append(line)
    for ln in lines:
        assert len(ln) <= width, ln
    return lines


def para(canvas, col, row, text, width, fg=BODY):
    """Write a wrapped paragraph; returns the row after it."""
    for ln in wrap(text, width):
        canvas.text(col, row, ln, fg)
        row += 1
    return row


def heading(canvas, col, row, text, fg=HEAD, mark=True):
    if mark:
        canvas.put(col, row, SQUARE, ACCENT)
        canvas.text(col + 2, row, text, fg)
    else:
        canvas.text(col, row, text, fg)


def copy_window(dst, src, dst_col, dst_row, src_col, src_row, cols, rows):
    """Copy a window of cells from one canvas to another; empty cells stay empty."""
    for r in range(rows):
        for c in range(cols):
            sr, sc = src_row + r, src_col + c
            if 0 <= sr < src.rows and 0 <= sc < WIDTH:
                cell = src.cells[sr][sc]
                if cell is not None:
                    dst.put(dst_col + c, dst_row + r, cell[0], cell[1] & 15, (cell[1] >> 4) & 7)


def box(canvas, c0, r0, c1, r1, fg=RULE):
    """A single-line frame in dark grey."""
    canvas.put(c0, r0, 0xDA, fg)
    canvas.put(c1, r0, 0xBF, fg)
    canvas.put(c0, r1, 0xC0, fg)
    canvas.put(c1, r1, 0xD9, fg)
    for c in range(c0 + 1, c1):
        canvas.put(c, r0, 0xC4, fg)
        canvas.put(c, r1, 0xC4, fg)
    for r in range(r0 + 1, r1):
        canvas.put(c0, r, 0xB3, fg)
        canvas.put(c1, r, 0xB3, fg)


def check(canvas, rows, allow_colour2=False):
    """The checks every pack image must pass: its row count, no blink bit, no colour 2."""
    assert canvas.rows == rows, (canvas.rows, rows)
    for r in range(canvas.rows):
        for c in range(WIDTH):
            cell = canvas.cells[r][c]
            if cell is None:
                continue
            ch, attr = cell
            assert attr & 0x80 == 0, (c, r, attr)
            if not allow_colour2:
                assert attr & 0x0F != 2 and (attr >> 4) & 7 != 2, ("colour 2", c, r, attr)


def check_file(path, rows, allow_colour2=False):
    """Read the saved file back and check it the same way, and its SAUCE lines field."""
    import struct
    from ansiwriter import load_cells
    data = open(path, "rb").read()
    sauce = data[-128:]
    assert sauce[:7] == b"SAUCE00"
    assert struct.unpack("<H", sauce[96:98])[0] == 80
    assert struct.unpack("<H", sauce[98:100])[0] == rows
    back = load_cells(path, rows + 1)
    assert all(cell is None for cell in back.cells[rows]), "row past the image written"
    for r in range(rows):
        for c in range(WIDTH):
            cell = back.cells[r][c]
            if cell is None:
                continue
            assert cell[1] & 0x80 == 0
            if not allow_colour2:
                assert cell[1] & 0x0F != 2 and (cell[1] >> 4) & 7 != 2, ("colour 2", c, r)
    trimmed = Canvas(rows)
    trimmed.cells = back.cells[:rows]
    return trimmed
