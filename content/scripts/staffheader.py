"""The foot every staff page's header shares: a line of small print under the logo and a rule
with the pack's tag set into it. The logos themselves are drawn by hand in each page's script,
each in its own letters; this keeps the one thing the pages have in common in one place."""

from ansiwriter import WIDTH
import packstyle as ps

RULE_ROW = 9


def foot(canvas, sub, tag="quillmoor 97", sub_col=1, rule_row=RULE_ROW):
    """The small print on the row above the rule and the tagged rule (row 9 unless a page's
    logo is shorter); returns the first free row under it."""
    if sub:
        canvas.text(sub_col, rule_row - 1, sub, ps.RULE)
    ps.rule(canvas, rule_row)
    t = " " + tag + " "
    tc = WIDTH - len(t) - 3
    for i, ch in enumerate(t):
        if ch == " ":
            canvas.put(tc + i, rule_row, " ", 7, 0)
        else:
            canvas.put(tc + i, rule_row, ch, ps.ACCENT)
    return rule_row + 1


def sign_off(canvas, row, tag="quillmoor 1997"):
    """The rule that closes a page, its tag near the left end."""
    ps.rule(canvas, row, 0, WIDTH - 2)
    t = " " + tag + " "
    for i, ch in enumerate(t):
        canvas.put(3 + i, row, ch, ps.ACCENT if ch != " " else 7)
