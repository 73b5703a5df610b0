"""Section "hall of fame": every artist of the four rounds, grouped by the rounds they entered."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH, UPPER  # noqa: E402
import packstyle as ps  # noqa: E402
import standings as st  # noqa: E402

ROWS = 56
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hall-of-fame.ans")

COL_ARTIST, COL_CAT = 2, 19
COL_YEAR = {1994: 25, 1995: 33, 1996: 41, 1997: 49}
COL_TOTAL, COL_BEST = 57, 63
SHELF = 71          # the trophy shelf stands in the columns right of the table

# The winners' cups, one pair a round on each shelf: gold for the ansi winner, silver for the
# ascii one, each cup drawn for itself. W white, Y gold, y its shadow, w light grey, g dark
# grey (the silver's shadow), b the plinth.
CUPS_GOLD = [
    ["WYYYy", "WYYYy", ".WYy.", "..Y..", "..y..", ".WYy."],
    ["W...y", "WYYYy", ".WYy.", "..Y..", ".WYy."],
    ["WYYYy", ".WYy.", ".WYy.", "..Y..", ".WYYy"],
    ["WY.Yy", "WYYYy", "WYYYy", ".WYy.", "..Y..", "WYYyy"],
]
CUPS_SILVER = [
    ["Wwwg", "Wwwg", ".Wg.", ".wg.", "Wwgg"],
    ["W..g", "Wwwg", ".Wg.", ".w..", ".Wg."],
    ["Wwwg", "Wwwg", "Wwwg", ".Wg.", ".wg.", "Wwwg"],
    ["Wwwg", ".Wg.", ".Wg.", ".wg.", "Wwwg"],
]
CUP_COLOURS = {"W": 15, "Y": 14, "y": 6, "w": 7, "g": 8, "G": 8, "b": 6}


def shelf(c, top):
    """Four shelves, one a round from 1997 down to 1994; returns the row under the last."""
    c.text(SHELF, top, "trophies", ps.ACCENT)
    r = top + 2
    for k, year in enumerate(reversed(st.YEARS)):
        gold, silver = CUPS_GOLD[k % 4], CUPS_SILVER[(k + 1) % 4]
        pix = {}
        for cup, x0 in ((gold, SHELF), (silver, SHELF + 5)):
            y0 = 2 * (r + 3) - len(cup)        # standing on the plank
            for j, line in enumerate(cup):
                for i, ch in enumerate(line):
                    if ch in CUP_COLOURS and x0 + i < WIDTH:
                        pix[(x0 + i, y0 + j)] = CUP_COLOURS[ch]
        ps.put_pixels(c, pix)
        # the plank, and the round under it
        for x in range(SHELF - 1, WIDTH):
            c.put(x, r + 3, UPPER, 6, 0)
        c.text(SHELF + 2, r + 4, str(year), ps.RULE)
        r += 6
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
    row = ps.header(c, [(0, "hall"), (30, "~of"), (35, "fame")], (31, 3, 3), seed=41, glow=False,
                    foot=None,
                    sub="every artist of the four rounds, 1994 to 1997")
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
        row += 1

    # the legend
    assert row >= end, (row, end)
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
