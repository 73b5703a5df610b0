"""lynx: "the watcher", an ASCII portrait for quillmoor 1997.

A lynx's head turned a little to its right, lit from the upper right: the near ear bigger than
the far one, each with its long black tuft standing off the tip and its inside furred; the crown
striped down towards the brow. The eyes are almonds with a dark pupil in a lit rim, the near
one larger, a dark line running down from the corner of each. The nose is a dark pad over the
split of the mouth; whisker dots sit in rows on the pads, whiskers run out past the cheeks.
The far side of the face is in shadow, its fur denser towards the edge; the ruff hangs in
strands of different length to the chin. Behind the head the back rises from the base of the
near ear and rounds over into the shoulder, spotted more thickly as it darkens to the lower
right; a pine bough comes in across the top right corner, each tuft of needles its own.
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
    '              |                           |                   __..--~~~~-.._\\|/,',
    "              #                          ,#             _.-~~' ;\\|//  \\`. \\\\|//`",
    "             /#\\                        /##\\       _.-'`,\\`   //|\\\\    \\\\ | /,",
    "            /%;.\\                      /#%;.`.    '  \\\\`.    / | \\ `    `  |/ '",
    "           /%;:  `-._.--~~~~~~~--._  .'%;. :  \\   /|  \\ `    '  |          '",
    "          /%%; .  ' | ' || ' | '  `'%;:  '  .  \\`-.__",
    "         |%%;:  _.--._ ' |  | '  _.--~~~~--._ '  |  ' ``--.._",
    "         /%%;:<'.(|).`=%.  ''  .%=' .( # ). `>%.  \\  ,   '  . ``-._",
    "        (%%;;:  `-.__.-' %`.  .'%  `-.____.-'  `%. ) .  o   ,  '   ``.",
    "        |%%;;:. ,   '  - `%;\\  /;%' -   '    ,   `. |  ' . %o  .  '  ,`.",
    "       /%%;;:.  '   ,     . `-==-'  .   ,   '   - . \\ ,  '   . ;%o   ,  `.",
    "      (%%%;;:. ,  -   .  .'####`.  .  -   '   .   .: )  .o;  '   .  ,  %o\\",
    "     /%%%;;:.  . .: . :   `.##.'   : . :. .   '   .:\\  ' ;%  ,  o%  .  ;|",
    " ----%%%;;: . .: .:. .: .___||___.  .: . :. .:   .  :>----  ' o%; . ;%o  |",
    "   -(%%%;;:.  ~~--..     `-.__/\\__.-'    ..--~~   .  :)--  o;  ;%o  ,;%%o|",
    "     `\\%%%;\\.   .  `.      `-..-'     .'   .  .  /.: /  , ;%  o%%;  ;%%%o|",
    "       `\\%%;\\`. \\%  \\   \\  |  |% |  /  /  . /  ./ /'  ; o%;  ;%%o% ;%%%o%|",
    "         `\\\\%`.\\ `.  \\% \\  |  |  | /  .'./ ,' ./'  :;%%o; ;%%%o%;%%%%%o%%|",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
