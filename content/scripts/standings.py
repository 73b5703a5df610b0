"""The marks of the quillmoor rounds, kept in one place.

The results page, the tutorial and the hall of fame all read their numbers from here: the four
jurors' marks of 1997, the totals and ranks computed from them, and the totals of the earlier
rounds (1994-1996), so the three pages can never disagree.
"""

JURORS = ["vesper", "grimalkin", "thornbury", "quince"]
YEARS = [1994, 1995, 1996, 1997]

# 1997: (artist, category, file, rows, subject for the tables, marks of vesper, grimalkin, thornbury, quince)
ENTRIES_1997 = [
    ("halcyon", "ansi", "content/ansi-1-halcyon.ans", 23, "kingfisher logo", (7, 7, 7, 7)),
    ("driftwood", "ansi", "content/ansi-2-driftwood.ans", 24, "coast at dusk", (7, 8, 8, 6)),
    ("ozone", "ansi", "content/ansi-3-ozone.ans", 24, "the bog king", (10, 9, 10, 9)),
    ("pale comet", "ansi", "content/ansi-4-pale-comet.ans", 24, "observatory", (8, 8, 9, 8)),
    ("kestrel", "ansi", "content/ansi-5-kestrel.ans", 18, "field comic", (7, 7, 8, 8)),
    ("saltmarsh raven", "ascii", "content/ascii-1-saltmarsh-raven.ans", 24, "marsh windmill",
     (8, 9, 9, 8)),
    ("fernfall", "ascii", "content/ascii-2-fernfall.ans", 22, "ship under sail", (9, 9, 8, 9)),
    ("lynx", "ascii", "content/ascii-3-lynx.ans", 18, "lynx portrait", (7, 8, 7, 7)),
    ("ember", "ascii", "content/ascii-4-ember.ans", 15, "flame logo", (8, 7, 6, 7)),
]

# Earlier rounds: year -> {artist: (category, total of the four jurors' marks, out of 40)}.
PAST = {
    1994: {
        "halcyon": ("ansi", 27), "nightjar": ("ansi", 31), "tallow": ("ansi", 25),
        "wisp": ("ansi", 22), "corvid": ("ansi", 29),
        "saltmarsh raven": ("ascii", 30), "lynx": ("ascii", 24), "ember": ("ascii", 21),
        "bracken": ("ascii", 27), "flint": ("ascii", 19),
    },
    1995: {
        "halcyon": ("ansi", 30), "driftwood": ("ansi", 26), "nightjar": ("ansi", 33),
        "tallow": ("ansi", 28), "pale comet": ("ansi", 24), "sleet": ("ansi", 21),
        "hollowell": ("ansi", 18),
        "saltmarsh raven": ("ascii", 32), "lynx": ("ascii", 27), "bracken": ("ascii", 29),
        "mothlight": ("ascii", 23), "gorse": ("ascii", 20),
    },
    1996: {
        "halcyon": ("ansi", 28), "driftwood": ("ansi", 30), "nightjar": ("ansi", 32),
        "tallow": ("ansi", 26), "ozone": ("ansi", 33), "sleet": ("ansi", 24),
        "wisp": ("ansi", 22), "lantern": ("ansi", 20),
        "saltmarsh raven": ("ascii", 34), "lynx": ("ascii", 31), "ember": ("ascii", 25),
        "peat": ("ascii", 28), "gorse": ("ascii", 23),
    },
}


class Entry:
    def __init__(self, artist, category, path, rows, title, marks):
        self.artist, self.category, self.path, self.rows = artist, category, path, rows
        self.title, self.marks = title, marks
        self.total = sum(marks)
        self.rank = None


def entries_1997():
    """The nine entries with totals and ranks within their category (1 = best)."""
    out = [Entry(*e) for e in ENTRIES_1997]
    for e in out:
        assert len(e.marks) == len(JURORS) and all(1 <= m <= 10 for m in e.marks)
    for cat in ("ansi", "ascii"):
        group = sorted((e for e in out if e.category == cat), key=lambda e: -e.total)
        totals = [e.total for e in group]
        assert len(set(totals)) == len(totals), f"tie in {cat}"
        for i, e in enumerate(group):
            e.rank = i + 1
    return out


def ranked(category):
    return sorted((e for e in entries_1997() if e.category == category), key=lambda e: e.rank)


def rounds():
    """year -> {artist: (category, total, rank)} for all four rounds."""
    table = {y: dict((a, list(v)) for a, v in PAST[y].items()) for y in PAST}
    table[1997] = {e.artist: [e.category, e.total] for e in entries_1997()}
    for y, people in table.items():
        for cat in ("ansi", "ascii"):
            group = sorted((a for a in people if people[a][0] == cat), key=lambda a: -people[a][1])
            totals = [people[a][1] for a in group]
            assert len(set(totals)) == len(totals), f"tie in {y} {cat}"
            for i, a in enumerate(group):
                people[a].append(i + 1)
    return {y: {a: tuple(v) for a, v in p.items()} for y, p in table.items()}


def artists():
    """Every artist with their rounds: a list of dicts, best first within a round count."""
    table = rounds()
    names = sorted({a for y in table for a in table[y]})
    out = []
    for a in names:
        marks = {y: table[y][a] for y in YEARS if a in table[y]}
        cats = {m[0] for m in marks.values()}
        assert len(cats) == 1, a
        out.append({
            "artist": a,
            "category": cats.pop(),
            "marks": marks,
            "rounds": len(marks),
            "total": sum(m[1] for m in marks.values()),
            "wins": sum(1 for m in marks.values() if m[2] == 1),
        })
    out.sort(key=lambda d: (-d["rounds"], -d["total"], d["artist"]))
    return out


def entry_counts():
    table = rounds()
    return {y: (sum(1 for v in table[y].values() if v[0] == "ansi"),
                sum(1 for v in table[y].values() if v[0] == "ascii")) for y in YEARS}


def ordinal(n):
    return {1: "1st", 2: "2nd", 3: "3rd"}.get(n, f"{n}th")


if __name__ == "__main__":
    for cat in ("ansi", "ascii"):
        for e in ranked(cat):
            print(cat, e.rank, e.artist, e.marks, e.total)
    for d in artists():
        print(d)
    print(entry_counts())
