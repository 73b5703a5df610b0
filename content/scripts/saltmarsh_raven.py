"""saltmarsh raven: "the miller's hill", an ASCII landscape for quillmoor 1997.

An old smock mill with four lattice sails on a hill, a path down from its door, a rail fence in
the foreground, a lone tree on the far slope, clouds and a few birds. Light grey on black only,
plain characters only.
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

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"                            ~v~     ______                    ______            ",
    r"            .--.                   `.////`.                    .'\\\\.'         ",
    r"         .-(    )--.      __   __    `.////`.                .'\\\\.'           ",
    r"     .--(      :.   )-.     \_/        `.////`.            .'\\\\.'     \/      ",
    r"    (    `-.__.:::.___ )                 `.////`.        .'\\\\.'               ",
    r"     `-.______________.'        \/             `._(  )_.'                   v   ",
    r"                                              /::`-()-'  \                      ",
    r"                                             (:::::.______)                     ",
    r"                                              |::.'  `.  |             .-.      ",
    r"                                             /:.'      `. \         .-(  :)-.   ",
    r"                                       .'\\\\.'::      _ `.////`.   (___.::_)   ",
    r"                                     .'\\\\.'|:::     |#| |`.////`.             ",
    r"                                   .'\\\\.' |:::          |  `.////`.           ",
    r"                                 .'\\\\.'|=|=|=|=|=|=|=|=|=|=|=`.////`.   .-.   ",
    r"                                 ______     /:::   ___     \     ______  (  :)  ",
    r"                                           /::::  |   |     \           (  .::) ",
    r"                                          /:::____|  .|______\_          `-||-' ",
    r"                          _____...------'' ,     /    /:.     ''--..__     ||   ",
    r"          _____...------''     .    ,    '     /     /:::.   ::.  .   ''--..__  ",
    r"..------''    ,     '    .   ,    '   .     .'     (.:::::. :::::.  ::.   .   ''",
    r"  _     _     _     _     _     _     _   (        `.,  ::::::  ::::::. ::::: . ",
    r" | |---| |---| |---| |---| |---| |---| |  `.         `. . ::::::  :::::::  :::: ",
    r" | |---| |---| |---| |---| |---| |---| |    `.          `.,  :::::  :::::::  :: ",
    r" |_|   |_|   |_|   |_|   |_|   |_|   |_|      `.           `. - saltmarsh raven ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
