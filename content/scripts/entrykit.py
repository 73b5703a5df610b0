"""What the competition entries' scripts share, on top of the canvas in ansiwriter.

An ASCII entry is a list of text rows: write_ascii_entry draws it, saves it and checks the file.
"""

from ansiwriter import Canvas, WIDTH, load_cells

DUE = "19970531"  # entries were handed in before the last day of May 1997


def draw_ascii(canvas, art):
    """Put the rows of an ASCII picture on a canvas, light grey on black; spaces stay empty."""
    for row, line in enumerate(art):
        assert len(line) <= WIDTH, f"row {row} is {len(line)} columns"
        for col, ch in enumerate(line):
            if ch != " ":
                canvas.put(col, row, ch, 7, 0)


def check_ascii_entry(path, art, rows, date):
    """ASCII entries hold light grey on black (0x07) and empty cells only, in plain characters.

    The picture fills exactly `rows` rows, and the SAUCE record gives that row count and the
    entry's date, which lies within the competition.
    """
    cells = load_cells(path, rows)
    used = set()
    for row in range(rows):
        for col in range(WIDTH):
            cell = cells.get(col, row)
            if cell is None:
                continue
            ch, attr = cell
            assert attr == 0x07, f"attribute {attr:#x} at {col},{row}"
            assert 0x21 <= ch <= 0x7E, f"character {ch:#x} at {col},{row}"
            used.add(row)
    assert len(art) == rows and max(used) == rows - 1, "the picture must reach its last row"
    data = open(path, "rb").read()
    assert data[-128:-121] == b"SAUCE00"
    assert int.from_bytes(data[-30:-28], "little") == rows, "SAUCE lines must be the row count"
    assert data[-46:-38].decode() == date and date < DUE


def write_ascii_entry(path, art, rows, title, author, date):
    """Draw an ASCII entry, save it as an .ans and check the file that came out."""
    canvas = Canvas(rows)
    draw_ascii(canvas, art)
    canvas.save(path, title, author, "quillmoor", date)
    check_ascii_entry(path, art, rows, date)
