"""Section "tutorial": how the bog king was built, then the jurors' notes on all nine entries,
each beside a window cut from the entry.

The windows are cut from the entries' own .ans files when this script runs, so note and picture
always show the same art; until an entry's file exists a dark grey frame holds its place. The
worked example takes the winner's toad apart into the passes it is built from (lessons.py).

Pages other than records 5, 6 and 8 never use colour 2 (on the menu it is the selection bar), so
an excerpt's colour-2 cells are redrawn in light green: a dark shade of colour 10 on black stands
in for a field of colour 2, which keeps the picture's green where the page can show it. Such a
window's caption says it is recoloured.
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

# The worked example: four passes in two rows of two frames.
STAGE_TOP = 14
STAGE_FRAME_W, STAGE_WIN_H = 39, 11
STAGE_WINDOW = (22, 3, STAGE_FRAME_W - 2, STAGE_WIN_H)  # column, row, width, height in the toad

# A note: its title bar, then the frame with the window beside the text, then the caption.
FRAME_W, FRAME_H = 46, 16
WIN_W, WIN_H = FRAME_W - 2, FRAME_H - 2
TEXT_W = WIDTH - FRAME_W - 3
BLOCK = FRAME_H + 3
FIRST_BLOCK = STAGE_TOP + 1 + 2 * (STAGE_WIN_H + 3) + 1

# Each entry's window (0-based column and row of its top left cell), chosen to show what its
# note talks about.
WINDOWS = {
    "ozone": (16, 4),
    "pale comet": (36, 0),
    "kestrel": (0, 0),
    "halcyon": (4, 0),
    "driftwood": (0, 9),
    "fernfall": (16, 4),
    "saltmarsh raven": (36, 0),
    "ember": (16, 1),
    "lynx": (8, 1),
}

NOTES = {
    "ozone": (
        "vesper",
        "every juror's first choice: a heavy-lidded gold eye, a long mouth, arms braced in "
        "front. on the thigh, gold turns to brown and brown to red in short \u2593\u2592\u2591 "
        "ramps, each row's a cell or two along from the last, so the shading follows the curve.",
        "shade along the form, never in boxes.",
    ),
    "pale comet": (
        "thornbury",
        "the tail is nested bands of white, light cyan, cyan and blue, each ending at its own "
        "point, so the comet cools as it goes; only the last few cells are shading. below, the "
        "telescope points back at the head.",
        "a ramp of plain colours beats dither.",
    ),
    "kestrel": (
        "vesper",
        "flat comic colour, no shading characters: the markings carry the bird. grey head, "
        "black moustache, a rufous wing spotted black, a banded tail. off to the right a mouse "
        "lies low between two stones and explains itself.",
        "in a cartoon, markings do the work.",
    ),
    "halcyon": (
        "quince",
        "each capital is drawn for itself in a dark blue outline, the white horizon between "
        "sky and gold higher or lower from letter to letter. the kingfisher perches on the l: "
        "blue crown, grey bill, rufous breast, chequered wing.",
        "give your letters a finish of your own.",
    ),
    "driftwood": (
        "grimalkin",
        "each band of the sky is its own arc about the sun, in flat colour; below, the sun's "
        "light breaks on the sea into gold and white dashes. the log lies backlit, its top "
        "edge gold, its end showing a ring.",
        "let the light shape every band.",
    ),
    "fernfall": (
        "quince",
        "a first entry and a win. each sail has its own size and cut, denser where it curves "
        "from the light; the main topsail is reefed, the fore course furled. the gunports "
        "shrink and close up towards the stern.",
        "density of characters is ascii's light and dark.",
    ),
    "saltmarsh raven": (
        "thornbury",
        "the sails stand at a slant, each built its own way: cloth on the upper right, a bare "
        "lattice on the upper left, a bay half covered on the lower right. off to the left, a "
        "raven on a fence post watches the mill.",
        "draw every repeat for itself.",
    ),
    "ember": (
        "vesper",
        "the fire grows out of the letters, every tongue its own shape, the tallest rising "
        "from the b's stem like a torch. inside the letters the fill is densest under the "
        "flames and thins towards their feet.",
        "one daring idea makes a logo.",
    ),
    "lynx": (
        "grimalkin",
        "the head is turned and tilted: the near ear and eye are bigger, the nose off centre. "
        "the ruff flares at the cheeks, then hangs in strands to the chin; beside it, a "
        "spotted shoulder under a pine bough.",
        "pick each character for its weight and direction.",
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


def cells_of(e):
    """The entry's cells, or None while its file is not there yet."""
    path = os.path.join(ROOT, e.path)
    return load_cells(path, e.rows) if os.path.exists(path) else None


def put_window(c, col, row, cells):
    """Draw rows of cells at (col, row); returns whether any colour-2 cell was redrawn."""
    recoloured = False
    for r, line in enumerate(cells):
        for x, cell in enumerate(line):
            if cell is None:
                continue
            ch, attr = cell
            fg, bg = attr & 15, (attr >> 4) & 7
            recoloured |= fg == 2 or bg == 2
            ch, fg, bg = without_colour2(ch, fg, bg)
            c.put(col + x, row + r, 0x20 if ch == 0 else ch, fg, bg)
    return recoloured


