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


def letter():
    counts = st.entry_counts()
    ansi, ascii_ = counts[1997]
    last = sum(counts[1996])
    a1, a2 = st.ranked("ansi")[:2]
    s1 = st.ranked("ascii")[0]
    margin = a1.total - a2.total
    by = "a single point" if margin == 1 else f"{WORDS[margin]} points"
    raven = next(d for d in st.artists() if d["artist"] == s1.artist)
    assert raven["wins"] == 4 and raven["rounds"] == 4
    fewer = "fewer than" if ansi + ascii_ < last else "more than"
    return [
        "dear readers,",
        "",
        f"welcome to quillmoor 1997, the fourth round of our little competition. when the "
        f"moorgate bbs stopped taking uploads at midnight on 31 may, {WORDS[ansi + ascii_]} "
        f"entries had come in: {WORDS[ansi]} ansi and {WORDS[ascii_]} ascii. that is {fewer} "
        f"last year's {WORDS[last]}, but the jurors agree the standard has never been higher.",
        "",
        f"the ansi category ran close: {a1.artist}'s great toad took it by {by} from "
        f"{a2.artist}'s observatory. in ascii, {s1.artist} won for the fourth time in four "
        f"rounds. the marks are on the results page; the tutorial goes through every entry "
        f"with the jurors' notes.",
        "",
        "our jurors were vesper, grimalkin, thornbury and quince: each marked every entry "
        "from one to ten within its category. thanks to all four for the late nights, to "
        "the sysop of the moorgate bbs for the disk space and the patience, and to everyone "
        "who drew, uploaded or simply called.",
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


def main():
    c = Canvas(ROWS)
    row = ps.header(c, [(1, "editorial")], (68,), seed=11, emblem="quill", sky=False,
                    sub="a letter from the editor, and the credits")

    # the letter, left column
    col, width = 2, 52
    r = row + 1
    for p in letter():
        if not p:
            r += 1
            continue
        if p.endswith(","):
            c.text(col, r, p, ps.HEAD)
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
    rr += 1
    c.text(cc, rr, "released 21 june 1997", ps.RULE)
    assert rr <= ROWS - 2, rr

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
