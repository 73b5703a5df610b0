"""ember: "kindling", an ASCII logo for quillmoor 1997.

The word "ember" in big outlined lower-case letters, shaded from below inside the stems, burning:
a fire of curling tongues runs along the whole word, leaning with the draught, dense and
dotted with embers (:;) at the roots, thinning to single strokes and sparks at the tips; the
tallest tongue rises out of the b's stem as if it were a torch. The tag sits under the r.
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
    r"                                            .                    `              ",
    r"                     '                  ,  ( \    ,                        .    ",
    r"          ,               ,            ) )  ) )  ( `.       ,                   ",
    r"         ( \     .       ) \     '    ( ( ( ( ) ) ) )      ( \         ,        ",
    r"        ) ) )   ( \     ( ( )        ) ) ):.) ( ( ( ( .   ) ) )       ( \     ' ",
    r"    .  ( (:.( ) ) ) )  ) ):.(   ,   ( (:.::;) ) ) ) )    ( (:.( )    ) ) )  ,   ",
    r"      ) )::;) ( (:.( ( ( (::) )( ) |::| ( ( (:.( ( ( ) ) )::;) (  ( (:.( ) \    ",
    r"     ___________   _______ _______  |  |________   ___________   __   ______    ",
    r"    /   _____   \ /      \_/     \ |   _____   \ /   _____   \ /  \_/     \     ",
    r"    |  |     |  | |   __    __   | |  |     |  | |  |     |  | |   ___    |     ",
    r"    |  |_____|  | |  |  |  |  |  | |  |     |  | |  |_____|  | |  |   \___/     ",
    r"    |   ________/ |  |  |  |  |  | |  |     |  | |   ________/ |  |             ",
    r"    |::|_____/  \ |::|  |::|  |::| |::|_____|::| |::|_____/  \ |::|             ",
    r"    \___________/ \__/  \__/  \__/ \___________/ \___________/ \__/             ",
    r"                                                            .: ember/qm97 :.    ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