def excerpt(c, e, col, row):
    """Frame at (col, row) with a window of the entry; returns the caption."""
    ps.box(c, col, row, col + FRAME_W - 1, row + FRAME_H - 1)
    art = cells_of(e)
    if art is None:
        for r in range(row + 1, row + FRAME_H - 1):
            for x in range(col + 1, col + FRAME_W - 1):
                c.put(x, r, LIGHT, ps.RULE)
        msg = " the entry is still on its way "
        c.text(col + (FRAME_W - len(msg)) // 2, row + FRAME_H // 2 - 1, msg, ps.RULE)
        return "excerpt to come"
    h = min(WIN_H, e.rows)
    x0, y0 = WINDOWS[e.artist]
    assert x0 + WIN_W <= WIDTH and y0 + h <= e.rows, e.artist
    window = [art.cells[y0 + r][x0:x0 + WIN_W] for r in range(h)]
    recoloured = put_window(c, col + 1, row + 1 + (WIN_H - h) // 2, window)
    where = f"columns {x0 + 1}-{x0 + WIN_W}, rows {y0 + 1}-{y0 + h}"
    return where + (", green recoloured" if recoloured else "")


def title_bar(c, row, e):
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


def note(c, i, e):
    row = FIRST_BLOCK + i * BLOCK
    title_bar(c, row, e)
    # window and text, the sides alternating
    left = i % 2 == 0
    fcol = 0 if left else WIDTH - FRAME_W
    tcol = FRAME_W + 2 if left else 1
    frow = row + 1
    caption = excerpt(c, e, fcol, frow)
    assert len(caption) <= FRAME_W - 1, caption
    c.text(fcol + 1, frow + FRAME_H, caption, ps.RULE)

    juror, body, lesson = NOTES[e.artist]
    # the text centred on the frame's height: the note, a blank row, the lesson's two parts
    used = len(ps.wrap(body, TEXT_W)) + 2 + len(ps.wrap(lesson, TEXT_W))
    r = ps.para(c, tcol, frow + max(1, (FRAME_H - used) // 2), body, TEXT_W)
    r += 1
    c.text(tcol, r, "the lesson:", ps.ACCENT)
    sig = f"- {juror}"
    c.text(tcol + TEXT_W - len(sig), r, sig, ps.HEAD)
    r = ps.para(c, tcol, r + 1, lesson, TEXT_W, ps.BRIGHT)
    assert r <= frow + FRAME_H + 1, (e.artist, r - frow - FRAME_H - 1, "rows too many")
    assert tcol + TEXT_W <= WIDTH


def worked_example(c, ozone_entry):
    """The bog king in four passes, two frames a row, each labelled under its frame."""
    c.text(0, STAGE_TOP, "how the bog king was built:", ps.HEAD)
    c.text(28, STAGE_TOP, "ozone's toad in four passes, the bog left out", ps.BODY)
    for k, (name, label, cells) in enumerate(lessons.stages(STAGE_WINDOW)):
        col = (k % 2) * (WIDTH - STAGE_FRAME_W)
        row = STAGE_TOP + 1 + (k // 2) * (STAGE_WIN_H + 3)
        ps.box(c, col, row, col + STAGE_FRAME_W - 1, row + STAGE_WIN_H + 1)
        assert not put_window(c, col + 1, row + 1, cells)
        tag = f"{k + 1} {name}"
        c.text(col + 1, row + STAGE_WIN_H + 2, tag, ps.ACCENT if k == 3 else ps.HEAD)
        assert len(tag) + 1 + len(label) <= STAGE_FRAME_W - 1, label
        c.text(col + 2 + len(tag), row + STAGE_WIN_H + 2, label, ps.RULE)
    assert ozone_entry.rank == 1


def check_claims():
    """What the notes say of the standings holds: ozone was every juror's first choice, and
    fernfall won with its first entry."""
    ansi = st.ranked("ansi")
    jurors = range(len(st.JURORS))
    assert ansi[0].artist == "ozone"
    assert all(ansi[0].marks[j] > e.marks[j] for e in ansi[1:] for j in jurors)
    fernfall = next(d for d in st.artists() if d["artist"] == "fernfall")
    assert st.ranked("ascii")[0].artist == "fernfall" and fernfall["rounds"] == 1


def main():
    check_claims()
    c = Canvas(ROWS)
    row = ps.header(c, [(2, "tutorial")], (69,), seed=31, ink="heather", emblem="ramp", sky=False,
                    foot=None,
                    sub="the jurors' notes on every entry of 1997")
    row = ps.para(c, 2, row + 1,
                  "nine entries, best first, each beside a window cut from it. green pulses on "
                  "the menu, so windows holding it are recoloured, and say so.", 76)
    assert row <= STAGE_TOP - 1, row

    order = st.ranked("ansi") + st.ranked("ascii")
    assert len(order) == 9
    worked_example(c, order[0])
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
