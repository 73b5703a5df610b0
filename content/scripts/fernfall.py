"""fernfall: "westering under full sail", an ASCII ship for quillmoor 1997.

A three-masted ship running before the wind: square sails on every mast, a jib on the forestay,
a spanker aft, a long pennant at the main truck, a row of gunports along the hull, a raised
stern with its ensign, gulls, spray at the bow and rolling waves shaded in the troughs.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import write_ascii_entry  # noqa: E402

ROWS = 22
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-2-fernfall.ans")
TITLE = "westering under full sail"
AUTHOR = "fernfall"
DATE = "19970518"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"                                          |\_.-~-._.-.                          ",
    r"              v            |>             |  `-._.-~-._\                        ",
    r"     \/                  .'|          .___|___.          |>                     ",
    r"                       ..__|__.       (   |  :)          |                      ",
    r"          ~v~        .' (  | :)        \__|__/ `.     .__|__.                   ",
    r"                   .'    \_|_/      ._____|_____.`.   (  | :)                   ",
    r"                 .'   .____|____.   (     |   ::)  `.  \_|_/                    ",
    r"               .'|    (    |  ::)   (     |   ::)   .____|____.                 ",
    r"             .'::|     \___|__:/     \____|___:/    (    |  ::)                 ",
    r"           .'  ::|  .______|______._______|_______.  \___|`-._                  ",
    r"         .'   :::|  (      |   :::)       |    :::)      | `: `-._              ",
    r"       .'_____::/   (      |   :::)       |    :::)      |  ::.:: `.    |>      ",
    r"     .'             (      |   :::)       |    :::)      |__:::_:::_\   |       ",
    r"      `-.__          \_____|___::/ \______|____::/       |  ._____________.     ",
    r"          `-.________________________________________________.-'  [] [] :|      ",
    r"           \ _o____o____o____o____o____o____o____o____o___  ::   :::: ::/       ",
    r"       .  ' \  .   .    .   .   .  .  . . .:. .:.:.:::::::::::::::::: :/        ",
    r"~~~~~~~_.~~~~\____________________________________________________.'~~~~~~~~~~~~",
    r"      __             .-~~-.                 __              .-~-.          __   ",
    r"  _.-'  `-._     _.-'  .: `-._       _.-~-'  `-._      _.-'  .:`-._    _.-'  `- ",
    r"-'  .:.     `~-~'  .::::.     `~--~'  .:::.      `~--~'  .::::.   `~-~'  .::.   ",
    r"  ~~    ~      ~~~        ~~      ~        ~~~      ~~        ~   fernfall/qm97 ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
