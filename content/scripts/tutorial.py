"""Section "tutorial": the jurors' notes on all nine entries, each beside a piece of the entry.

The excerpts are cut from the entries' own .ans files when this script runs, so note and picture
always show the same art. Until an entry's file exists a dark grey frame holds its place.

Pages other than records 5, 6 and 8 never use colour 2 (on the menu it is the selection bar), so
an excerpt's colour-2 cells are redrawn in light green: a dark shade of colour 10 on black stands
in for a field of colour 2, which keeps the picture's green where the page can show it.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK, \
    load_cells  # noqa: E402
import lessons  # noqa: E402
import packstyle as ps  # noqa: E402
import standings as st  # noqa: E402

ROWS = 218  # the 218th row is never written
SHOWN = 217
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(HERE, "..", "tutorial.ans")

FRAME_W, FRAME_H = 38, 18          # frame around an excerpt, outside size
WIN_W, WIN_H = FRAME_W - 2, FRAME_H - 2
TEXT_W = 39
BLOCK = 22                         # rows per note
FIRST_BLOCK = 16

# Hand-picked windows (column, row) for entries whose best part the automatic choice misses.
# (0-based column and row of the window's top left corner)
WINDOWS = {
    "ozone": (22, 1),
    "pale comet": (41, 0),
    "driftwood": (12, 6),
    "kestrel": (6, 0),
    "saltmarsh raven": (35, 2),
    "fernfall": (17, 5),
    "halcyon": (24, 2),
}

NOTES = {
    "ozone": (
        "vesper",
        "the bog king won, and nobody argued. the toad sits turned a little to its left, the "
        "near eye bigger than the far, the great haunch on the right. its brown turns to gold"
        " in wide plain steps where the light falls, one cell of shading at each turn, and "
        "half blocks keep the edges round.",
        "shade along the light, and keep the steps wide.",
    ),
    "driftwood": (
        "grimalkin",
        "driftwood grades a sunset well: night blue to red and gold, a band a row, bowing up "
        "round the sun, each meeting the next in checkered cells. clouds lit from below, "
        "basalt lit on its sunward faces under sagging turf, a log on the combed beach; "
        "only the shore is a little busy.",
        "let the edge of each band follow the light.",
    ),
    "pale comet": (
        "thornbury",
        "the comet carries the picture: a knot of white half blocks for its head, the tail "
        "curving away and widening as it cools from white through light cyan to cyan, then "
        "running on in shading alone, a thin blue ion tail parting from it. below, a ragged "
        "blue range, a grey one, and the observatory, its telescope turned to the comet. "
        "the grey range is a little flat.",
        "let one strong line carry the eye to what matters.",
    ),
    "halcyon": (
        "quince",
        "a logo with a picture: the kingfisher stands on the y, its long bill over the c. the "
        "capitals lean well over, in a chrome of sky and gold split by a white horizon that "
        "rises and falls along the word; each stroke is lit on its left and shaded on its "
        "right. the water gives the word back in broken lines. the bird is a little stiff.",
        "give your letters a finish of your own.",
    ),
    "kestrel": (
        "vesper",
        "the only comic of the round, and the bird is a kestrel: grey head, black moustache, "
        "spotted rufous back, a black band on the tail, wings raised in the hover. its shadow"
        " falls just short of the mouse, curled up among three stones; the balloon says the "
        "rest. flat colour, a light top, a dark underside.",
        "in a cartoon too, a shadow side gives a figure weight.",
    ),
    "saltmarsh raven": (
        "thornbury",
        "a fourth win in four rounds. each of the four sails is a lattice drawn for itself, "
        "worn in its own places, over a weatherboarded tower. the fence climbs the slope, its"
        " posts shrinking as they go, every rail sagging its own way; reeds close the corner."
        " two clouds, a raven, a few gulls: the mill owns the page.",
        "in ascii, empty space is your darkest colour. use it.",
    ),
    "lynx": (
        "grimalkin",
        "a face in plain characters is a hard test: every stroke shows. lynx turns it a "
        "little, so the near ear stands taller and the near ruff is fuller. the crown's fur "
        "falls over the brows in tufts, the brows are drawn down over the eyes, the nose is "
        "a block of #, the whiskers long on one side, short on the other.",
        "pick each character for its weight and direction, as a pen artist picks a nib.",
    ),
    "fernfall": (
        "quince",
        "a full-rigged ship under sail: every sail its own size, shaded in denser characters "
        "where it curves from the light, one topsail reefed. the hull grows heavier towards "
        "the keel, from dots to # and %, each gunport drawn for itself; waves of every size. "
        "the jib crowds the foresails a little.",
        "vary the density of your characters to give ascii a light and a dark.",
    ),
    "ember": (
        "vesper",
        "a typographic logo set on fire, and this time the fire touches the word: it grows "
        "out of the letters' charred tops, each tongue a pair of curves leaning or curling "
        "over, the tallest rising from the b's stem like a torch, sparks off the tips. the "
        "letters stay plain outlines with a little stippling, so the word reads first.",
        "a logo needs one daring idea; the rest can stay plain.",
    ),
}


def without_colour2(ch, fg, bg):
    """Redraw a cell that uses colour 2 with light green, keeping its shape."""
    if fg != 2 and bg != 2:
        return ch, fg, bg
    swap = {UPPER: LOWER, LOWER: UPPER, LEFT: RIGHT, RIGHT: LEFT}
    # a shade of another colour over a colour-2 background: the green share, halved
    shades = {LIGHT: MEDIUM, MEDIUM: LIGHT, DARK: LIGHT}
    # A field of colour 2 is about as bright as half a cell of colour 10: a medium shade of it.
    if bg == 2:
        if ch in (0x00, 0x20, 0xFF):
            return MEDIUM, 10, 0
        if ch == FULL:
            return (MEDIUM, 10, 0) if fg == 2 else (FULL, fg, 0)
        if ch in swap:
            if fg == 2:
                return MEDIUM, 10, 0
            if fg < 8:
                return swap[ch], 10, fg
            return ch, fg, 0
        if ch in shades:
            if fg == 2:
                return MEDIUM, 10, 0
            if fg == 0:
                return shades[ch], 10, 0
            if fg < 8:
                return shades[ch], 10, fg
            return ch, fg, 0
        return ch, 10 if fg == 2 else fg, 0
    # only the foreground is colour 2
    if ch == FULL:
        return MEDIUM, 10, bg
    return ch, 10, bg


def interest(cells, x0, y0, w, h):
    """Drawn cells count one, cells in a bright colour two."""
    score = 0
    for r in range(y0, y0 + h):
        row = cells[r]
        for c in range(x0, x0 + w):
            cell = row[c]
            if cell is None:
                continue
            ch, attr = cell
            if ch in (0x20, 0x00) and attr >> 4 == 0:
                continue
            score += 2 if (attr & 15) >= 8 and ch not in (0x20, 0x00) else 1
    return score


def pick_window(art, rows, w, h):
    """The window with the most drawn cells; ties go to the one nearest the centre."""
    best = None
    for y0 in range(0, rows - h + 1):
        for x0 in range(0, WIDTH - w + 1):
            s = interest(art.cells, x0, y0, w, h)
            d = abs(x0 + w / 2 - WIDTH / 2) + abs(y0 + h / 2 - rows / 2)
            key = (s - 3 * d, -d)
            if best is None or key > best[0]:
                best = (key, x0, y0)
    return best[1], best[2]


def excerpt(c, e, col, row):
    """Frame at (col, row) with a window of the entry; returns the caption."""
    path = os.path.join(ROOT, e.path)
    ps.box(c, col, row, col + FRAME_W - 1, row + FRAME_H - 1)
    if not os.path.exists(path):
        for r in range(row + 1, row + FRAME_H - 1):
            for x in range(col + 1, col + FRAME_W - 1):
                c.put(x, r, LIGHT, ps.RULE)
        msg = " the entry is still on its way "
        c.text(col + (FRAME_W - len(msg)) // 2, row + FRAME_H // 2 - 1, msg, ps.RULE)
        return "excerpt to come"
    art = load_cells(path, e.rows)
    h = min(WIN_H, e.rows)
    x0, y0 = WINDOWS.get(e.artist) or pick_window(art, e.rows, WIN_W, h)
    top = row + 1 + (WIN_H - h) // 2
    recoloured = False
    for r in range(h):
        for x in range(WIN_W):
            cell = art.cells[y0 + r][x0 + x]
            if cell is None:
                continue
            ch, attr = cell
            ch, fg, bg = without_colour2(ch, attr & 15, (attr >> 4) & 7)
            recoloured |= (attr & 15) == 2 or (attr >> 4) & 7 == 2
            if ch == 0:
                ch = 0x20
            c.put(col + 1 + x, top + r, ch, fg, bg)
    if recoloured:
        return f"cols {x0 + 1}-{x0 + WIN_W}, rows {y0 + 1}-{y0 + h}, recoloured"
    return f"columns {x0 + 1}-{x0 + WIN_W}, rows {y0 + 1}-{y0 + h} of {e.rows}"


def note(c, i, e):
    row = FIRST_BLOCK + i * BLOCK
    # the title bar
    cat = e.category
    c.text(0, row, cat, ps.BRIGHT)
    c.text(len(cat) + 1, row, "::", ps.ACCENT)
    place = st.ordinal(e.rank)
    c.text(len(cat) + 4, row, place, ps.ACCENT if e.rank == 1 else ps.BODY)
    name_col = len(cat) + 4 + len(place) + 1
    c.text(name_col, row, e.artist, ps.HEAD)
    c.text(name_col + len(e.artist) + 1, row, "-", ps.RULE)
    c.text(name_col + len(e.artist) + 3, row, e.title, 3)
    pts = f"{e.total} points"
    marks = " ".join(str(m) for m in e.marks)
    tail = f"{marks} = {pts}"
    start = name_col + len(e.artist) + 3 + len(e.title) + 1
    tail_col = WIDTH - len(tail) - 1
    for x in range(start, tail_col - 1):
        c.put(x, row, 0xC4, ps.RULE)
    c.text(tail_col, row, marks, ps.BODY)
    c.text(tail_col + len(marks) + 1, row, "=", ps.RULE)
    c.text(tail_col + len(marks) + 3, row, pts, ps.BRIGHT)
    assert sum(e.marks) == e.total

    # excerpt and text, the sides alternating
    left = i % 2 == 0
    fcol = 0 if left else WIDTH - FRAME_W
    tcol = FRAME_W + 2 if left else 1
    frow = row + 2
    caption = excerpt(c, e, fcol, frow)
    c.text(fcol + 1, frow + FRAME_H, caption, ps.RULE)

    juror, body, lesson = NOTES[e.artist]
    r = ps.para(c, tcol, frow, body, TEXT_W)
    r += 1
    # The worked example: the technique this entry shows best, drawn small beside the note.
    if e.artist in lessons.EXAMPLES:
        r = lessons.EXAMPLES[e.artist](c, tcol, r, TEXT_W) + 1
    c.text(tcol, r, "the lesson:", ps.ACCENT)
    sig = f"- {juror}"
    c.text(tcol + TEXT_W - len(sig), r, sig, ps.HEAD)
    r = ps.para(c, tcol, r + 1, lesson, TEXT_W, ps.BRIGHT)
    assert r <= frow + FRAME_H + 1, (e.artist, r - frow - FRAME_H - 1, "rows too many")
    assert tcol + TEXT_W <= WIDTH


def main():
    c = Canvas(ROWS)
    row = ps.header(c, [(2, "tutorial")], (69,), seed=31, ink="heather", emblem="ramp", sky=False,
                    foot=None,
                    sub="the jurors' notes on every entry of 1997")
    row += 1
    row = ps.para(c, 2, row,
                  "the jurors' notes on all nine entries, best first, each beside a piece cut "
                  "from the entry (the pack's green pulses on the menu, so where a piece has it, "
                  "it is recoloured light green and its caption says so), and a worked example "
                  "to try. marks: vesper, grimalkin, thornbury, quince.", 76)
    assert row <= FIRST_BLOCK - 1, row

    order = st.ranked("ansi") + st.ranked("ascii")
    assert len(order) == 9
    for i, e in enumerate(order):
        note(c, i, e)

    end = FIRST_BLOCK + 9 * BLOCK
    assert end <= SHOWN - 2, end
    ps.rule(c, SHOWN - 2, 0, WIDTH - 2)
    bye = "that is all for 1997. pick up a pen, or a cursor, and see you on the moor."
    c.text((WIDTH - len(bye)) // 2, SHOWN - 1, bye, ps.BODY)

    ps.check(c, ROWS)
    assert all(c.get(x, ROWS - 1) is None for x in range(WIDTH))
    c.save(OUT, "tutorial", "the jurors", "quillmoor", "19970621")
    ps.check_file(OUT, ROWS)


if __name__ == "__main__":
    main()
