"""Section "results": the table of the 1997 marks, one screen exactly.

The header is struck in gold: each letter of "results" shaded brown on the sides away from the
light, with its own glint, beside the winners' cup."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH  # noqa: E402
import handmap as hm  # noqa: E402
import packstyle as ps  # noqa: E402
import staffheader  # noqa: E402
import standings as st  # noqa: E402

ROWS = 25
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "results.ans")

# Two columns of margin on either side, as on the other pages.
COL_RANK, COL_ARTIST, COL_TITLE = 2, 7, 23
COL_JUROR = [39, 46, 56, 66]  # where each juror's name starts
COL_TOTAL = 73


# Pictures in half-block pixels: Y gold, W white, y brown, r red (the gold's shadows); w light
# grey and g dark grey, the cup's plinth.
GOLD = {"W": 15, "Y": 14, "y": 6, "r": 4, "w": 7, "g": 8}

# The header, 14 pixel rows from the tops of the l and t to the foot of the word.
LOGO = [
    ".....................................YWy",
    ".....................................YWy...YYy",
    ".....................................YYy...YYy",
    ".....................................YYy...YYy",
    "YYy.YYYy...YYYYy....YYWYYy..YYy..YYy.YYy..YYYWYYy...YYYYy",
    "YYYYryYy..YYrryYy..YYYrryYy.YYy..YYy.YYy..yYYWrrr..YYrrryy",
    "YWYr..rr.YWy...YYy.YYy...rr.YYy..YYy.YYy...YYy....YYy....r",
    "YWy......YWy...YYy.yYYYy....YYy..YYy.YYy...YYy....yYYy",
    "YYy......YYYYYYYYy..ryYYYy..YYy..YWy.YYy...YYy.....rryYYy",
    "YYy......YYYrrrrrr....ryYYy.YYy..YWy.YYy...YYy........ryYy",
    "YYy......YYy.......Yy...YYy.YYy..YYy.YYy...YYy....y.....Wy",
    "YYy......yYy....Yr.yYYYYYYr.YYy.YYYy.YYy...YYy.Yy.yYYYYYWr",
    "YYy.......yYYYYYr...rrrrrr..yYYYYYYy.yYYy..yYYYYr..yYYYYr",
    "rrr........rrrrr.............rrrrrrr..rrr...rrrr....rrrr",
]
LOGO_LEFT = 2

# The winners' cup, lit from the upper left like the letters: a rolled lip, the bowl rounding
# from its white highlight through gold into brown and red at the far side, a star struck into
# it, handles of different curl (the near one catches the light), a knopped stem on a plinth
# of grey stone, its top edge lit.
CUP = [
    "...yWWWWWYYYyyr...",
    "..yYWWWWWYYYyyyr..",
    ".yyWWYYYYYYYyyyrr.",
    "Yy.WWYYYyYYYyyr.yr",
    "Y..WWYYyWyYYyyr..r",
    "Y...WYYYyYYyyyr..r",
    ".Y..WWYYYYYyyyr.yr",
    "..YyWWYYYYYyyrryr.",
    "....WWYYYYyyyr....",
    ".....WYYYYyyr.....",
    "......WYYyyr......",
    "......WYyyr.......",
    "......WYYyyr......",
    ".....WWYYYyyr.....",
    "....wwwwwwwwwwg...",
    "....gggggggggggg..",
]
CUP_LEFT = 61


def centre(c, col, width, row, s, fg):
    c.text(col + (width - len(s)) // 2, row, s, fg)


def main():
    c = Canvas(ROWS)
    bad = []
    # a row of sky above the tallest letters and the cup
    hm.draw(c, hm.read(LOGO, GOLD, LOGO_LEFT, 2), conflicts=bad)
    hm.draw(c, hm.read(CUP, GOLD, CUP_LEFT, 2), conflicts=bad)
    assert not bad, bad
    row = staffheader.foot(c, "the jurors' marks, one to ten; each juror's highest in cyan",
                           sub_col=2, rule_row=9)

    c.text(COL_RANK, row, "rank", ps.HEAD)
    c.text(COL_ARTIST, row, "artist", ps.HEAD)
    c.text(COL_TITLE, row, "subject", ps.HEAD)
    for col, name in zip(COL_JUROR, st.JURORS):
        c.text(col, row, name, ps.HEAD)
    c.text(COL_TOTAL, row, "total", ps.BRIGHT)
    row += 1
    ps.rule(c, row, COL_RANK, COL_TOTAL + 4)
    row += 1

    for cat in ("ansi", "ascii"):
        entries = st.ranked(cat)
        c.text(COL_RANK, row, cat, ps.BRIGHT)
        c.text(COL_RANK + len(cat) + 1, row, "::", ps.ACCENT)
        n = len(entries)
        note = f"{n} entries, best first"
        c.text(COL_ARTIST + 6, row, note, ps.RULE)
        row += 1
        best = [max(e.marks[j] for e in entries) for j in range(len(st.JURORS))]
        for e in entries:
            assert sum(e.marks) == e.total
            win = e.rank == 1
            c.text(COL_RANK, row, st.ordinal(e.rank), ps.ACCENT if win else ps.BODY)
            c.text(COL_ARTIST, row, e.artist, ps.BRIGHT if win else ps.BODY)
            c.text(COL_TITLE, row, e.title, ps.HEAD if win else 3)
            for j, (col, m) in enumerate(zip(COL_JUROR, e.marks)):
                fg = ps.HEAD if m == best[j] else ps.BODY
                centre(c, col, len(st.JURORS[j]), row, f"{m:>2}", fg)
            c.text(COL_TOTAL + 2, row, f"{e.total:>2}", ps.BRIGHT)
            row += 1
        if cat == "ansi":
            row += 1

    # the table ends on the row above the rule that closes the page
    assert row <= ROWS - 1, row
    staffheader.sign_off(c, ROWS - 1)

    ps.check(c, ROWS)
    c.save(OUT, "results", "larkspur", "quillmoor", "19970621")
    ps.check_file(OUT, ROWS)


if __name__ == "__main__":
    main()
