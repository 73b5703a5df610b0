"""ozone: "the bog king", a crowned toad on his lily pad in a bog that glows green at night, for the
quillmoor 1997 ansi round.

The picture is typed as maps of half-block pixels, one letter a colour (PIXELS, 80 x 48, the bog;
TOAD, the king himself, laid over it), with a map of whole cells (CELLS, 80 x 24) for the few
shading characters, each put by hand where a gradient crosses a cell. The king sits on his pad seen
three-quarters from the side, facing left: the near eye big under its heavy lid and the far one a
sliver, the crown knocked askew between them, the mouth a long curve back to the eardrum, the pale
throat, both hands down on the pad and the great haunch folded at his back. The warm light comes
from the front left, and the glow behind him rims his back and hump in light green. Dead trees
stand black against the glow on the far bank; cattails and reeds in front; the pad is split at the
front.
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
    "............................gggLLLLLLLLLLLLLLLLggggggg..........................",
    "..................Y....gggggLLLLLLLLLLLLLLLLLLLLLLgggggggg......................",
    "....................gggggggLLLLLLLLLLLLLLLLLLLLLLLLLgggggggggg..................",
    ".................ggggggggggLLLLLLLLLLLLLLLLLLLLLLLLgggggggggggg.................",
    "............K...gggKggggggggLLLLLLLLLLLLLLLLLLLLLggggggggggggYgggg..............",
    "......K....KK.ggggKgggggggggggLLLLLLLLLLLLLLLLLggggggggggggggggggggg............",
    ".......K...KggggggKgggggggggggggggggggggggggggggggggggggggggggggggggg...........",
    ".......K..KKgggggKggggggggggggggggggggggggggggggggggggggggggggggggggggg.........",
    "........KgKgggggKggggggggggggggggggggggggggggggggggggggggggggggggggggggg........",
    "........gKKgggKKgggKggggggggggggggggggggggggggggggggggggggggggggggggggggg.......",
    ".......ggKKgKKggKKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggg.K...",
    "......ggKKKKgggKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKK...",
    ".....gggKKKgggKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggK..K.",
    "....ggggKKggggKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKKKK..",
    "....gggKKKgggKgggggggggggggggggggggggggggggggggggggggggggggggggggggggYggggKKgg..",
    "...ggggKKKKKKKgggggggggggggggggggggggggggggggggggggggggggggggggggggKggggggKKgg..",
    "..gggggKKKggggKgggggggggggggggggggggggggggggggggggggggggggggggggggggKggggKKgggg.",
    ".gggggKKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKggggKKggggg",
    ".gggggKKKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKKggKKggggg",
    "ggggggKKgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKKKgggggg",
    "gggggKKKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKKgggggg",
    "gggggKKKggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggKKggggng",
    "LLLLLKKKgggggggggggggggggggggggggggggggggggggggggKggggggggggggggggggggggKKggggYn",
    "ggggKKKgggggggggggggggggKggggggggggggggggggggggggKgggggggggggggggggggKgKKLLLLYnr",
    "ggKgKKKgggggggggggggggggKgggggggggggggggKggggggggKggggggggggggKggggggKgKKggggYnr",
    "LLKgKKKgggggggKgggggggggKgKgggggggggggggKggKgggggKgKggggggggggKggggggKgKKggggYnr",
    "ggKKKKKggKggggKgggggKgggKgKggggKggggKgggKggKgggggKgKgggggKggggKgKLLLLKLKKKggKYnr",
    "KKKKKKKKgKggggKggKKKKKKgKgKggKKKKgggKgggKggKgKgggKgKgggKKKKgggKgKggggKKKKKKKKYnr",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKnr",
    "gggggg...gggggggg.................................................ggggg...gggggg",
    "...bbbbb...ggggg........................................................Yn....g.",
    "......gggggg...........................................................Ynr....g.",
    "..................................................................gggg.Ynrggg.g.",
    "bbbb.............................................................Y.....Ynr....g.",
    "...gLggg.bbbb...........................................................nr....g.",
    "...L..........................................................................g.",
    "...L................................................................ggggg..bbbgb",
    "...L..................LLLLLLLLLgggggggggggggggggggLLLLLLLLL.............g.....g.",
    "..L.........LLLLLLLLLLgggggggggggggggggggggggggggggggggggggLLLLLLLLgg...g.....L.",
    "..L....LLLLLggggggggggggggggLLLggggggggggggggggggggggggggggggggLLLggggLLgL...L..",
    "..L..LLgLggggggggggggggggggggggLLLLLgggggggggggggggggggggggLLLLggggggggggggg.L..",
    ".L..ggLLggggggggggggggggggggggggggggLLLLLLggggK..ggggggggLLgggggggggggggggggLg..",
    "gL..gLggggggggggggggggggggggggggggggggggggLLLgK...gggggLLgggggggggggggggggggLg..",
    "gL...LggggggggggggggggggggggggggggLLLLLLLLLLLK.....ggggLLLLLLLLLLLggggggggKL.g..",
    "gL..L..KKKgggggggggggggggggLLLLLLLgggggggggggK......ggggggggggggggLLLLgKgK.L.g..",
    "gL..L.....KKKKKKggggggggLLLgggggggggggggLLLLK........ggggggggggggKKLKKKg...L.g..",
    "gL.L............KKKKKKKKKKgggggggggLLLLLggggK.........KKKKKKKKKKK...L..g...Lg...",
    "gL.L......................KKKKKKKKKKKKKKKKKK...........KKKK.........L..g...Lg...",
]

CELLS = [
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "   a                                        p  p  p                             ",
    "  a                                     p                                     a ",
    "                      qp      pp        u    p                                  ",
    "                      sqp                                 u  uv                 ",
    "                    qpp                             sqpp    uvv                 ",
    "                   qqp                               sqqpp   uvv                ",
    "                                                   sqqpp   uvv                  ",
    "                                                sqqp    uv                      ",
    "      w          a         sqp                 qp    uv                a        ",
    "  w         a            sqpu     u     qp    p   uv                            ",
    "                      uvv        u      p      uv           XX        a         ",
    "                     q   u       u     p  u             xXXx                    ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
]

# The king, laid over the bog with his top left pixel at TOAD_AT.
TOAD_AT = (0, 0)
TOAD = [
    "                                     Y                                          ",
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
    "                       KKYWYYYYKKnnnnnnnnnKnYYnKnnnLLnnnL                       ",
    "                      KKYYKKKKYnKnnnnnnnnnnKKKKnnnLnnnnnnL                      ",
    "                     KnKYYYKKYnnKnnnYYYYnnnnnnnnnnnnnnnnnnLLL                   ",
    "                    KnYKnYYYYnnrKnnnnnnnnYYnnnnnnnnnnnnnnnnnnL                  ",
    "                   KnYYnKnnnnrrKnnnnnrrrnnnnnnnnnnnnnnnnnnnnnnL                 ",
    "                  KnYYYYnKKKKKKnnnnnnnnnnnrrrrnnnnnnnnnnYnnnnnnL                ",
    "                 KnYYYYYnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnrnnnnnL                ",
    "                KnYYYYYnnnnnnnnnnnnnYnnrnnnnnnnnnKnnnnnnnnnnnnnnL               ",
    "               KnnYYYYnnnnnnnnnnnnnnnnnrnnnnnnnnKYYYYnnnnnnnnnnnL               ",
    "              KnnYYYnnnnnnnnnnnnnnnnrrrnnnnnnnnKYYYYYYYnnnnnnnnnnL              ",
    "             KnYKYYnnnnnnnnnnnnnnnnnnnnnnnnnnnKYYYYYYYYYnnnnnnnnnL              ",
    "             KnYYYYYYYYnnnnnnnnnnnnnnnKnnnnnnKYYYYYYYYYYnnnnnnnrrL              ",
    "             KKKKKKYYYYYYYYnnnnnnnnnKKnnnnnnnKYYYYYYYYYnnnnnnYnrrrL             ",
    "             KnnnnnKKKKKKYYYYYYYnKKKrrrnnnnnKYYYYYYYYnnnnnnnnnrrrrn             ",
    "              KnnnnnnnnnnKKKKKKKKrrrnnnnnnnnKYYYYYYnnnnnnnnnrrrrrrn             ",
    "               KKnnnnnnnnnnnnnnnnnnnnnnnnnnnKYYYYnnnnnnnnnnrrrrrrrn             ",
    "                 KKYYYYYYYYYYYYnnnnnnnnnnnnnKYYnnnnnnnnnnrrrrrrrrrrn            ",
    "                   KYYYYYYYYYYYnnnnnnYYYnnnnKYYnnnnnnnnrrrrrrrrrrrrn            ",
    "                    KYYYYYYYYYnKYYnnrKYYnnnnKYYnnnnnnrrrrrrrrrrrrrrn            ",
    "                    KnYYYYYYYnrKYYnrKYYnnnnnnKYnnnnrrrrrrrrrrrrrrrrn            ",
    "                    KnnrrrrrrKKYYnnrKYYnnnnnnKYnnrrrrrrrrrrrrrrrrrrK            ",
    "                    KYnnnrrKKKYYnnrrKnYYnnnnnnKnrrrrrrrrrrrrrrrrrrK             ",
    "                   KYYnnnrrKKKYYnnrrKnYYnnnnnnnKrrrrrrrrrrrrrrrrrrK             ",
    "                   KYYnnnrrKKKYYnnrrKnYnnnnnnnnnKKKKKnnnnnnnnnnnnK              ",
    "                   KYnnnnrrKKYYnnrrKnnnnnnrrrrnnnnnnnKKKKKKnnnnnnK              ",
    "                  KYnnnnrrrKKYYnnrrKnnnrrrrrrrnnrrrrrrnnnnnKKKKKK               ",
    "                 KnnnnnnnnnKKYYYnnnrKrrrrrrrrrrKKnnnnnnrrrKnnnnK                ",
    "                KYnnnKnnnKYYYnYnnnrnrKrrrKKKKnnYYnnnnnrrrKnnnnK                 ",
    "                YnKYnKnrKYnKYnKYnKnrKrKKnnYYnnKnnnKnnrrKnnnnnK                  ",
    "                KnKKnKKnKKnKKnKKnKKnKKKnKKKnKKnKKKnKKKKKKKKKK                   ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
]

if __name__ == "__main__":
    main()
