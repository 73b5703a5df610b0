"""fernfall: "westering under full sail", an ASCII ship for quillmoor 1997.

A three-masted ship running before the wind, seen from her port side: on the main a royal, a
topgallant, a topsail with a reef tied in and a course; on the fore a furled royal, a
topgallant, a topsail and the course furled on its yard; on the mizzen a topgallant, a topsail
and a small spanker; each sail bellied and shaded in denser characters on the side that curves
from the light, a pennant streaming forward from the main truck. Two jibs run down their stays
to the bowsprit and jib boom. The sails are cut each for itself: shaded along the luff on
some, along the foot or the leech on others, the reefed main topsail and the furled fore course
apart. The sheer rises to the bow and the poop and dips amidships, broken by the deadeyes of the
channels and the gangway; the ports and the wale follow it down, the dark lower planking runs
into the water, where the waves lap along the waterline and a bow wave curls from the stem;
the hull's shadow broken on the water and swells of different sizes; a streak of cloud high up
and two gulls. Light grey on black, plain characters only.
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
    r"                         .              ~-~==|         _.-~~--..__     .-~-._",
    r"      ~v                 |                 _.|._             ``--..__.-'    `~-.",
    r"                        =|=               (.:|   )",
    r"           \/       .____|______.        .___|_____.           |",
    r"                 _.(::.  |      )       (  ' |  ' .;%\       __|__",
    r"              _.-'/._____|______.    ._______|_____.        (:.|  )",
    r"           _.-'  /|      '       \   (   .   |      )      .___|___.",
    r"        _.-'    /.|  .       ..:;%)  (  ' ' '|' ' .::)    (  . |  :)",
    r"     _.-'     ./: (  ..:;;::;%%%%'    `-..;%%|%;;:..__-'  (.:;%|%;:)",
    r"  <'-------..:/:;  `--.__|__..-'   ._________|________.    `-._|__.-'",
    r"   `-._    ./..:;%|  ===.=|=.===  /::;%%..           :)       |`-..__",
    r"       `=._/_..::%|   .  |  .     (::;%%::..          .)       |__..:%)",
    r"           `==._`~=-..__8|8_.__     `-.:;%%::.....____.-'    _..--|=|=|",
    r"               \ [o]  [:]  [o] ~--..__.___8_8|8_8___.___..--8-~~8''|-|:|",
    r"       '  .  ,  \=.===-==-..___ [o]  [=]   [o]  [ ]  [o] [] [:] .' : |:|",
    r"        _.-~-.:%)\.::;;::.. .:;%==.====.=__==.=====.==__.====-=-.-'' |;|",
    r"   _.-~' .:;%%%%%) `.:;%%~~-.__.-~;%%%%;;~-._.-~~%%%;;::..~-.__.-%%%;:~-.__;%/",
    r"~'  .::;;::..__.-'  `-._.-~~' ;%%%; .-~~-.  :;%%;  _.-~~-._ ;%%;:  _.-' ~`--.__.",
    r"-'  .::'`-.    `-.__.: ;%%;  : %%; ; ;%   : %% ; : %%  : ; %  : %%; ._.-'  ~~-._",
    r"~-..__.-'~~`-.    _.-~~-._    '  ; .  ___  :    .-~-._   ;  _.--~~-._      ~",
    r"   .::.      `-._'  .:::.  `-.__.-~~'   ``-.__.'  .:. `-.___.' .::::. `-._.-~",
    r"_.-'  ~~   .:::.    ~    .-~~-.  .::::.      ~~   .-~-.   fernfall/qm97",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
