"""Section "editorial": the house header, larkspur's letter to the readers and the credits."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansiwriter import Canvas, WIDTH  # noqa: E402
import packstyle as ps  # noqa: E402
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
    fewer = "fewer than" if ansi + ascii_ < last else "more than"
    return [
        "dear readers,",
        "",
        f"welcome to quillmoor 1997, the fourth round of our little competition. when the "
        f"moorgate bbs stopped taking uploads on 31 may, {WORDS[ansi + ascii_]} "
        f"entries had come in: {WORDS[ansi]} ansi and {WORDS[ascii_]} ascii. that is {fewer} "
        f"last year's {WORDS[last]}, but the jurors agree the standard has never been higher.",
        "",
        f"in ansi, {a1.artist}'s {SUBJECTS[a1.artist]} was every juror's first choice, {by} "
        f"clear of {a2.artist}'s {SUBJECTS[a2.artist]}. in ascii, {s1.artist}, new this year, "
        f"ended {s2.artist}'s run of three wins. the marks are on the results page; the "
        f"tutorial goes through every entry with the jurors' notes.",
        "",
        "our jurors were vesper, grimalkin, thornbury and quince: each marked every entry "
        "from one to ten within its category. thanks to all four for the late nights, to "
        "the sysop of the moorgate bbs for the disk space and the patience, and to all who "
        "drew or called.",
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


# The drop cap: the first letter of the letter in half-block pixels, house cyan lit from above.
DROP_W = [
    "##....##",
    "##....##",
    "##.##.##",
    "##.##.##",
    "########",
    ".##..##.",
]
# A larkspur, the editor's namesake, at the foot of the credits: a spike of florets in light
# blue and violet opening up the stem, buds at its tip, fine leaves at its foot.
LARKSPUR = [
    "............VW..........",
    "...........v.G.V........",
    "..........VWvGVvW.......",
    ".........MWmVG..........",
    "..............GVMWm.....",
    "........VWvVMmG.........",
    "..............GMVWv.....",
    ".......MWmVVv.G...VvW...",
    ".....G........G.MVvmV...",
    "...GG.GG......G.........",
    ".GG.....G..G.GG..GG.....",
    "....GGG..GG.GG.GG..GG...",
]
LARKSPUR_COLOURS = {"W": 15, "V": 9, "v": 1, "M": 13, "m": 5, "G": 10}


def pixels_to(c, col, row, art, colours):
    """Draw a pixel sprite (two rows of it a text row) with its top at the given text row."""
    pix = {}
    for y, line in enumerate(art):
        for x, ch in enumerate(line):
            if ch in colours:
                pix[(col + x, 2 * row + y)] = colours[ch]
    ps.put_pixels(c, pix)


def drop_cap(c, col, row):
    ramp = [15, 11, 11, 11, 3, 3]
    pix = {}
    for y, line in enumerate(DROP_W):
        for x, ch in enumerate(line):
            if ch == "#":
                pix[(col + x, 2 * row + y)] = ramp[y]
    # the drop shadow, down and to the right
    for (x, y) in list(pix):
        if (x + 1, y + 1) not in pix:
            pix.setdefault((x + 1, y + 1), 8)
    ps.put_pixels(c, pix)


def main():
    c = Canvas(ROWS)
    row = ps.header(c, [(1, "editorial")], (68,), seed=11, emblem="quill", sky=False, foot=None,
                    sub="a letter from the editor, and the credits")

    # the letter, left column
    col, width = 2, 52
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
                limit = width - 9 if len(lines) < 3 else width
                if line and len(line) + 1 + len(w) > limit:
                    lines.append(line)
                    line = w
                else:
                    line = (line + " " + w) if line else w
            lines.append(line)
            for i, ln in enumerate(lines):
                c.text(col + (9 if i < 3 else 0), r, ln, ps.BODY if i else ps.BRIGHT)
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
    assert rr <= ROWS - 8, rr
    pixels_to(c, cc + 1, ROWS - 7, LARKSPUR, LARKSPUR_COLOURS)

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
