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
    "pale comet": (40, 0),
    "driftwood": (18, 2),
    "kestrel": (44, 1),
    "saltmarsh raven": (35, 2),
    "fernfall": (20, 5),
}

NOTES = {
    "ozone": (
        "vesper",
        "the bog king won, and nobody argued. each cell of the toad is one step of one ramp, "
        "brown to gold, set by where the light falls, so the back swells and the flanks turn "
        "away. half blocks only where an edge crosses a cell, one black line round each leg, a "
        "green rim where the glow catches it: the brightest cells go to the eyes and the crown.",
        "shade along the light with one ramp, and keep half blocks for the edges.",
    ),
    "pale comet": (
        "thornbury",
        "one point behind, the closest call of the round and its best composition. the comet's "
        "tail is one long diagonal of cyan and white that fades through the shading blocks and "
        "leads the eye to the dome on the peak; the ranges step back in value, grey in front, "
        "blue behind. the yellow slit in the dome is the one warm note.",
        "let one strong line carry the picture across all 80 columns.",
    ),
    "driftwood": (
        "grimalkin",
        "driftwood grades a sunset well: four hues in one ramp, a band a row, each band meeting"
        " the next in checkered cells and bowing up round the sun. the basalt prisms are lit on"
        " their sunward faces, and the gulls fly only on plain sky. the beach is weaker: its "
        "ripples barely show, and the log sits heavily.",
        "the foreground should lead the eye in, not wall it off.",
    ),
    "halcyon": (
        "quince",
        "a logo with a picture, and the halves talk: the kingfisher stands on the o. the "
        "capitals are halcyon's own slanted chrome, cyan sky over a thin horizon cut sharp "
        "against gold, mirrored in still water; the slant is drawn in half columns, so the "
        "edges stay smooth. the ripples are a little busy.",
        "give your letters a finish of your own.",
    ),
    "kestrel": (
        "vesper",
        "the only comic of the round. the reading order is clear: bird, mouse, then the balloon"
        " where the eye arrives last, and the bird's shadow already lies on the mouse. both "
        "figures are cel shaded, darker along each underside, so they have weight. the flecked "
        "meadow competes with them.",
        "in a cartoon too, a shadow side gives a figure weight.",
    ),
    "saltmarsh raven": (
        "thornbury",
        "a fourth win in four rounds. the windmill is built from slashes, colons and bars, "
        "yet the sails have weight: each arm is a lattice of strokes round a firm spine, and "
        "they seem to turn. the hill is one line that climbs from underscores through dots and "
        "dashes to ticks, and the fence gives the scale. two clouds and a few birds, no more: "
        "the mill owns the page.",
        "in ascii, empty space is your darkest colour. use it.",
    ),
    "lynx": (
        "grimalkin",
        "a face in plain characters is a hard test: every stroke shows. lynx builds it from "
        "the outside in: the tufted ears, a ruff of colons and zigzags along the cheeks, then "
        "the eyes, where the heaviest characters sit. the whiskers fan out three a side, the "
        "middle one kinked as if it twitched; only the brow is a little even.",
        "pick each character for its weight and direction, as a pen artist picks a nib.",
    ),
    "fernfall": (
        "quince",
        "a full-rigged ship under sail, drawn with patience: yards, bellied sails and "
        "gunports are all there, and the waves keep a steady rhythm of tildes and dashes. "
        "strong in detail, weaker in weight: sails, hull and sea share one thin line, so "
        "nothing comes forward. a hull filled with denser characters would anchor it.",
        "vary the density of your characters to give ascii a light and a dark.",
    ),
    "ember": (
        "vesper",
        "a typographic logo set on fire, and this time ember dared: curling tongues run the "
        "length of the word, thick at the roots and thinning to sparks, "
        "and the tallest rises out of the b's stem like a torch. the letters are solid "
        "and evenly spaced, but plain outlines with a little stippling: they do not burn as the "
        "flames do.",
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
    for r in range(h):
        for x in range(WIN_W):
            cell = art.cells[y0 + r][x0 + x]
            if cell is None:
                continue
            ch, attr = cell
            ch, fg, bg = without_colour2(ch, attr & 15, (attr >> 4) & 7)
            if ch == 0:
                ch = 0x20
            c.put(col + 1 + x, top + r, ch, fg, bg)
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
    if e.artist == "pale comet":
        r = lessons.composition_example(c, tcol, r, TEXT_W, os.path.join(ROOT, e.path), e.rows) + 1
    elif e.artist in lessons.EXAMPLES:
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
                  "from the entry itself, and with every note a worked example of what that "
                  "entry does best, in ansi or in plain characters: try it. the marks in each "
                  "title are vesper's, grimalkin's, thornbury's and quince's.", 76)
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
