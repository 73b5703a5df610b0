"""lynx: "the watcher", an ASCII portrait for quillmoor 1997.

A lynx face on: tufted ears, slanted eyes under a striped brow, a broad nose over the whisker
pads and whiskers, and the cheek ruff flaring out and hanging in points below the jaw.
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
    r"                      |                                  |                      ",
    r"                     ||                                  ||                     ",
    r"                     /:\                                /:\                     ",
    r"                    / ::\                              /:: \                    ",
    r"                   /  :::\__..--------------------..__/:::  \                   ",
    r"                  /   .::::'   .::. ::    :: .::.   `::::.   \                  ",
    r"                 |    `::'   .  :   ::    ::   :  .   `::'    |                 ",
    r"                 | .    '   .::    .  ::::  .    ::.   `    . |                 ",
    r"              __/ :'   .  .-''-.._    `::'    _..-``-.  .   `: \__              ",
    r"            .'  ::'  .:  <  (@)   >          <   (@)  >  :.  `::  `.            ",
    r"          .'  .::'  .:    `-.__.-'  .______.  `-.__.-'    :.  `::.  `.          ",
    r"         / .:::::  .::               \::::/               ::.  :::::. \         ",
    r"        ( .:::::' .:::  .             `..'             .  :::. `:::::. )        ",
    r"         \ `::::  ::``--..__   .-''-.  ||  .-``-.   __..--''::  ::::' /         ",
    r"          \/\ `:  --~~-.__.-~ ( .:.  `-'`-'  .:. ) ~-.__.-~~--  :' /\/          ",
    r"             \/\ `: __..--''   `-.__        __.-'   ``--..__ :' /\/             ",
    r"                \/\/\ `:' ._   `._    `--'    _.'   _. `:' /\/\/                ",
    r"                     \/\/\/\`-.___`-.______.-'___.-'/\/\/\/              -lynx  ",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
