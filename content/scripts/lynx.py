"""lynx: "the watcher", an ASCII portrait for quillmoor 1997.

A lynx's head turned a little to its right: the near ear bigger, its inside furred and closed
by a rim, the far ear narrower, both with tufts, the fur of the brow running down towards the
nose; the near eye wide and almond-shaped, the far one small; the nose a pad over a Y, the
mouth and whisker pads below it, whiskers out to both sides, the ruff hanging in strands that
flare out at the cheeks and gather under the chin, longer on the near side. Behind the head the shoulder and flank,
spotted, the shadow gathering towards the lower right, and a pine bough across the top right
corner. Light grey on black, plain characters only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import write_ascii_entry  # noqa: E402

ROWS = 18
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-3-lynx.ans")
TITLE = "the watcher"
AUTHOR = "lynx"
DATE = "19970524"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"               |                   |                                __.--~~-.__",
    r"              /\                  /|`.                       _.-~\|/ `\|/  \|//",
    '             /:.\\                / :|:`-.               _.--~\\|/ |/  \\|/ //|  \\',
    r"            / ::  \             / : | :  `.       _,-~\|//  //|  \||/   \|/",
    r"            | :'   `.__.------./ :  |  :   `.    .'\|/ \||  \|/   |",
    r"           (    \  '  | ,  /  ' `-.__|__.-'   `./ \|/ |/",
    r"           |      \ ' | ' /                    \`-.__",
    r"           |      .-.        _.--._             \    ``--.__",
    r"            \     (@ `>  \  .' (@)  `>           \ .  '  ` ` ``-._",
    r"             /     `-'  \ |  `-.___.-'\           |  ,   o. ' ,  . `-.",
    r"            /  .  .  .  `\_/'  . .  .  \          )   :%   .  %o  ,  `.",
    "          ,'  .:.:       `Y'  . :.:.:   |          \\ '   .    :%    .  \\",
    "     __..-' --..__     __/ \\__     __..--'``--..__ |   .o%  '    o:  ,  \\",
    "   <'  ,'  (    ``   `-.__.-'       )      ``-.  `. >   ,   '%:   '   .%  \\",
    r"    `. (  (   (                     )   )   )    `>  \  .  '    o%  ;:   ;|",
    r"     <  `. `.  \    \   |   /   /  /  ,'  ,'  _.-'    )   ,:%  '   .  :;%%|",
    r"      `.  \  `. \    \  |  /   /  / ,'  ,'_.-'        |  ,    . o%  ;:;%%%|",
    r"        `. \   \ `.   \ | /   / ,' ,' _.-'             \  '  .  :;%%%%%%%%|",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
