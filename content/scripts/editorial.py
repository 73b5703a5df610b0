"""Section "editorial": larkspur's letter to the readers and the credits.

The header is set like the first page of a letter: a red initial picked out in gold, the rest of
the word in white book letters with a grey shadow, a pen stroke under it and the inkwell at the
end of the line. The letter opens with a red initial of the same hand, and the credits close
with the editor's seal.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH  # noqa: E402
import handmap as hm  # noqa: E402
import packstyle as ps  # noqa: E402
import staffheader  # noqa: E402
import standings as st  # noqa: E402

ROWS = 36
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editorial.ans")

WORDS = {1: "one", 2: "two", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven", 8: "eight",
         9: "nine", 10: "ten", 11: "eleven", 12: "twelve", 13: "thirteen", 14: "fourteen"}


# How the letter names each ansi entry's picture.
SUBJECTS = {"ozone": "crowned toad", "driftwood": "coast at dusk",
            "pale comet": "observatory", "halcyon": "kingfisher", "kestrel": "comic"}


def letter():
    counts = st.entry_counts()
    ansi, ascii_ = counts[1997]
    last = sum(counts[1996])
    a1, a2 = st.ranked("ansi")[:2]
    s1, s2 = st.ranked("ascii")[:2]
    margin = a1.total - a2.total
    by = "a single point" if margin == 1 else f"{WORDS[margin]} points"
    # the winner was every juror's first choice: each gave it a higher mark than any other entry
    jurors = range(len(st.JURORS))
    assert all(a1.marks[j] > e.marks[j] for e in st.ranked("ansi")[1:] for j in jurors)
    newcomer = next(d for d in st.artists() if d["artist"] == s1.artist)
    holder = next(d for d in st.artists() if d["artist"] == s2.artist)
    assert newcomer["rounds"] == 1 and holder["wins"] == 3 and holder["rounds"] == 4
    # the winner's total is the best of all four rounds
    assert all(m[1] < a1.total for d in st.artists() for y, m in d["marks"].items() if y != 1997)
    fewer = "fewer than" if ansi + ascii_ < last else "more than"
    return [
        "dear readers,",
        "",
        f"welcome to quillmoor 1997, the fourth round of our little competition. when the "
        f"moorgate bbs stopped taking uploads on 31 may, {WORDS[ansi + ascii_]} "
        f"entries had come in: {WORDS[ansi]} ansi and {WORDS[ascii_]} ascii. that is {fewer} "
        f"last year's {WORDS[last]}, but {a1.artist}'s {a1.total} is the best total we have "
        f"ever given.",
        "",
        f"in ansi, {a1.artist}'s {SUBJECTS[a1.artist]} was every juror's first choice, {by} "
        f"clear of {a2.artist}'s {SUBJECTS[a2.artist]}. in ascii, {s1.artist}, new this year, "
        f"ended {s2.artist}'s run of three wins. the marks are on the results page; the "
        f"tutorial goes through every entry with the jurors' notes.",
        "",
        "our jurors were vesper, grimalkin, thornbury and quince: each marked every entry "
        "from one to ten within its category. thanks to all four for the late nights, to "
        "the sysop of the moorgate bbs for the disk space, and to all who drew or called.",
        "",
        "see you on the moor next spring.",
    ]


CREDITS = [
    ("menu logo, headers", ["larkspur"]),
    ("editorial, results", ["larkspur"]),
    ("tutorial", ["the four jurors"]),
    ("hall of fame", ["larkspur"]),
    ("viewer code", ["quillmoor staff"]),
    ("jurors", ["vesper, grimalkin,", "thornbury, quince"]),
    ("the board", ["the moorgate bbs"]),
]


# Pictures in half-block pixels. R light red and r red, the initials' ink; Y gold and y its
# shadow; W white and w light grey, the book letters; g dark grey; B light blue and b blue, the
# inkwell's glass.
INK = {"W": 15, "w": 7, "g": 8, "R": 12, "r": 4, "Y": 14, "y": 6, "B": 9, "b": 1}

# The header, 16 pixel rows: the initial e with a gold flower in each of its counters, the book
# letters "ditorial", the pen's stroke under them, and the quill standing in its inkwell.
LOGO = [
    "...RRRRR..........WWw..........................................WW...........Ww",
    ".RRRRRRRRr.........Ww..WW.......................................Ww.........WWw",
    "RRRr.YY.RRr........Ww..ww..W.......................WW...........Ww........WWw",
    "RRr.YyyY.RR........Ww......Ww......................ww...........Ww.......WWWw",
    "RRr..YY..RR........Ww......Ww...................................Ww......WWWw",
    "RRr.....RRr...WWWW.Ww.WWw.WWWWww...WWWW...WWw.WW..WWw..WWWW.....Ww.....WwWWw",
    "RRRRRRRRRr...WWwwwWWw..Ww..Ww.....WWwwwW...WwWwwW..Ww.Ww..WW....Ww.....WWWw",
    "RRRRRRRRr...WWw....Ww..Ww..Ww....WWw...Ww..WWw.....Ww......Ww...Ww.....WwWw",
    "RRr.........WW.....Ww..Ww..Ww....WW.....w..Ww......Ww...WWWWw...Ww......WWw",
    "RRr..Y......WW.....Ww..Ww..Ww....WW.....w..Ww......Ww..WWw.Ww...Ww.......Ww",
    "RRr.YyY..Rr.WW.....Ww..Ww..Ww....WW....Ww..Ww......Ww.WW...Ww...Ww.......w",
    "RRRr.Y..RRr.WWw...WWw..Ww..Ww....WWw...Ww..Ww......Ww.WW...Ww...Ww.....bbwbb",
    ".RRRRRRRRr...WWWWwWWww.Ww..Ww.w...WWwwWw...Ww......Ww..WWwWWww..Ww....bBBBBBb",
    "...rrrrrr.....wwww..w.WWww..Www....wwww...WWww....WWww..ww..w..WWww..bBBBBBBBb",
    "...............wwwWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWww.......wwW.bWBBBBBbb",
    "..........ggwwwWWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwWWWWWWWwwww...bbbbbbb",
]

# The letter's initial W, four text rows tall, in the header's red: the strokes thick going down
# and thin coming up, as a broad pen makes them. It rises a row above the paragraph it opens,
# into the blank line under the greeting, and hangs beside its first three lines.
DROP_W = [
    "RRr..RRr.Rr",
    ".RR..RRR.R.",
    ".RR..RRR.R.",
    ".RR.RR.RRR.",
    "..RRR..RR..",
    "..RRR..RR..",
    "...R...R...",
    "...r...r...",
]
DROP_ROWS, DROP_INDENT = 3, 12


# The candle the letter was written by, burnt down in its brass stick, a drip of wax running
# down the shadow side.
CANDLE = [
    "....Y.....",
    "....Y.....",
    "...YWy....",
    "...YWr....",
    "....y.....",
    "..wWWWwg..",
    "..WWwwwg..",
    "..WWwwwgw.",
    ".yYYYYYyyr",
    "yyyyyyyyrr",
]


def seal(c, col, row):
    """The editor's seal: a disc of red wax, a gold q pressed into its dark middle."""
    for i in range(3):
        c.put(col + 1 + i, row, 0xDC, 12)
        c.put(col + 1 + i, row + 2, 0xDF, 12)
    c.put(col, row + 1, 0xDE, 12)
    c.put(col + 1, row + 1, " ", 7, 4)
    c.put(col + 2, row + 1, "q", 14, 4)
    c.put(col + 3, row + 1, " ", 7, 4)
    c.put(col + 4, row + 1, 0xDD, 12)


