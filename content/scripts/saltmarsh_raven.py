"""saltmarsh raven: "the miller's hill", an ASCII landscape for quillmoor 1997.

A smock mill on its hill, seen from the left: the sails stand at a slant, the cloth spread on the
upper right one and shaded denser towards its trailing edge, the upper left one a bare lattice,
the lower right one with its outer bay half covered, the lower left one bare again; a domed cap
with a fantail at its back, the weatherboarded tower lit from the left and shaded on its right
faces, a railed stage, the door. A raven sits on the near fence post, the rails climbing the hill
to the mill behind it; a path comes down from the door; reeds and water of the saltmarsh lie to
the right, a copse on the far shore, a cloud and a few gulls above. Light grey on black only,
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

# One string per row, at most 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"      .--.                           _                             /`-._",
    r"   .-'    `.  .-.                   / |'-..                      / /.:;/",
    r"  (         `-'   `-.              /  |  |`-..                  / /:;%/",
    r" (               .  )-.             `-.._|   |`--.            / /.:;%/",
    r"  `-.       ,  .:  :.  `.                `-..|    /         /`-:;;/",
    r"    `-.__.:;,_.::;:_.--'                    `-.._/        _/--.._",
    r"                        -v-                    `-.._    ./  .:;%%`.",
    r"              _.-._                                ``-. /   .:;%%%%\=(*)",
    r"           .-'  ,_ `-.        ~v                     (@)-._`-.___;%%%|  '",
    r"         .'    (o`  `-.__                           /[===`-.======]        \/",
    '        /  ,      ,\'`--.__`""-._            /`-.._/  / .  / `-.._;|',
    r"       /  ,-.   .'\\\\\   ``-.._>          /_ /_ /   |   /|  |  `-..   -v",
    r"      /  /   `. |\\\\\\\                 /  /  /    / -  |'-._ |  |  `-._",
    r"     |  / ,    \ `\\\\\\ )             /__/_ /      |  _ | [] `-.|  |:;;|`-.",
    r"     | / /  ,   \  `\\\\ |            /  /  /      /   - |  _    `-.|.:;|  ).-.",
    r"    /|/ /  /  ,  `.  `\\ /          /_ /__/   _.-|==|=====|=======|=`-.|/ .(%%;)",
    r"   / / / ,'  /     `-._\|  _.-~~-.._`-._/     `-..____________________.-'(;%%%%:",
    r"  / / / /  ,'  ,'     _/    ~~ .-~``_..-'|  _|-' | -  |  .__.  |;:%% |    `|'|,",
    r" /_/,',' _,' _,'`-.._/  .  _..-|--''  _..|-'    /  _  |  |  |  |:;%%%  \  \|/ |",
    r"/_/_/'--'--'   \\ //_..-|-''   |__..-'   |      |   - |  |  |  |;:%%%; | |/ \|/",
    r"          _.-'))((`-._   |  ___.|'  ,   __.--''/______|__|  |__|;%%%%%_\``-.\|/|",
    r"          |`-.____.-'|-.|-'   '   ,                   .' : `.   ~~  ~-- ~ `-.|/",
    r"          |  :  .  ; |   |     ,  \|/   .  ,  '    .'  .    `.~~~  -~~   ~~  ~ ~",
    r"          | .   :  . |  \|/  ,   .   \|,   .  , .-'  .  ,    `-. saltmarsh raven",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
