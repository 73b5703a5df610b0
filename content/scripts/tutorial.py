"""Section "tutorial": how the bog king was built, then the jurors' notes on all nine entries,
each beside a window cut from the entry.

The windows are cut from the entries' own .ans files when this script runs, so note and picture
always show the same art; until an entry's file exists a dark grey frame holds its place. The
worked example takes the winner's toad apart into the passes it is built from (lessons.py).

Colour 2 is the menu's selection bar, so only three entries may use it and this page never does.
Windows are cut where an entry has no green when that shows what the note is about; where a window
must hold green, every colour-2 cell is drawn in solid cyan instead (a colour of the same
darkness, so lines and blades drawn over it stay as they were), and its caption says so.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, load_cells  # noqa: E402
import lessons  # noqa: E402
import packstyle as ps  # noqa: E402
import standings as st  # noqa: E402

ROWS = 218  # the 218th row is never written
SHOWN = 217
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(HERE, "..", "tutorial.ans")

# Everything on the page, headings as well as text, stands between these margins.
LEFT_EDGE, RIGHT_EDGE = 2, WIDTH - 3

# The worked example: four passes in two rows of two frames.
STAGE_TOP = 14
STAGE_FRAME_W, STAGE_WIN_H = 37, 11
STAGE_GAP = RIGHT_EDGE + 1 - LEFT_EDGE - 2 * STAGE_FRAME_W
STAGE_WINDOW = (13, 0, STAGE_FRAME_W - 2, STAGE_WIN_H)  # column, row, width, height in the toad

# A note: its title bar, then the frame with the window beside the text, then the caption.
FRAME_W, FRAME_H = 44, 16
WIN_W, WIN_H = FRAME_W - 2, FRAME_H - 2
TEXT_GAP = 2
TEXT_W = RIGHT_EDGE + 1 - LEFT_EDGE - FRAME_W - TEXT_GAP
BLOCK = FRAME_H + 3
FIRST_BLOCK = STAGE_TOP + 1 + 2 * (STAGE_WIN_H + 3) + 1

# A colour-2 cell of a window is drawn with this colour instead.
GREEN_STAND_IN = 3

# Each entry's window (0-based column and row of its top left cell, and optionally its height
# in rows when fewer rows keep the entry's green out), chosen to show what its note talks about.
WINDOWS = {
    "ozone": (23, 7, 12),
    "pale comet": (36, 0),
    "kestrel": (0, 0, 12),
    "halcyon": (8, 1),
    "driftwood": (4, 3),
    "fernfall": (5, 8),
    "saltmarsh raven": (25, 0),
    "ember": (16, 1),
    "lynx": (4, 0),
}

NOTES = {
    "ozone": (
        "vesper",
        "every juror's first choice. here the long mouth and the pale throat over the near "
        "arm. on the haunch brown turns to red through a stripe of \u2592 and \u2591 that "
        "keeps its column for rows at a time, so it reads as a stripe, not a curve. lower "
        "down the near hand is three white-tipped stubs on the pad.",
        "a big clear shape carries a picture.",
    ),
    "pale comet": (
        "thornbury",
        "the tail is nested bands of white, light cyan, cyan and blue, each ending at its own "
        "point, so the comet cools as it goes; only the last few cells are shading. below, "
        "the tower is lit on the comet side, but its dome is a grey lump with a black slit on "
        "the far side, and no telescope can be read.",
        "a ramp of plain colours beats dither.",
    ),
    "kestrel": (
        "vesper",
        "flat comic colour, no shading characters. he hovers, both wings raised and bent at "
        "the wrist, the dark primaries parted at the tips; grey head turned right, a black "
        "moustache under the eye, rufous back spotted black, the grey tail fanned with a "
        "black band and a white tip. the mouse and its balloon are off to the right.",
        "in a cartoon, markings do the work.",
    ),
    "halcyon": (
        "quince",
        "the artist's own name in leaning capitals, every stroke lit on its upper left edge "
        "and darkening to the lower right, but the same brown and red accent cells sit in "
        "the same rows of every letter. the kingfisher stands on the l: dotted blue head, "
        "grey bill, orange breast. the water under the word is broken blocks; no letter "
        "can be read in it.",
        "give your letters a finish of your own.",
    ),
    "driftwood": (
        "grimalkin",
        "the sky is full-width bands of blue, magenta, red and light red stacked like slabs, "
        "with a black slab near the top and a blue patch in the red; they do not bend round "
        "the sun, a pile of bars on the sea line. its path breaks on the sea into lines of "
        "gold and white. the log's near end shows its rings; its right half is a black mass.",
        "bend the bands round their light.",
    ),
    "fernfall": (
        "quince",
        "a first entry and a win. the sheer sweeps up to the bow and the poop, broken by the "
        "deadeyes of the channels; the ports and the wale follow it. the hull is thin and "
        "runs into a sea that is a busy wall of like wave pieces. the sails are all one box, "
        "the mast through its middle, each shaded .:;% to its lower right.",
        "density of characters is ascii's light and dark.",
    ),
    "saltmarsh raven": (
        "thornbury",
        "the mill's sails stand in a cross, each built its own way: cloth on the upper right, "
        "a bare lattice on the upper left, a strip of cloth on the lower left, the outer bay "
        "half covered on the lower right. in the corner a raven on a fence post watches.",
        "draw every repeat for itself.",
    ),
    "ember": (
        "vesper",
        "the flames rise out of the letters as tongues, though the ones over the m and the "
        "second e are near copies. the letters are hollow outlines, each stem a plain "
        "column of : and | from top to bottom, with no fill that pales along the stroke.",
        "one daring idea makes a logo.",
    ),
    "lynx": (
        "grimalkin",
        "the ear and eye on the right are the bigger, and the two eyes are drawn in "
        "different styles. the left ruff is a wedge of the same % ; : rows. from the right "
        "ear the back falls away into a spotted shoulder, a block of o % ; that ends in a "
        "straight wall of |, under a pine bough.",
        "pick each character for its weight and direction.",
    ),
}


def without_colour2(ch, fg, bg):
    """A cell that uses colour 2 drawn with the stand-in colour, keeping its character."""
    return ch, GREEN_STAND_IN if fg == 2 else fg, GREEN_STAND_IN if bg == 2 else bg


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
    x0, y0, *height = WINDOWS[e.artist]
    h = min(WIN_H, e.rows, *height)
    assert x0 + WIN_W <= WIDTH and y0 + h <= e.rows, e.artist
    window = [art.cells[y0 + r][x0:x0 + WIN_W] for r in range(h)]
    recoloured = put_window(c, col + 1, row + 1 + (WIN_H - h) // 2, window)
    where = f"columns {x0 + 1}-{x0 + WIN_W}, rows {y0 + 1}-{y0 + h}"
    return where + ("; green as cyan" if recoloured else "")


def title_bar(c, row, e):
    cat = e.category
    col = LEFT_EDGE
    c.text(col, row, cat, ps.BRIGHT)
    c.text(col + len(cat) + 1, row, "::", ps.ACCENT)
    place = st.ordinal(e.rank)
    c.text(col + len(cat) + 4, row, place, ps.ACCENT if e.rank == 1 else ps.BODY)
    name_col = col + len(cat) + 4 + len(place) + 1
    c.text(name_col, row, e.artist, ps.HEAD)
    c.text(name_col + len(e.artist) + 1, row, "-", ps.RULE)
    c.text(name_col + len(e.artist) + 3, row, e.title, 3)
    pts = f"{e.total} points"
    marks = " ".join(str(m) for m in e.marks)
    tail = f"{marks} = {pts}"
    start = name_col + len(e.artist) + 3 + len(e.title) + 1
    tail_col = RIGHT_EDGE + 1 - len(tail)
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
    fcol = LEFT_EDGE if left else RIGHT_EDGE + 1 - FRAME_W
    tcol = LEFT_EDGE + FRAME_W + TEXT_GAP if left else LEFT_EDGE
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
    assert tcol + TEXT_W <= RIGHT_EDGE + 1


def worked_example(c, ozone_entry):
    """The bog king in four passes, two frames a row, each labelled under its frame."""
    title = "how the bog king was built:"
    c.text(LEFT_EDGE, STAGE_TOP, title, ps.HEAD)
    c.text(LEFT_EDGE + len(title) + 1, STAGE_TOP, "ozone's toad in four passes, the bog left out",
           ps.BODY)
    for k, (name, label, cells) in enumerate(lessons.stages(STAGE_WINDOW)):
        col = LEFT_EDGE + (k % 2) * (STAGE_FRAME_W + STAGE_GAP)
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
    row = ps.para(c, LEFT_EDGE, row + 1,
                  "nine entries, best first, each beside a window cut from it. colour 2 is the "
                  "menu's selection bar.",
                  RIGHT_EDGE + 1 - LEFT_EDGE)
    assert row <= STAGE_TOP - 1, row

    order = st.ranked("ansi") + st.ranked("ascii")
    assert len(order) == 9
    worked_example(c, order[0])
    for i, e in enumerate(order):
        note(c, i, e)

    end = FIRST_BLOCK + 9 * BLOCK
    assert end <= SHOWN - 2, end
    ps.rule(c, SHOWN - 2, LEFT_EDGE, RIGHT_EDGE)
    bye = "that is all for 1997. pick up a pen, or a cursor, and see you on the moor."
    c.text(LEFT_EDGE + (RIGHT_EDGE + 1 - LEFT_EDGE - len(bye)) // 2, SHOWN - 1, bye, ps.BODY)

    ps.check(c, ROWS)
    assert all(c.get(x, ROWS - 1) is None for x in range(WIDTH))
    c.save(OUT, "tutorial", "the jurors", "quillmoor", "19970621")
    ps.check_file(OUT, ROWS)


if __name__ == "__main__":
    main()
