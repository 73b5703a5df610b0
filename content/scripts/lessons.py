"""The tutorial's worked example: the bog king's head in four passes, built from ozone's own maps.

ozone typed the toad as a map of half-block pixels (black ink lines, flat fills, a light green rim
and white glints) and put the shading characters on a second layer of whole cells. The passes take
those layers apart: the sketch is the toad's silhouette in light grey and its ink lines in dark
grey; the flat pass fills every area with its colour and leaves the lines out (each line pixel
takes the colour around it); the shaded pass adds the shading cells; the edged pass puts back the
ink lines, the rim and the glints, which is the toad exactly as in the entry. The bog behind him
is left out, so no pass needs colour 2 (on the menu the selection bar).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import WIDTH  # noqa: E402
from pixelmap import Sheet  # noqa: E402
import ozone  # noqa: E402

INK, RIM, GLINT = "K", "L", "W"
OUTLINE_LETTER, OUTLINE = "O", 7  # the sketch's silhouette, light grey
PENCIL_LETTER, PENCIL = "P", 8  # the sketch's inner lines, dark grey
BEFORE_EDGES = {RIM: "n", GLINT: "Y"}  # before the last pass: the colour under the rim and glints

# The toad's own shading cells; the glow's and the water's belong to the bog.
TOAD_SHADES = {k: v for k, v in ozone.SHADES.items() if k not in ("a", "w")}

PASSES = [
    ("sketch", "silhouette and ink lines"),
    ("flat", "each area one colour"),
    ("shaded", "shading where colours meet"),
    ("edged", "the ink lines and the glints"),
]


def _toad_map():
    """The toad's pixels as {(x, y): letter}."""
    ax, ay = ozone.TOAD_AT
    return {(ax + x, ay + y): ch for y, line in enumerate(ozone.TOAD)
            for x, ch in enumerate(line) if ch != " "}


def _sketch(pix):
    """Pencil: the silhouette (every pixel on the toad's edge) in light grey, the ink lines
    inside it in dark grey."""
    def edge(x, y):
        return any((x + dx, y + dy) not in pix for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    out = {p: PENCIL_LETTER for p, ch in pix.items() if ch == INK}
    out.update({p: OUTLINE_LETTER for p in pix if edge(*p)})
    return out


def _flat(pix):
    """Every ink pixel takes the commonest colour of its neighbours, growing in from the fills,
    and the rim and glints the colour under them."""
    out = {p: BEFORE_EDGES.get(ch, ch) for p, ch in pix.items()}
    ink = {p for p, ch in out.items() if ch == INK}
    while ink:
        filled = {}
        for x, y in ink:
            near = [out[q] for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))
                    if q in out and q not in ink]
            if near:
                filled[(x, y)] = max(sorted(set(near)), key=near.count)
        assert filled, "ink with no fill around it"
        out.update(filled)
        ink -= set(filled)
    return out


def _toad(step):
    """The toad alone after pass `step` (0-3), as a canvas of the entry's size."""
    pix = _toad_map()
    if step == 0:
        pix = _sketch(pix)
    elif step < 3:
        pix = _flat(pix)
    colours = dict(ozone.COLOURS, **{PENCIL_LETTER: PENCIL, OUTLINE_LETTER: OUTLINE})
    sheet = Sheet(ozone.ROWS)
    for (x, y), ch in pix.items():
        sheet.set(x, y, colours[ch])
    if step >= 2:
        # only the cells that lie on the toad: the rest of the layer is the bog's
        cells = [
            "".join(ch if ch in TOAD_SHADES else " " for ch in line) for line in ozone.CELLS
        ]
        sheet.shade(cells, TOAD_SHADES)
    canvas = sheet.canvas()
    assert not sheet.clashes, sheet.clashes
    return canvas


def stages(window):
    """The four passes cut to window (column, row, width, height): a list of (name, label,
    rows of cells), each row a list of cells or None."""
    x0, y0, w, h = window
    assert x0 + w <= WIDTH and y0 + h <= ozone.ROWS
    out = []
    for step, (name, label) in enumerate(PASSES):
        canvas = _toad(step)
        rows = [[canvas.cells[y0 + r][x0 + x] for x in range(w)] for r in range(h)]
        out.append((name, label, rows))
    return out
