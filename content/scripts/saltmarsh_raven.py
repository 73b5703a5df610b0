"""saltmarsh raven: "the miller's hill", an ASCII landscape for quillmoor 1997.

A smock mill on a low dyke in the saltmarsh, seen from the front, its four sails standing in a
cross: the upper right one with the cloth spread and shaded denser towards its trailing edge,
the upper left one a bare lattice, the lower left one bare but for a strip of cloth along the
whip, the lower right one with its outer bay half covered. A domed cap with the fantail at its
back, the weatherboarded tower lit from the left and darker on its right, a railed stage, the
door and the path down the dyke. In the foreground on the left a raven sits on a fence post,
looking over at the mill, the rail running to the next post; the creek winds out between
them, reeds stand at the water on the right, a cloud and gulls above. Light grey on black
only, plain characters only.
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
    r"",
    r"    .--.  _               \`-._`\                     /.:;%%/         -v-",
    r"  .-'    `' `-.__           \_|__|\      _.--._     /..:;%/",
    r" (   .   .:  ;.:`.            \-|-=|\  .'.:  ;%`. / .:%%/         ~v",
    r"  `-.__.::_.-.__.-'             \=|_=|\:.    .;%/.:;%/",
    r"           v                      \_+-.\.    .;/:;%/<",
    r"                                     \_\______/_/|'",
    r"                                         `-.(@).-'",
    '                                  /;%/ /_ -  .;%\\ \\+\\',
    '                               /-+:%/ /  -  _ .;%\\ \\-+-\\',
    '                             /=|.;/   |-   -  .:;%|  \\=|=\\',
    '        _.-.               /-+-:/_|_._|_____|___|_.|_|_\\-+.:\\',
    "      .'  o`=-.          /_|_./      |'  -  _ .:;%%|     \\_.:;\\",
    "     /  ,.-'           /-+--/       /  -   -  .;%%%\\       \\.:;%\\",
    r"    / / ;%\           `'            |-   _  - .:;%%|           `'",
    '   ( / :;%%)                       /  -  |:| - .;%%%\\',
    r"   |/ .;%%/               __..--'' |_-__ |:| _.:;%%%| `--.._",
    r"  / `-.-'     __..--''  ,  '   .  '-.__.-''|_|`--.__.-'  ,   `--..__",
    r" ' __|_|__                               /   \            `'--..___       \|/",
    r"    |.:;%|---..__                       /     `.                  ``--.\_|/ |",
    r"    | :;%|-..__  ``|--.._     ~  -~~-   ~                   | /  \|/ |  /|,",
    r"    |. ;%|     ``--|.:  |         ~~-._   `-.           \|/ '|/ \  |/ \|'",
    r"    |: %%|         |:;  |   ~ -  ~~   ~~`-._.-~     ,\ | ~~ ~  ~-~ ~",
    r"    |.:;%|         |;%  |               ~~-.__.-~         saltmarsh raven",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
