"""fernfall: "westering under full sail", an ASCII ship for quillmoor 1997.

A three-masted ship running before the wind: square sails bellied on every mast, each its own
size and each shaded in denser characters on the side that curves from the light (one with a
reef tied in), a jib from the fore topmast to the bowsprit, a spanker aft, a pennant streaming
forward from the main truck; a hull that gets heavier towards the keel, its gunports each drawn
for itself, open, shut or run out; spray at the bow, a wake astern and waves of every size,
light on their crests and dotted in their troughs. Light grey on black, plain characters only.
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
    r"              v                 ~-._.-~-|>",
    r"    \/                               .__|__.",
    r"                      _|_           (   |  :)                          ~v~",
    r"               _..--''_|__.        .____|____.",
    r"             /|    (   |  :)      (     |  .:)        .__|__.",
    r"           / :|   .____|____.      \____|_::/        (   | .:)            v",
    r"         /  .:|  (  _ _|_ _ :)   .______|______.     \___|_:/",
    r"       /   .::|  (     |  .::)  (       |   .::)         |`-._",
    r"     /    .:% |   \____|_::%/   (       |  .:::%)        | :. `-._",
    r"   /_____.:%  | .______|______.  \______|__::%/          |  ::.  `-._",
    r"               (       |   .::).________|_________.      |  .:::.    `-.",
    r"<==---.._      (       |  .:::%)        |   ..::%)       |   ::::.     |",
    r"         `-.    `-.____|__::%.-'        |  .:::%%)       |___:.__._____|",
    r"           `-.__.____.__.___________|____.______.______.___.  ___.__|",
    r"          \  :  .   .:  .   :  .   .: .   :   .  .  :  .  .  : |[] [] ||",
    r"     .     \=[o]==o=[ ]===o==[o]=[ ]==o===[o]==o=[ ]=[o]===o==[]=:::::/",
    r"   '  ,;'   \%%##%###%%####%##%%%###%####%%##%###%%%####%%#%%##::/  _.",
    r"~~~~-~~~~~~~~\##%%###%####%%##%%####%###%#%%###%%##%%_.-'~~~~~~~~-~=-._~~~~~~~",
    r"   .-~~-.;'      __.--~-._            _.-~~-._       __           .--=~._",
    r"_.-' .:. `-.__.-~'  .::.   `-.____.-~'  .:::.  `~-._.'  `-.__  _.-'  .:`~-._",
    r" .::::.      ~  .:::::::.  ~~    .::::::.    ~~    .::::.    `~'  .:::::. ~",
    r"   ~~     ~~~      ~          ~~       ~   ~~~      ~     ~~   fernfall/qm97",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
