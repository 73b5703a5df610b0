"""ember: "kindling", an ASCII logo for quillmoor 1997.

The word "ember" in bold lower-case letters, each a clean closed outline with strokes three cells
wide, a dotted shadow laid down the inside of every right-hand edge, the counters left open and
dark. Six tongues of fire rise off the tops, each its own shape with dark sky between them: one
leaning over the first e with its tip hooked back, the tallest on the m's left hump curving up to
the top of the page, a small one on its right hump, a torch straight up off the b's stem, one
leaning out over the second e, and one blown out to the right off the r's arm. Each is a
teardrop that pinches into its letter, dense (# %) where it leaves it and thinning through ; and
: to a bare outline and a pointed tip; inside the letters the fill is dense only just under a
flame and is gone a row or two lower. A few sparks drift above; the tag sits in the top right.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import write_ascii_entry  # noqa: E402

ROWS = 15
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-4-ember.ans")
TITLE = "kindling"
AUTHOR = "ember"
DATE = "19970527"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    '        .              ,                ,',
    '     ,                /(               ( `.                   ,      ember/qm97',
    "    ( `.            ,'  )     .       ,' . )    .           .'(",
    '     `. `.         /  .: \\       ,   ( .:; (               / .: )            ,',
    "      ) .:\\       (  .:;% )    .' )   );%%;)              / :;  /       _.-'`.'",
    "     / :;%. )    (  ;%#%;  )  ( :;'   |%##|              ( ;%%;  )   .-' .;:.'",
    "    ( ;%#%%; )    \\ ;%##%; / /;%%;\\   |#%;|             ( ;%##%; )  / ;%#%;.'",
    "    .\\;%##%;/    ._\\%##%#/ ./%##%%:\\  |  :|_______     ._\\;%##%#/   /%##%;'_",
    "   / %##%##%:\\  |;%##%#%;`.' ;%#%: \\  |  :.----.  `.  /;%##%#%; \\  |   ';%#%`.",
    "  |   .---. ;:| |  : .--. : .--.  :|  |  :|    |  :| |: .---.   :| |    .----'",
    "  |   `---'  :| |   :|  |  :|  |  :|  |  :|    |  :| |  `---'   :| |   |",
    "  |    .------' |   :|  |  :|  |  :|  |  :|    |  :| |    .------' |  :|",
    '  |    `------. |   :|  |  :|  |  :|  |  :|    |  :| |    `-----.__|  :|',
    "   \\        .:| |   :|  |  :|  |  :|  |   `----' .:'  \\        .:| |  :|",
    "    `--------'  |___:|  |__:|  |__:|  |_________.'     `--------'  |__:|",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
