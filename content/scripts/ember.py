"""ember: "kindling", an ASCII logo for quillmoor 1997.

The word "ember" in big outlined lower-case letters, shaded from below inside the stems, and
burning: the fire grows out of the letters' tops, which char into embers (:;) where it takes
hold. Each tongue is drawn for itself, a pair of curves that twist up to a point, some leaning,
some curling over, none the same height as the next; the tallest rises out of the b's stem as
if it were a torch, and sparks fly off the tips. The tag sits beside the r.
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
    r"         '                     *     (         `                       .        ",
    r"     .                . .             ) )        .           '  .               ",
    r"    (                  )             /  (       (                )           '  ",
    r" .   \`.             .'/ _          (  .'   _    \`.           .'/     _        ",
    r"      ) )      ,    ( ( ( `.  ,      )  (  ( `.   ) )     ,   ( ( ,   ( `.      ",
    r"     / (      / )    ) `.)  )( \    /  :  ) )  ) / (     / )   ) (.\   )  )     ",
    r"    (    )   ( (    /   /) .' ) (  (_;:::_)/  .'(    )  ( (   /   ))( /  .'     ",
    r"     `;::_)   `;:) (_::(_;:( (;:_) |  |   (_;:(  `;::_)  `;:)(_::(;:_(_;:(      ",
    r"     __;___:.___   ___;___ ___.;__  |  |_;:__.__   ___:;___.__   __   __;___    ",
    r"    /   _____   \ /      \_/     \ |   _____   \ /   _____   \ /  \_/     \     ",
    r"    |  |     |  | |   __    __   | |  |     |  | |  |     |  | |   ___    |     ",
    r"    |  |_____|  | |  |  |  |  |  | |  |     |  | |  |_____|  | |  |   \___/     ",
    r"    |   ________/ |  |  |  |  |  | |  |     |  | |   ________/ |  | ember/qm97  ",
    r"    |::|_____/  \ |::|  |::|  |::| |::|_____|::| |::|_____/  \ |::|             ",
    r"    \___________/ \__/  \__/  \__/ \___________/ \___________/ \__/             ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
