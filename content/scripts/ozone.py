"""ozone: "the bog king", a crowned toad on his lily pad in a bog that glows green at night, for the
quillmoor 1997 ansi round.

The picture is typed as maps of half-block pixels, one letter a colour (PIXELS, 80 x 48, the bog;
TOAD, the king himself, laid over it), with a map of whole cells (CELLS, 80 x 24) for the few
shading characters, each put by hand where the skin turns from the light. The king sits on his pad
seen three-quarters from the side, his head turned to the left: the near eye big under its heavy lid
and the far one a sliver, the crown knocked askew between them, the mouth a long curve back under
the cheek to its corner below the round eardrum, a fold running from the eardrum back to the knee to
part the head from the shoulder, the pale throat. His near arm is braced forward on the pad, the
hand's four fingers splayed, each its own length; the far arm stands back in the shadow under his
chest; the great haunch is folded at his back, its foot along the pad with the toes forward. The
warm light comes from the front left: the face, the arm and the front of the haunch are lit, and the
haunch turns through half tones into red shadow that wraps under it to the pad; the top of the back
is lit along its edge and its warts sit in small clusters, each a lit bump with a shadow under it;
the glow behind him rims his back and hump in light green. Dead trees stand black against the glow
on the far bank, which lies mirrored in broken strokes on the black water; cattails and reeds at the
sides. The pad is wide, split by its notch at the front, its rim and near edges lit, its veins
running out from the notch, and his shadow on it.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiwriter import LIGHT, MEDIUM, DARK  # noqa: E402
from entrykit import check_ansi_entry  # noqa: E402
from pixelmap import Sheet, check_map  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ansi-3-ozone.ans")

# . black  g green (the glow; colour 2)  L light green  b blue
# K black outline  r red (deep shadow)  n brown  Y yellow (gold)  W white  R light red (gems)
COLOURS = {".": 0, "K": 0, "g": 2, "L": 10, "b": 1, "r": 4, "n": 6,
           "Y": 14, "W": 15, "R": 12}

# The shading cells: letter -> (character, foreground, background).
SHADES = {
    "a": (LIGHT, 2, 0),     # the glow thinning into the dark
    "p": (LIGHT, 14, 6),    # skin: brown catching the light
    "q": (MEDIUM, 14, 6),
    "s": (DARK, 14, 6),
    "u": (LIGHT, 6, 4),     # skin: brown turning into its red shadow
    "v": (MEDIUM, 6, 4),
    "x": (LIGHT, 4, 0),     # red shadow going black underneath
    "X": (MEDIUM, 4, 0),
    "w": (LIGHT, 1, 0),     # water
}


def main():
    check_map(PIXELS, 80, 2 * ROWS, "PIXELS")
    check_map(CELLS, 80, ROWS, "CELLS")
    sheet = Sheet(ROWS)
    sheet.paint(PIXELS, COLOURS)
    sheet.paint(TOAD, COLOURS, *TOAD_AT)
    sheet.shade(CELLS, SHADES)
    sheet.text(74, ROWS - 1, "ozone", 10, 0)
    canvas = sheet.canvas(blank_ground=(2,))
    assert not sheet.clashes, sheet.clashes
    canvas.save(OUT, "the bog king", "ozone", "quillmoor", "19970521")
    fg2 = bg2 = selected = 0
    for _, _, _, attr in check_ansi_entry(OUT, ROWS, canvas):
        fg2 += attr & 0x0F == 2
        bg2 += (attr >> 4) & 7 == 2
        selected += attr == 0x20
    # the glow is colour 2, as foreground and as background, blank cells of it among them
    assert fg2 >= 80 and bg2 >= 80 and selected > 0, (fg2, bg2, selected)


PIXELS = [
    "............................gggLLLLLLgLLLLLLLLLggggggg..........................",
    "..................Y....gggggLLLLLLLLLLLLLLLLLLLLLLgggggggg......................",
    "....................gggggggLLLLLLLLLLLLLLLLLLLLLLLLLgggggggggg..................",
    ".................ggggggggggLLLLLLLLLLLLLLLLLLLLLLLLgggggggggggg.................",
    "............K...gggKggggggggLLLLLLLLLLLLLLLLLLLLLggggggggggggYgggg..............",
    "......K....KK.ggggKgggggggggggLLLLLLLLLLLLLLLLLggggggggggggggggggggg............",
    ".......K...KggggggKggggggggggggggggggggggggLLLLLggggggggggggggggggggg...........",
    ".......K..KKgggggKggggggggggggggggggggggggLLLLLLLLggggggggggggggggggggg.........",
    "........KgKgggggKgggggggggggggggggggggggggLgggggLLLggggggggggggggggggggg........",
    "........gKKgggKKgggKgggggggggggggggggggggggggggggLLLLLLLggggggggggggggggg.......",
    ".......ggKKgKKggKKKgggggggggggggggggggggggggggggggLLLLLLLLggggggggggggggggg.K...",
    "......ggKKKKgggKggggggggggggggggggggggggggggggggggggggggLLLggggggggggggggggKK...",
    ".....gggKKKgggKggggggggggggggggggggggggggggggggggggggggggLLLLLgggggggggggggK..K.",
    "....ggggKKggggKggggggggggggggggggggggggggggggggggggggggggggLLLLLggggggggggKKKK..",
    "....gggKKKgggKggggggggggggggggggggggggggggggggggggggggggggggggLLLggggYggggKKgg..",
    "...ggggKKKKKKKggggggggggggggggggggggggggggggggggggggggggggggggLLLLgKggggggKKgg..",
    "..gggggKKKggggKgggggggggggggggggggggggggggggggggggggggggggggggLLLLLLKggggKKgggg.",
    ".gggggKKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggLLKggggKKggggg",
    ".gggggKKKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggLLKKggKKggggg",
    "ggggggKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggLLLLggKKKgggggg",
    "gggggKKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggLLLggggKKgggggg",
    "gggggKKKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggLLLgggKKggggng",
    "gggggKKKgggggggggggggggggggggggggggggggggggggggggKggggggggggggggggLLLgggKKggggYn",
    "ggggKKKgggggggggggggggggKggggggggggggggggggggggggKgggggggggggggggggLLKgKKLLLLYnr",
    "ggKgKKKgggggggggggggggggKgggggggggggggggKggggggggKggggggggggggKggggLLKgKKggggYnr",
    "ggKgKKKgggggggKgggggggggKgKgggggggggggggKggKgggggKgKggggggggggKggggLLKgKKggggYnr",
    "ggKKKKKggKggggKgggggKgggKgKggggKggggKgggKggKgggggKgKgggggKggggKgKLLLLKLKKKggKYnr",
    "KKKKKKKKgKggggKggKKKKKKgKgKggKKKKgggKgggKggKgKgggKgKgggKKKKgggKgKggggKKKKKKKKYnr",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKnr",
    ".........gggggg..gggggggg...ggg.............gggggggggggg...ggggg..ggggg...gggggg",
    "..................................gggggg................................Yn....g.",
    "............gggg....ggg........................LLLLLL..................Ynr....g.",
    "..............................gggg.......................ggg......gggg.Ynrggg.g.",
    "..L.....ggg..............ggg............ggg..................ggg..ggg..Ynr....g.",
    "..L............ggg................gg................ggg.................nr....g.",
    "..L..................ggg....................gg.....................ggg........g.",
    "..LL.................LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL.........ggggg.....g.",
    "...L..........LLLLLLLLggggggggggggggggggggggggggggggggggggLLLLLLLL......g.....g.",
    "...L.....gLL.......ggggggggggggggggggggggggggggggggggggggggggggggLLLLL..g.....L.",
    "...L...ggL..................ggggggggggggggggggggggggggggggggggggggggggLLgL...L..",
    "...L..gL............................ggggggggggggggg.................ggLLgggg.L..",
    "...Lgggggg........................................................LLLLggggggLg..",
    "...LLLLggg..................gggggLLL......................gggggggggggggLggggLg..",
    "...L.LLLLgLLLggg......gggggggLLLLL...gggggLLLgggggggggggggggggLLLLLggLggggKL.g..",
    "...L..gLLLLLLLLLLLLLLLLLLLLLLggggg....gggggggLLLLLLLLLLLLLLLLLLgLLLggggKgK.L.g..",
    "...L......ggLLLLLLLLLLLLLLLLLLLL.......gLLLLLggggggggggLLLLLLLgggggggKKg...L.g..",
    "...L...............gLLLLLLLLLLLg........ggLLLLLLLLLLLggggggggggg....L..g...Lg...",
    "...L.......................ggg...........ggggggggggggg..............L..g...Lg...",
]

CELLS = [
    "                     aa                                   aa                    ",
    "               aa                                              aa               ",
    "             a                                                      a           ",
    "                                                                       a        ",
    "       a                                                                 a      ",
    "     a                                                                          ",
    "   a                                                                            ",
    "  a                                                                           a ",
    "a                                                                               ",
    "                        qp                                    vu                ",
    "                      qp                                      vu                ",
    "                       qp                                    vu                 ",
    "                                                             vu                 ",
    "                                                              vu                ",
    "                                                               v                ",
    "                                                              vu                ",
    "                        q                                   vu                  ",
    "                      q                                   vu                    ",
    "                     q                                 v                        ",
    "                                                   vu                           ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
]

# The king, laid over the bog with his top left pixel at TOAD_AT.
TOAD_AT = (0, 0)
TOAD = [
    "                                                                                ",
    "                                     Y                                          ",
    "                                YY   YY                                         ",
    "                                YY   YYn                                        ",
    "                             YY YYn YYYn Y                                      ",
    "                             YY YYn YYYn Yn                                     ",
    "                            YWY YYYnYYYnYYn                                     ",
    "                            YWYnYYYnYYYYYn                                      ",
    "                           nYYYRRYYYRRYYYn KKKKK                                ",
    "                         KKnYYYRRYYYRRYYnrKnnnnKK                               ",
    "                        KnnKnYYYYnYYYYYnrKKKKKKnKK                              ",
    "                       KnKKKKnnnnnnnnnnrKnKYKKYrKnKKKLLL                        ",
    "                       KKYWYYYYKKnnnnnnnnnKnYYnKnnnLLYYYL                       ",
    "                       KKYnKKKKYnKnnnnnnnnnnKKKKnnnLnnnnLLL                     ",
    "                      KnKYYYnnnnnKnnrrrnnnnYYYYnnnnnnnnnYYYLLL                  ",
    "                     KnYKnnYYYnnnKnrYnnrnnnnnnnYYnnnnnYnnnnLLL                  ",
    "                    KnYYYKnnnnnnKnrYnnnnKnnnnnnnnnYYYnrrnnnYYL                  ",
    "                   KnYYYYYKKKKKKnnrnnnnnKnnnnnnnnnnrrnnnnnnnrrnnrL              ",
    "                  KnYYYYnnnnnnnnnnnrnnKKnrrrnnnnnnnnnnnnnnnnnnnnrrL             ",
    "                KnYYYYYnnnnnnnnnnnnnKKKnnnnrrrrrnYrrnnnnnnnnnnnrL               ",
    "               KnnYYYYnnnnnnnnnnnnnnnnnnnnnnnnnnKYYYrrrnnnnnnnnrL               ",
    "              KnnYYYnnnnnnnnnnnnnnnnnnnnnnnnnnnKYYYYYYYrrnnnnnnrrL              ",
    "             KnYKYYnnnnnnnnnnnnnnnnnYYKKnnnnnnKYYYYYnnnYYYnnnnrrrr              ",
    "             KnYYYYYYYYnnnnnnnnnnnnYYKKnnnnnnKYYYYnnnnnnnYYYnnrrrLr             ",
    "             KKKKKKYYYYYYYYnnnnnYYYKKKnnnnnnnKYYYnnnnnnnnnnnnnrrrrL             ",
    "             KnnnnnKKKKKKYYYYYYYKKKKnnnnnnnnKYYYnnnnnnnnnnYnnnnrrrr             ",
    "              KnnnnnnnnnnKKKKKKKKnnnnnnnnnnnKYYnnnnnnYYnnnrnnnnrrrr             ",
    "               KnnYYYYYYYYYYYYYYYYnnnnnnnnnnKYYnnnnnnrrrnnnnnnnnrrrr            ",
    "                 KnnYYYYYYYYYYYYYYYnnnnnnnnnKYYnnnnnnnnnYnnnnnnnrrrrr           ",
    "                 KnYYYYYYYYYYYYYYYnnnnnnnnnnKYYYnnnnnnnnrrnnnnnnrrrrrr          ",
    "                  KnnKKYYYYYYYYKKrrnnnrrrrrrKYYYnnnnnnnnnnnnnnnrrrrrr           ",
    "                  YYYYYKKKKKKKKrrrnnnnnrrrrrKYYnnnnnnnnnnnnnnnnrrrrrrr          ",
    "                 YYYYYYYnnnnnKrrrrnnnnnrrrrrKYnnnnnnnnnnnnnnnnrrrrrrr           ",
    "                 YYYYYYnnnnnnKrrrnnnnnrrrrrrKYnnnnnnnnnnnnnnnrrrrrrrr           ",
    "                 YYYYYnnnnnnnKrrrnnnnnrrrrrrKnnnnnnnnnnnnnnnrrrrrrrr            ",
    "                YYYYYYnnnnnnrKrnnnnnrrrrrKKKnnnnnnnnnnnnnnrrrrrr                ",
    "                YYYYYnnnnnnKrrnnnnnrrrrKnnnYYYYYnnnnnnnnrrrrrrrrr               ",
    "               YYYYYnnnnnnKrnnnnnrrrKnnnnnnnnnnnnnnnnnrrrrrrrrrrrrr             ",
    "              YYYYYYYnnnnKrnnnnrrrrKnnnnnnnnnnnnnnnnrrrrrrrrrr                  ",
    "             YYYYYYYYnnK KKKYnnnrKnnnnnnnnnnnnnnnnnrrrrrr                       ",
    "         WYYYYYYYKYYYnnnK  YnnKnnrrrrrrYYnKnrrrrKKK                             ",
    "          KK YYYK YYnKnn  YK  Yn Kr  WYYK Ynr                                   ",
    "            WYK   WYK  n             K   Wn r                                   ",
    "            K     K                      K                                      ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
]

if __name__ == "__main__":
    main()
