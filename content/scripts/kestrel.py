"""kestrel: "a very small rock", a small comic for the quillmoor 1997 ansi round.

A male kestrel hangs in the wind over a meadow, as kestrels do, seen from behind: both wings raised
and spread, each bent at the wrist, the dark hand reaching out with its primaries parted at the tip;
the tail fanned below him, grey with a black band and a white tip. Blue-grey head turned in profile
towards the mouse, yellow eye-ring and cere, the black moustache under the eye, white cheek;
rufous back and wing coverts spotted black. Below, between two stones and a pebble, a mouse has
curled up tight and insists, in the balloon that comes from it, that it is one of them.

Behind: far hills in light blue, nearer ones in cyan lit on a few crests, on the right a hedge
with two trees; the hills are lower where the bird's tail hangs. The meadow is colour 2, light
green blades short and sparse near the hedge, tufts further forward, a fringe of tall blades
along the bottom edge; a worn path winds from the hedge to the front, narrow far off and wide
near.

Every part is typed as a map of half-block pixels, one letter a colour; the hills are typed as
the height of their skyline at each column. Flat colour, as a comic is drawn; the words are
lettering on the balloon.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 18
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-5-kestrel.ans")

# K black  b blue (sky)  B light blue (far hills)  c cyan (near hills)  W white  w light grey
# k dark grey  n brown (rufous)  Y yellow  g green (hedge and meadow; colour 2)  G light green
# R light red (the mouse's ear, nose and tail)  C light cyan (the lit crests)
COLOURS = {"K": 0, "b": 1, "B": 9, "c": 3, "W": 15, "w": 7, "k": 8, "n": 6, "Y": 14, "g": 2,
           "G": 10, "R": 12, "C": 11}

LINES = ["i'm not a mouse.", "i'm a very", "small rock."]
BALLOON_AT = (57, 2)  # column, pixel row of the balloon's top left
BALLOON_W = 22
TEXT_ROW = 2  # the text row of the first line
BIRD_AT = (1, 1)
STONES_AT = (50, 24)
SKYLINE_TOP = 16  # a skyline digit d puts the hill's top at pixel row 16 + d
HILLS_FOOT = 25


def see_through(rows):
    """A map typed with '.' for the pixels it leaves alone."""
    return [r.replace(".", " ") for r in rows]


def main():
    sheet = Sheet(ROWS)
    sheet.paint(["b" * 80] * (2 * ROWS), COLOURS)
    check_map([FAR, NEAR], 80, 2, "skylines")
    for x in range(80):
        for y in range(SKYLINE_TOP + int(FAR[x]), HILLS_FOOT):
            sheet.set(x, y, COLOURS["B"])
        for y in range(SKYLINE_TOP + int(NEAR[x]), HILLS_FOOT):
            sheet.set(x, y, COLOURS["c"])
        if NEAR_LIT[x:x + 1] == "^":
            sheet.set(x, SKYLINE_TOP + int(NEAR[x]), COLOURS["C"])
    check_map(MEADOW, 80, 12, "MEADOW")
    check_map(HEDGE, 80, 7, "HEDGE")
    sheet.paint(MEADOW, COLOURS, 0, 24)
    sheet.paint(HEDGE, COLOURS, 0, 18)
    sheet.paint(PATH, COLOURS, 0, 24)
    for x, y, rows in CLOUDS:
        sheet.paint(rows, COLOURS, x, y)
    sheet.paint(see_through(BIRD), COLOURS, *BIRD_AT)
    sheet.paint(see_through(STONES), COLOURS, *STONES_AT)
    sheet.paint(BALLOON, COLOURS, *BALLOON_AT)
    for x, bottom, rows in CLUMPS:
        sheet.paint(see_through(rows), COLOURS, x, bottom - len(rows) + 1)
    c0 = BALLOON_AT[0]
    for i, line in enumerate(LINES):
        col = c0 + (BALLOON_W + 1 - len(line)) // 2
        for j, ch in enumerate(line):
            sheet.cell(col + j, TEXT_ROW + i, ord(ch), 0, 7)
    sheet.text(1, ROWS - 1, "kestrel", 10, 2)
    canvas = sheet.canvas()
    assert not sheet.clashes, f"two bright pixels in one cell: {sheet.clashes}"
    canvas.save(OUT, "a very small rock", "kestrel", "quillmoor", "19970524")
    uses2 = 0
    for c, r, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        uses2 += attr & 0x0F == 2 or (attr >> 4) & 7 == 2
    assert uses2 > 0, "the meadow is colour 2"


# The bird, seen from behind: '.' leaves the sky.
BIRD = [
    "..............nn",
    "....KKKKKkkkknnnn",
    "..KKkkkkkkkkkknnKnn.......kwww........nnn",
    "KKk.kkkkkkkkkknnnnn......kwwwww......nnnnnkkkKKKKK",
    "...Kk.KkkkkkkkknnnK.....kwwwYKYw....nnnKnkkkkkkkkkkK",
    "......Kk.kkkkkkknnnn....kwwWKwwYkk..nnnnnkkkkK.kK.KK",
    ".........KkkkkKkknnn....kwWWKWWwKK.nnnnnkkkkK.K",
    "...........KkkkKknnnn....kWKWWWW..nnnKnkkK.K",
    "..............KkknnnKn...nwKWWWn.nnnnnkK",
    "...............KkknnnnnnnnnnnnnWnnKnnkK",
    "...............kKkknnnnnnnnnnKnnnnnKk",
    "................KkkknKnnnnnKnnnnnnkK",
    ".................KkkknnnnnnnnnKnkK",
    "...................KkKknnnKnnnnYK",
    ".....................KkknwwwwkYK",
    ".......................kwwwwwkk",
    "......................kwwwwwwwkk",
    ".....................kwwwwwwwwwkk",
    "....................KwwwwwwwwwwkK",
    "....................WKwwwwwwwwkKW",
    ".....................WKKKKKKKKKKW",
    "......................WWW.WWW.WW",
]

# The skylines, one digit a column: the far hills, then the near ones (low behind the tail).
FAR = "44333322223333444556677889999999999999887765544333332222111111222233334444444455"
NEAR = "76554444555666777888888888888888888888877766665555444444444555555566666666555555"
# Where the near hills' crest catches the light (light cyan on its top pixel).
NEAR_LIT = " ^  ^^                                    ^^      ^^"
# The hedge along the right half, its two trees, from pixel row 18.
HEDGE = [
    "                                                                                ",
    "                                             gg                                 ",
    "                                           gGggg                      g         ",
    "                                          gGGgggg       g            gGgg       ",
    "                                          Ggggggggg   ggg  g        gGgggg g    ",
    "                                          ggggggggggggggggggg  gg gggggggggggggg",
    "                                          gggggggggggggggggggggggggggggggggggggg",
]
# The meadow from pixel row 24 (a space lets the hill show): sparse short blades at the
# back, the fringe at the bottom.
MEADOW = [
    "gG   ggGg   gggGg  gGgg    gGgg  gggG   gGgGggggggGgGgggggggggggGgggGgGggggggGgg",
    "gggggGgggggggggGggggggggggggggGgGgggggggggggggGgggggggggggGggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gGggggggggGgggggggGgggggggGggggggggGggggggggGgggggggGggggggggGggggggggGgggggggGg",
    "gGggGggggGGggggGggGggggGggGggggGgggGggggGgggGgggGgggGggggGgggGggggGgggGgggGgggGg",
    "GgGGgGggggGGgGggGggGgGggGgGGggggGgGgGgGggGgggGGggGgGgGggggGgggGggGgGgggGgGgGgGgG",
    "GGGGGGGgGGGGGGGgGGGGGGGgGGGGGGGGGGGGGGGGgGGGGGGGgGGGGGGgGGGGGGGGgGGGGGgGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
]
# A worn path through the meadow, from the gap in the hedge to the front, from pixel row 24.
PATH = [
    "                                            nn",
    "                                           nnn",
    "                                          nnn",
    "                                        nnnnn",
    "                                     nnnnnnn",
    "                                   nnnnnnnn",
    "                                  nnnnnnnn",
    "                                nnnnnnnnnn",
    "                             nnnnnnnnnnnn",
    "                            nnnnnnnnnnnnn",
    "                           nnnnnnnnnnnnnnn",
    "                           nnnnnnnnnnnnnnnn",
]

# Clouds: column, pixel row, map.
CLOUDS = [
    (2, 11, ["      WWW       ",
             "  WW WWWWWW     ",
             " WWWWWWWWWWWWW  ",
             "WWWWWWWWWWWWWWWW",
             " wwwWWwwwwwwwww ",
             "   wwww  www    "]),
    (69, 13, ["   WWW    ",
              " WWWWWWW  ",
              "WWWWWWWWWW",
              " wwwwwwwww"]),
]


# Two stones, the mouse curled between them (ear, eye, nose and tail), a pebble.
STONES = [
    "",
    "   Wwwww",
    " WWwwwwwwk            Www",
    "Wwwwwwwwwwk  RR     Wwwwwk",
    "wwwwwwwwwkk wRwwwk Wwwwwwwk",
    "wwwwwwwwkkKwwwwwKkKwwwwwwkk",
    "kwwwwwwkkKKkwwwwwwRkwwwwkkKWw",
    " kkkkkkkkRKkkwwwkkKKkkkkkKwwk",
    "  KKKKKKKKRKKKKKKKKKKKKKKKKKK",
]

# The balloon and its tail, pointing down at the mouse.
BALLOON = [
    "    WWWWWWWWWWWWWW    ",
    "  WWwwwwwwwwwwwwwwwk  ",
    " Wwwwwwwwwwwwwwwwwwwk ",
    "Wwwwwwwwwwwwwwwwwwwwwk",
    "Wwwwwwwwwwwwwwwwwwwwwk",
    "Wwwwwwwwwwwwwwwwwwwwwk",
    "Wwwwwwwwwwwwwwwwwwwwwk",
    " wwwwwwwwwwwwwwwwwwwk ",
    "  kwwwwwwwwwwwwwwwkk  ",
    "    kkkkwwwkkkkkkk    ",
    "        Wwk           ",
    "        Wwk           ",
    "        Wk            ",
    "        Wk            ",
    "        k             ",
]

# Tufts and clumps drawn one by one: column, bottom pixel row, map.
CLUMPS = [
    (3, 29, ["G.G", ".G."]),
    (11, 28, [".G", "GG"]),
    (19, 29, ["G..G", ".GG."]),
    (30, 28, ["G.", ".G"]),
    (46, 30, ["G.G.G", ".GGG."]),
    (46, 28, [".G.", "G.G"]),
    (26, 30, ["G...", ".G.G", "..GG"]),
    (7, 31, ["G..G.", ".G.G.", "..GG."]),
    (42, 31, ["..G.", "G.G.", ".GGG"]),
    (14, 32, ["G....", ".G.G.", ".GG.G"]),
    (22, 32, [".G..", "G.G.", ".GGG"]),
    (66, 25, ["G.G"]),
    (32, 31, ["G.", ".G"]),
    (43, 27, [".G", "G."]),
    (76, 27, [".G", "GG"]),
    (45, 32, ["Y...", "g.G.", ".GG."]),
]


if __name__ == "__main__":
    main()
