"""Section "hall of fame": every artist of the four rounds, grouped by the rounds they entered.

The header is cut in stone: each letter lit on its upper and left faces, in shadow on the others,
with a gold "of" between the words. Beside the table stands the trophy cabinet, one prize a
round, each a different piece: the loving cup of 1997, the silver urn of 1996, the medal of
1995 and the bronze goblet of 1994.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, UPPER  # noqa: E402
import handmap as hm  # noqa: E402
import packstyle as ps  # noqa: E402
import staffheader  # noqa: E402
import standings as st  # noqa: E402

ROWS = 56
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hall-of-fame.ans")

COL_ARTIST, COL_CAT = 2, 19
COL_YEAR = {1994: 25, 1995: 32, 1996: 39, 1997: 46}
COL_TOTAL, COL_BEST = 53, 59
SHELF = 67          # the trophy cabinet stands in the columns right of the table

# Pictures in half-block pixels: W white, w light grey, g dark grey (stone and silver); Y gold,
# y its shadow, r the darkest; M light magenta and m magenta, the medal's ribbon.
PAINT = {"W": 15, "w": 7, "g": 8, "Y": 14, "y": 6, "r": 4, "M": 13, "m": 5}

# The header, 14 pixel rows: "hall" and "fame" in stone, a small "of" in gold between them set
# on the words' baseline.
LOGO = [
    "WWw...............WWw.Ww................WWWw",
    "Wwg...............Wwg.Www..............Wwwwg",
    "Wwg...............Wwg.Wwg.............Wwg",
    "Wwg...............Wwg.Wwg.............Wwg",
    "Wwg.Ww....WWWWWw..Wwg.Wwg.............WwwWw...WWWWw...WWWWwWWWWw.....WWWWWw",
    "WwwWwww..Wwwwwwww.Wwg.Wwg.............Wwwwg..Wwwwwww..WwwwgWwwwgWw..Wwwwwwww",
    "Wwwg.Www.wg...Wwg.Wwg.Wwg.............Wwg....wg...Www.Wwg..Wwg..Www.Wwg..Wwg",
    "Wwg..Wwg......Wwg.Wwg.Wwg.............Wwg.........Wwg.Wwg..Wwg..Wwg.Wwg..Wwg",
    "Wwg..Wwg..WWWWwwg.Wwg.Wwg.........YY..Wwg......WWWwwg.Wwg..Wwg..Wwg.WwwWWwwg",
    "Wwg..Wwg.Wwwwwwwg.Wwg.Wwg........Y....Wwg.....Wwwwwwg.Wwg..Wwg..Wwg.Wwwwwggg",
    "Wwg..Wwg.Wwg..Wwg.Wwg.Wwg...YYy.YYYy..Wwg....Wwg..Wwg.Wwg..Wwg..Wwg.Wwg",
    "Wwg..Wwg.Wwg..Wwg.Wwg.Wwg..Y..Y..Y....Wwg....Wwg..Wwg.Wwg..Wwg..Wwg.Wwg...Ww",
    "Wwg..Wwg.wwwWWgwg.Wwg.Wwg..Y..y..Y....Wwg....wwwWWwgg.Wwg..Wwg..Wwg.wwwWWWwg",
    "wgg..wgg..wgww.wg.wgg.wgg...YYy..y....wgg.....wgwwg.w.wgg..wgg..wgg..wgwwwg",
]
LOGO_LEFT = 2

# The trophies, one a round, newest at the top.
CUP = [
"..WYYYYYYy..",
"WWWYYYYYYyyy",
"Y.WYYYYYYy.y",
"Y.WYYYYYyy.y",
".YWYYYYYyyy.",
"..WYYYYyy...",
"...WYYyy....",
"...WYYyy....",
"....WYy.....",
"....WYy.....",
"..wwwwwww...",
"..gYYYYyg...",
]
URN = [
".....W.....",
"....WWw....",
"...wwwwg...",
"w.WWwwwwg.g",
"wWWWwwwwggg",
"w.WWwwwwg.g",
"..WWwwwgg..",
"...Wwwgg...",
"....Wwg....",
"....Wwg....",
"..gwwwwgg..",
".gggggggggg",
]
MEDAL = [
"..mMM.MMm..",
"..mMM.MMm..",
"...mMwMm...",
"....mMm....",
"...yYYYy...",
"..YYYYYYy..",
".WYYyYYYyr.",
".WYyyyYYyr.",
".YYYyYYyyr.",
"..YYYYyyr..",
"...yyyyr...",
]
GOBLET = [
".WYYYYYyyr.",
".WYYYYYyyr.",
"..WYYYyyr..",
"...yYYyr...",
"....yYr....",
".....y.....",
"....yYr....",
".....y.....",
"....yYyr...",
"...rrrrrr..",
]
TROPHIES = {1997: CUP, 1996: URN, 1995: MEDAL, 1994: GOBLET}


def shelf(c, top):
    """The cabinet: a shelf a round from 1997 down to 1994, each with its trophy standing on the
    plank and the year under it; returns the row under the last."""
    c.text(SHELF + 2, top, "trophies", ps.ACCENT)
    r = top + 1
    for year in reversed(st.YEARS):
        art = TROPHIES[year]
        width = max(len(line) for line in art)
        left = SHELF + (12 - width) // 2
        plank = r + (len(art) + 1) // 2
        hm.draw(c, hm.read(art, PAINT, left, 2 * plank - len(art)))   # standing on the plank
        for x in range(SHELF, WIDTH - 1):
            c.put(x, plank, UPPER, 6, 0)
        c.text(SHELF + 4, plank + 1, str(year), ps.RULE)
        r = plank + 2
    return r


GROUPS = {4: "four rounds", 3: "three rounds", 2: "two rounds", 1: "one round"}
TIMES = {2: "two", 3: "three", 4: "four"}


def repeat_wins(people):
    """The legend of the x marks, naming only the win counts the table shows."""
    counts = sorted({d["wins"] for d in people if d["wins"] > 1})
    marks = ", ".join(f"x{n}" for n in counts)
    return f"{marks}: won the category " + " or ".join(TIMES[n] for n in counts) + " times"


def main():
    c = Canvas(ROWS)
    bad = []
    # a row of sky above the tallest letters
    hm.draw(c, hm.read(LOGO, PAINT, LOGO_LEFT, 2), conflicts=bad)
    assert not bad, bad
    row = staffheader.foot(c, "every artist of the four rounds, 1994 to 1997", sub_col=2)
    row += 1
    row = ps.para(c, 2, row,
                  "everyone who has sent an entry to quillmoor since the first round in 1994, "
                  "grouped by the number of rounds they took part in, best total first.", 76)
    row += 1

    c.text(COL_ARTIST, row, "artist", ps.HEAD)
    c.text(COL_CAT, row, "cat.", ps.HEAD)
    for y, col in COL_YEAR.items():
        c.text(col, row, str(y), ps.HEAD)
    c.text(COL_TOTAL, row, "total", ps.BRIGHT)
    c.text(COL_BEST, row, "best", ps.HEAD)
    row += 1
    ps.rule(c, row, 0, SHELF - 3)
    end = shelf(c, row - 1)
    row += 1

    people = st.artists()
    results = {e.artist: e for e in st.entries_1997()}
    for n, label in GROUPS.items():
        group = [d for d in people if d["rounds"] == n]
        c.put(0, row, 0xFE, ps.ACCENT)
        c.text(COL_ARTIST, row, label, ps.BRIGHT)
        c.text(COL_ARTIST + len(label) + 1, row, f"({len(group)})", ps.RULE)
        row += 1
        for d in group:
            win = d["wins"] > 0
            c.text(COL_ARTIST, row, d["artist"], ps.BRIGHT if win else ps.BODY)
            c.text(COL_CAT, row, d["category"], 3)
            for y, col in COL_YEAR.items():
                m = d["marks"].get(y)
                if m is None:
                    c.text(col + 1, row, "-", ps.RULE)
                    continue
                _, pts, rank = m
                if y == 1997:
                    # the 1997 marks are the results page's
                    e = results[d["artist"]]
                    assert (pts, rank) == (e.total, e.rank)
                c.text(col, row, f"{pts:>2}", ps.BODY)
                c.text(col + 3, row, st.ordinal(rank), ps.ACCENT if rank == 1 else ps.RULE)
            assert d["total"] == sum(m[1] for m in d["marks"].values())
            c.text(COL_TOTAL + 1, row, f"{d['total']:>3}", ps.BRIGHT)
            best = min(m[2] for m in d["marks"].values())
            c.text(COL_BEST, row, st.ordinal(best), ps.ACCENT if best == 1 else ps.BODY)
            if d["wins"] > 1:
                c.text(COL_BEST + 4, row, f"x{d['wins']}", ps.ACCENT)
            row += 1
        if n > 1:
            # a hairline between one group and the next
            for x in range(COL_ARTIST, SHELF - 3):
                c.put(x, row, 0xC4, ps.RULE)
        row += 1

    # the legend
    row = max(row, end)  # the legend starts under the table and the cabinet
    ps.rule(c, row, 0, WIDTH - 2, label="legend")
    row += 1
    legend = [
        ("35 1st", "points of the four jurors (at most 40) and place in the category"),
        ("-", "did not take part in that round"),
        ("total", "the points of all the artist's rounds added up"),
        ("best", "the best place reached; " + repeat_wins(people)),
        ("cat.", "category: ansi (colour) or ascii (plain text)"),
    ]
    for key, text in legend:
        if key == "35 1st":
            c.text(COL_ARTIST, row, "35", ps.BODY)
            c.text(COL_ARTIST + 3, row, "1st", ps.ACCENT)
        else:
            c.text(COL_ARTIST, row, key, ps.HEAD)
        c.text(COL_ARTIST + 9, row, text, ps.BODY)
        assert COL_ARTIST + 9 + len(text) <= WIDTH
        row += 1
    c.text(COL_ARTIST + 9, row, "the 1997 marks are those of the results page.", ps.RULE)
    row += 2

    # entries per round, from the same table
    counts = st.entry_counts()
    c.text(COL_ARTIST, row, "entries", ps.HEAD)
    for y, col in COL_YEAR.items():
        an, asc = counts[y]
        c.text(col, row, f"{an + asc:>2}", ps.BRIGHT)
        c.text(col + 3, row, f"{an}+{asc}", ps.RULE)
    c.text(COL_TOTAL, row, "ansi+ascii", ps.RULE)
    assert COL_TOTAL + len("ansi+ascii") <= WIDTH - 2
    row += 1
    assert row <= ROWS - 1, row

    ps.rule(c, ROWS - 1, 0, WIDTH - 2)
    t = " quillmoor 1997 "
    for i, ch in enumerate(t):
        c.put(3 + i, ROWS - 1, ch, ps.ACCENT if ch != " " else 7)

    ps.check(c, ROWS)
    c.save(OUT, "hall of fame", "larkspur", "quillmoor", "19970621")
    ps.check_file(OUT, ROWS)
    print("rows used", row)


if __name__ == "__main__":
    main()
