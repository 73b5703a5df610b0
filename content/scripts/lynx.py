"""lynx: "the watcher", an ASCII portrait for quillmoor 1997.

A lynx's face, turned a little to its left: the near ear tall with its long black tuft, the far
one narrower and set back; the fur of the crown falling forward over the brow in tufts, the
brows drawn down over the eyes, heavier over the near one; a broad dark nose, whisker pads
spotted, long whiskers on the near side and shorter ones on the far; the ruff flaring from the
jaw in long points, fuller on the near side.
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
    r"                   \|                                  |/                       ",
    r"                   |:\                                /:|                       ",
    r"                  /|::\                             /.::|                       ",
    r"                 / |:::\ ___...---~~~---..___     /.:::/                        ",
    r"                /  `.::`-._\`. \ \ | / /.'/     _.-':::/                        ",
    r"               |    `:     \\ \ \  | ' / //       .:: |                         ",
    r"              /  .     _.-=\\\\        \  /////=-._  .:'                        ",
    r"             / .:     .' .-~~-. `.         .'.-~-.`.   :|                       ",
    r"        _.' / .::    <  ( (@)  ) >         < ((@) )>   .:\                      ",
    r"     _-'   ( .:::.    `. `-..-' .'   |  |  `.`-.-'.'    :\  \                   ",
    r"   <_ .'   \ `::::         \       _.'  `._   /        .::) `.                  ",
    r"    / .   /\ `::           : . :   \######/   . : .    :/  <                    ",
    r"   ____...---''  / ` :    . : :     \_/\_/   . :  ''---..__  \                  ",
    r" --~~~~--...__   /\/    : .:     `.__/  \__.'  __..--~~~--                      ",
    r"    ``---../_   /\/ /\      `-._ `--' _.-'  \/\ /\  `--..__ /\                  ",
    r"        \/\/   \/\/ \/\ \  `-.__.-'  / /\/ \/\/     \/\                         ",
    r"                   \/\/\/ \ \/\/ \/\/ /\/\/                                     ",
    r"                         \/ \/  \/ \/                               - lynx      ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
