"""The quillmoor 1997 menu: the label rows, then the logo over a moor at night.

The moon rises behind the far hills on the right; a long quill lies across the hills from the
heather on the left, its tip pointing at the moon. The logo stands in the sky, its letters lit
from below by the moon, so the end of the word nearest it is the brightest. Three hills
overlap, smaller and bluer as they go back: the far range in blue, the middle hill in magenta,
the near hill of red earth with a few clumps of heather. Everything here is typed in as half-block pixels
or cells. Colour 2 is the selection bar's colour and never appears here.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, FULL, UPPER, LOWER, LEFT, RIGHT, LIGHT, MEDIUM, DARK  # noqa: E402
import handmap as hm  # noqa: E402
import packstyle as ps  # noqa: E402

ROWS = 26  # the 26th row is never written
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu.ans")

LABEL_ROWS = [
    # (row, [(column, text), ...])
    (0, [(7, "      "), (13, "editorial"), (22, "  "), (24, "results"), (31, "  "),
         (33, "tutorial"), (41, "  "), (43, "hall of fame")]),
    (1, [(3, "ansi::.."), (11, "  "), (13, "halcyon"), (20, "  "), (22, "driftwood"), (31, "  "),
         (33, "ozone"), (38, "  "), (40, "pale comet"), (50, "  "), (52, "kestrel")]),
    (2, [(3, "ascii::.."), (12, " "), (13, "saltmarsh raven"), (28, "  "), (30, "fernfall"),
         (38, "  "), (40, "lynx"), (44, "  "), (46, "ember")]),
]
LABEL_SPANS = {0: (7, 54), 1: (3, 58), 2: (3, 50)}

ART_TOP = 3            # first artwork row

# ---------------------------------------------------------------------------------------------
# The logo: "quillmoor" in pixels, 21 rows from the top of the tall letters to the foot of the
# q. The moon is low on the right, so each letter is lit from below and from the right, and
# each a little more than the one before it: the q stays in its own shadow, the strokes of the
# middle letters catch the light on their moonward side, the o's and the r are rimmed in white.
# The shadow side of every stroke is blue.
LOGO_LEFT, LOGO_TOP = 3, 8          # column, pixel row
LOGO_KEY = {"W": 15, "C": 11, "c": 3, "b": 1}
LOGO = [
    "..........................c",
    ".....................C...cc..b",
    "....................CWC.bcc.bcc",
    ".....................c..bcc.bcc",
    "........................bcc.bcc",
    "........b.............b.bcc.bcc...........................bccc",
    "..bcccccc.bcc...bcc.bcc.bcc.bcc..bcccc..........bcccc....bcccccc..bcW.bC",
    ".bccccccc.bcc...bcc.bcc.bcc.bcC.bccccccccccc...bcccccc..bcC..bccC.bcccWCW",
    "bcc...bcc.bcc...bcc.bcc.bcc.bcW.bcC.bcccCcccC.bcC...bcC.bW....bCW.bCWW.bW",
    "bcc...bcc.bcc...bcc.bcc.bcC.bcW.bcC..bcC.bccC.bcC...bcC.bW....WCW.bCW..WW",
    "bc....bcc.bcc...bcc.bcC.bcC.bcC.bCC..bCC..bCC.bCW...bCW.bCW....bW.bCW...W",
    "bc....bcc.bcC...bcC.bcC.bcC.bCC.bCC..bCC..bCC.bCW...bCW.bCW....bW.bCW",
    "bcc...bcc.bcC...bcC.bcC.bcC.bCW.bCW..bCW..bCW.bCW...bCW.bCC...bCW.bCW",
    "bccC..bcC.CcCC..bCC.bcC.bcC.bCW.bCW..bCW..bCW.WCW...bCW.WCCW..bCW.bCW",
    ".bccccccC..CcccccWW.bcC.bCCWCWW.bWW..bWW..bWW..CcWWWWW...CWWWWWW..bWW",
    "...cccccC...CCCCWWW.CCC.cccWCWW.WWW..WWW..WWW...CWWWW......WWWW...WWW",
    "......bcW",
    "......bcW",
    "......bcc",
    "......bc",
    "......c",
]

# ---------------------------------------------------------------------------------------------
# The quill, its nib stuck in the heather on the left, lying across the hills with its tip at
# the moon. The shaft is one white pixel, bowed up as it rises. The vane above it is narrow and
# teal, split once, greying near the tip; the vane below is wider and light grey, with a few
# dark barbs slanting towards the tip, split in three places by wedges. Near the tip both close
# on the shaft a pixel at a time. The bare quill end is grey, the nib horn yellow.
QUILL_LEFT, QUILL_TOP = 0, 25
QUILL_KEY = {"W": 15, "w": 7, "g": 8, "c": 3, "y": 6, "Y": 14}
QUILL = [
    ".......................................................WWW",
    "...............................................cwwwWWWWw",
    "........................................ccc.cccWWWWwwww",
    ".......................................ccccWWWWw.www",
    "....................................cccWWWWwwwww",
    "..............................ccccccWWW.wwwggww",
    "............................cccccWWWwww..wwwg",
    "............................ccWWWwwwgww...w",
    ".........................cccWWwwwwwgggw",
    ".......................ccWWWwwwgggww",
    ".....................ccWWww..wwwg",
    ".....................WWwwww",
    "...................WWwwgg.w",
    ".................WWwwww",
    "...............WW",
    ".............ww",
    "...........YY",
    "..........y",
]

# ---------------------------------------------------------------------------------------------
# The moon, cell by cell: a round edge in half blocks (the left limb in right halves, the right
# limb in left halves), its seas in grey half blocks, so their edges are drawn to half a row,
# with medium shading where one fades out; each its own shape: the broad one down the left,
# a chain across the middle, a small one at the right limb. Its foot is
# behind the far ridge.
MOON_LEFT, MOON_TOP = 58, 13
MOON_KEY = {"u": (LOWER, 15, 0), "n": (UPPER, 15, 0), "L": (RIGHT, 15, 0), "R": (LEFT, 15, 0),
            "F": (FULL, 15, 0), "m": (MEDIUM, 15, 7), "g": (FULL, 7, 0),
            "T": (UPPER, 15, 7), "B": (LOWER, 15, 7)}
MOON = [
    "...uuuuuuuu...",
    ".LgggTFTggFFR.",
    "LBggggBFBBFFgR",
    "LFFBggFFggTmFR",
    ".LFFFBFFFFBFR.",
    "...nnnnnnnn...",
]

# ---------------------------------------------------------------------------------------------
# The land, pixel rows 28-47: three hills, one behind another, each a solid body with its own
# ridgeline. The far range in blue, its crest caught by the moon (B) on the slopes that face
# it; the middle hill in magenta, its moonward crest lit (M), its foot black in the valley; the
# near hill across the left and the foot, red earth lit along its crest (R), going black at
# its foot, with a few heather clumps (h, lit on top by H, a black shadow under them), bigger
# towards the front.
LAND_TOP = 28
LAND_KEY = {"k": 0, "b": 1, "B": 9, "m": 5, "M": 13, "r": 4, "R": 12, "h": 5, "H": 13}
LAND = [
    "................................................................................",
    "................................................................................",
    "........BBBBBB................................................................BB",
    ".....bbbbbbbBBBBBBB...................BBB...................................BBbb",
    "..bbbbbbbbbbbbBBBBBB.............bbbbbbbbBBBBB.............................Bbbbb",
    "bbbbbbbbbbbbbbbbbbbBBBB.......bbbbbbbbbbbbBBBBBBB.........................Bbbbbb",
    "bbbbbbbbbbbbbbbbbbbbBBBBBBBBbbbbbMMMMMMbbbbbbbBBBBBB..........bbbbb.....bBbbbbbb",
    "bbbbRRRRbbbbbbbbbbbbbbbBBbbbbbMMMmMMMMMMMMbbbbbbbBBBBBBBBbbbbbbbbbbbbbbbbbbbbbbb",
    "brrRrrrrRRRbbbbbbbbbbbbbbmmmmmmmmmmmmmmMMMMMMMbbbbbbBbbbbbbbbbbbbbMMMMMMmbbbbbbb",
    "rrrrrrrrrrrRRbbbbbbbmmmmmmmmmmmmmmmmmmmmmmMMMMMbbbbbbbbbbbbbbbbMMMmmmmmmmmmmmbbb",
    "rrrrrrrrrrrrrRRRmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmMMMMMbbbbbbbbmmmMmmmmmmmmmmmmmmmmm",
    "rrrrrrrrrrrrrrrrRRRRRRRRmmmmmmmmmmmmmmmmmmmmmmmMmmmMMmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "rrrrrhHHrrrrrrrrrrrrrrrrRRmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
    "rrrhhhhhHHHrrrrrrrrrrrrrrrRRRRRRmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmkkkkkmmmmmmmmm",
    "rrhhhhHHhhhHrrrrrrrrrrrrrrrrrrrrrrrrkkkkkkkkkkkkkkmmmmmmmmmmmkkkkkkkkkkkkkkkkmmm",
    "rhhhhhhhhhhhHrrrrrrrrhHHrrrhHrrrrrrrrrrRRRRRRRkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "khhhhhhhhhhhhrrrrrrrhhhhHrhhhHrrrrrrrrrrrrrrrrRRRRRRkkkkkkkkkRRrrrrrrrkkkkkkkkkk",
    "kkhhhhhhhhhhkkkkkkkhhhhhhHhhhhrrrrrrrrrrrrhHHrrrrrrrrrrrrrRRhhHrrrrrrrrrrrkkkkkk",
    "kkkkkkkkkkkkkkkkkkkhhhhhhhhhhhkrrrrrrrrrrhhhhHrrrrrrrrrrrrrhhhhHrrrrrrrhHrrrrrrr",
    "kkkkkkkkkkkkkkkkkkkkkkkhhhkkkkkkkkkkkkkkkkkkkkkkrrrrrrrrrrrrkkkrrrrrrrrkkrrrrrrr",
]

# Stars placed by hand: (column, row, character, colour). Brighter ones away from the moon.
STARS = [
    (2, 4, "+", 11), (9, 5, 0xFA, 7), (14, 4, 0xF9, 8), (36, 4, 0xFA, 9), (41, 5, "*", 15),
    (46, 4, 0xF9, 8), (52, 5, 0xFA, 7), (58, 4, "+", 9), (63, 6, 0xF9, 8), (70, 5, 0xFA, 7),
    (76, 4, "*", 15), (77, 7, 0xF9, 8), (1, 9, 0xFA, 9), (2, 13, 0xF9, 8), (14, 13, 0xFA, 7),
    (77, 11, 0xFA, 9), (76, 13, "+", 11), (5, 12, 0xF9, 1), (47, 15, 0xF9, 8), (32, 15, 0xFA, 9),
    (56, 12, 0xF9, 8), (3, 15, 0xFA, 7),
]


def main():
    c = Canvas(ROWS)

    # --- the label rows, exactly as the menu expects them
    for row, parts in LABEL_ROWS:
        for col, s in parts:
            c.text(col, row, s, 7, 0)

    # --- the moon, the land in front of it (the far ridge hides the moon's foot), the quill
    hm.cells(c, MOON, MOON_KEY, MOON_LEFT, MOON_TOP)
    hm.draw(c, hm.read(LAND, LAND_KEY, 0, LAND_TOP), over=True)
    for col, row, ch, fg in STARS:
        if c.get(col, row) is None:
            c.put(col, row, ch, fg)

    bad = []
    hm.draw(c, hm.read(LOGO, LOGO_KEY, LOGO_LEFT, LOGO_TOP), conflicts=bad)
    assert not bad, bad
    hm.draw(c, hm.read(QUILL, QUILL_KEY, QUILL_LEFT, QUILL_TOP), conflicts=bad, over=True)
    if bad:
        print("quill over the land, cells where the land keeps its dim pair:", bad)

    # --- the frame, and the small print set into its foot
    frame(c)
    credit = " the fourth round  ::  ansi and ascii art  ::  released 21 june 1997 "
    col = (WIDTH - len(credit)) // 2
    for i, ch in enumerate(credit):
        if ch != " ":
            c.put(col + i, 24, ch, 13 if ch == ":" else 8)
        else:
            c.put(col + i, 24, " ", 7, 0)

    check(c)
    c.save(OUT, "quillmoor 1997", "larkspur", "quillmoor", "19970621")
    back = ps.check_file(OUT, ROWS)
    check(back)


def frame(c):
    """A thin frame round the picture: its top edge is the ground the label rows stand on, the
    small print is set into its foot."""
    c.put(0, ART_TOP, 0xDA, 8)
    c.put(WIDTH - 1, ART_TOP, 0xBF, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, ART_TOP, 0xC4, 8)
    for r in range(ART_TOP + 1, 24):
        for x in (0, WIDTH - 1):
            c.put(x, r, 0xB3, 8)
    c.put(0, 24, 0xC0, 8)
    c.put(WIDTH - 1, 24, 0xD9, 8)
    for x in range(1, WIDTH - 1):
        c.put(x, 24, 0xC4, 8)


def check(c):
    # label rows: every cell empty or 0x07, text exactly in place
    for row, parts in LABEL_ROWS:
        expect = {}
        for col, s in parts:
            for i, ch in enumerate(s):
                expect[col + i] = ord(ch)
        for col in range(WIDTH):
            cell = c.get(col, row)
            if col in expect:
                assert cell == (expect[col], 0x07), (row, col, cell)
            else:
                assert cell is None, (row, col, cell)
        lo, hi = LABEL_SPANS[row]
        assert min(expect) == lo and max(expect) == hi, (row, min(expect), max(expect))
    labels = {0: "             editorial  results  tutorial  hall of fame",
              1: "   ansi::..  halcyon  driftwood  ozone  pale comet  kestrel",
              2: "   ascii::.. saltmarsh raven  fernfall  lynx  ember"}
    for row, s in labels.items():
        got = "".join(chr(c.get(i, row)[0]) if c.get(i, row) else " " for i in range(len(s)))
        assert got == s, (row, got)
    # row 25 is never written
    assert all(c.get(x, 25) is None for x in range(WIDTH))
    ps.check(c, ROWS)



if __name__ == "__main__":
    main()