def drop_cap(c, col, row):
    hm.draw(c, hm.read(DROP_W, INK, col, 2 * (row - 1)))


def main():
    c = Canvas(ROWS)
    bad = []
    # a row of sky above the tall letters and the quill
    hm.draw(c, hm.read(LOGO, INK, 1, 2), conflicts=bad)
    assert not bad, bad
    row = staffheader.foot(c, "a letter from the editor, and the credits", sub_col=12,
                           rule_row=10)

    # the letter, left column
    col, width = 2, 53
    r = row + 1
    first = True
    for p in letter():
        if not p:
            r += 1
            continue
        if p.endswith(","):
            c.text(col, r, p, ps.HEAD)
            r += 1
            continue
        if first:
            # the first paragraph opens with a drop cap three rows tall
            first = False
            assert p.startswith("w")
            drop_cap(c, col, r)
            words = p[1:].split()
            lines, line, k = [], "", 0
            for w in words:
                limit = width - DROP_INDENT if len(lines) < DROP_ROWS else width
                if line and len(line) + 1 + len(w) > limit:
                    lines.append(line)
                    line = w
                else:
                    line = (line + " " + w) if line else w
            lines.append(line)
            for i, ln in enumerate(lines):
                c.text(col + (DROP_INDENT if i < DROP_ROWS else 0), r, ln, ps.BODY if i else ps.BRIGHT)
                r += 1
            continue
        r = ps.para(c, col, r, p, width)
    # the signature on the line of the closing words
    sig = "- larkspur"
    assert c.get(col + width - len(sig) - 1, r - 1) is None
    c.text(col + width - len(sig), r - 1, sig, ps.ACCENT)
    assert r - 1 <= ROWS - 2, r

    # the credits, right column, behind a dark grey divider
    div = col + width + 1
    for rr in range(row + 1, ROWS - 1):
        c.put(div, rr, 0xB3, ps.RULE)
    cc = div + 2
    rr = row + 1
    c.text(cc, rr, "credits", ps.BRIGHT)
    rr += 1
    for i in range(7):
        c.put(cc + i, rr, 0xC4, ps.RULE)
    rr += 1
    for label, names in CREDITS:
        c.text(cc, rr, label, ps.HEAD)
        rr += 1
        for k, n in enumerate(names):
            if k == 0:
                c.put(cc, rr, 0xF9, ps.ACCENT)
            c.text(cc + 2, rr, n, ps.BODY)
            assert cc + 2 + len(n) <= WIDTH - 2  # a margin on the right as on the left
            rr += 1
    c.text(cc, rr, "released 21 june 1997", ps.RULE)
    # under the credits, the editor's seal and the candle, down to the closing rule
    assert rr + 1 + len(CANDLE) // 2 <= ROWS - 1, rr
    seal(c, cc + 2, rr + 2)
    bad = []
    hm.draw(c, hm.read(CANDLE, INK, cc + 10, 2 * (rr + 1)), conflicts=bad)
    assert not bad, bad

    # sign-off rule
    ps.rule(c, ROWS - 1, 0, WIDTH - 2)
    t = " quillmoor 1997 "
    c.text(3, ROWS - 1, t, ps.ACCENT)
    c.put(3, ROWS - 1, " ", 7, 0)
    c.put(3 + len(t) - 1, ROWS - 1, " ", 7, 0)
    for i, ch in enumerate(t):
        if ch == " ":
            c.put(3 + i, ROWS - 1, " ", 7, 0)

    ps.check(c, ROWS)
    c.save(OUT, "editorial", "larkspur", "quillmoor", "19970621")
    ps.check_file(OUT, ROWS)


if __name__ == "__main__":
    main()
