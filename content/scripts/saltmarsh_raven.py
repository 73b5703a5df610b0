"""saltmarsh raven: "the miller's hill", an ASCII landscape for quillmoor 1997.

An old smock mill on its hill: four sails in an X, each a lattice drawn for itself and worn in
its own places, the cap on its curb, the weatherboarded tower widening down to the stage and
the door; a path bending down from the door; a rail fence climbing the slope in front, its
posts shrinking as they go and its rails sagging each its own way; reeds and water of the
saltmarsh on the right; a far ridge with a copse, clouds, a raven and a few gulls. Light grey
on black only, plain characters only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import write_ascii_entry  # noqa: E402

ROWS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-1-saltmarsh-raven.ans")
TITLE = "the miller's hill"
AUTHOR = "saltmarsh raven"
DATE = "19970511"

# One string per row, at most 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"             .--.",
    r"          .-(    )-.     .-.             \.:/:\             /.\::/",
    r"       .-(   `      )--.(   )     v        \:/.:\         /:\.:/",
    r"      (     .   '        `  `-.              \/::/\     /::\:/           .-.",
    r"       `-.__  `-.___...____.--'                \:/. \ / .\:/           .(   )-.",
    r"                                v                \       /             (_.  __.)",
    r"                       \_v_/                       \   /",
    r"                                                    (@)",
    r"                                                 .-/``'\.",
    r"               ~v~                              |/_..__..\|",
    r"                                          /:\.:// -  --  \ \:/:.\          v",
    r"                                        /.:\:/ / --  _ -- \  \./::\ ",
    r"                                      /:\::/   | -- |#| - |    \:./:\ ",
    r"         _                          /::.\/ __|=|=|==|=|=|=|__    \/:.:\ ",
    r"    (  .-.(@)                     /_:\_/      /  --  -  -- \       \_/:_\ ",
    r"_..--''''--..___ _.--''''-._                 / -  ___   --  \ ",
    r"               ''--''       ''-._            |  -|   |  -   |  - saltmarsh raven",
    r"   _                                     _  _|___|_._|______|_",
    r"  | |         _                __..--''''  '    .     .       ''--.._",
    r"  | |`--.__  / | __..---''''           '   . ,      '     . ,       ''--.._",
    r"  | |      `-| |`-._     _   .    ,        .       .    '  .      |     \ |''--.",
    r"  | |--..__  | |    `-._| |`-.__    ,       '        ,    ,  . \|/  \|/   \|| /",
    r"  | |      ` | |--.__   | |   `||-- .  '         '  .  , ~~ \|/ ~~~'|'  ~\|/|/ ~",
    r"  |_|        |_|     `--|_|-._ || ,.   ,  ,      .   ,  ~~~~  |    ~~  ~~ | ~~~",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
