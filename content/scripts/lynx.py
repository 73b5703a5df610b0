"""lynx: "the watcher", an ASCII portrait for quillmoor 1997.

A lynx's head turned a little to its right: the near ear bigger, its inside furred and closed
by a rim, the far ear narrower, both with tufts, the fur of the brow running down towards the
nose; the near eye wide and almond-shaped, the far one small; the nose a pad over a Y, the
mouth and whisker pads below it, whiskers out to both sides. The ruff hangs in strands of
different length and lay, flaring at the cheeks and gathering under the chin, longer on the
near side. Behind the head the back rises from the base of the near ear and rounds over into
the shoulder, its fur laid along the curve and spotted, the shadow gathering towards the
lower right; a pine bough comes in across the top right corner, each tuft of needles its own.
Light grey on black, plain characters only.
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
    '             \\                             /                  __..--~~~~-.._\\|/,',
    "              #                           #|            _.-~~' ;\\|//  \\`. \\\\|//`",
    "             /#\\                        /##\\       _.-'`,\\`   //|\\\\    \\\\ | /,",
    "            /%;.\\                      /#%;.`.    '  \\\\`.    / | \\ `    `  |/ '",
    "           /%;:  `-._.--~~~~~~~--._  .'%;. :  \\   /|  \\ `    '  |          '",
    "          /%%; .  ' |  |!|  |  '  `'%;:  '  .  \\`-.__",
    "         |%%;:  _.--._  ' || '   _.--~~~~--._ '  |  ' ``--.._",
    "         /%%;:<'(:|:)`=%.  ''  .%=' (.:#:.) `>%.  \\  ,   '  . ``-._",
    "        (%%;;:  `-.__.-' %`.  .'%  `-.____.-'  `%. ) .  o   ,  '   ``.",
    "        |%%;;:.\\          `%;\\  /;%'            `. |  ' . %o  .  '  ,`.",
    "       /%%;;:. `.  \\         `-==-'  .     '   /  .\\ ,  '   . ;%o   ,  `.",
    "      (%%%;;:.\\   `.  .  .'####`.  .  '    /   .:.:) ' .o;  '  .%  ,  %o\\",
    "     /%%%;;:. `.  . : . :  `.##.'  : . : .   ,'  .:;\\  ' ;%   o%;  .  ;|",
    " ----%%%;;: .  . : . :. .___||___. .: . :. :    . .:;>----  ' o%;  ;%o  ;|",
    "   -(%%%;;:.  ~~--..     `-.__/\\__.-'    ..--~~   .:;;)--  o;  ;%o  ,;%%o|",
    "     `\\%%%;\\.   .  `.      `-..-'     .'   .  .  /.:;/ , ;%  o%%;  ;%%%@|",
    "       `\\%%;\\`. \\%  \\   \\  |  |% |  /  /  . /  ./;/'  ; o%;  ;%%o% ;%%%o%|",
    "         `\\\\%`.\\ `.  \\% \\  |  |  | /  .'./ ,' ./'  :;%%o; ;%%@o%;%%%%%o%%|",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
