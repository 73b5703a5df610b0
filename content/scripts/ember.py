"""ember: "kindling", an ASCII logo for quillmoor 1997.

The word "ember" in big outlined lower-case letters, each filled with a ramp of density that is
thickest (# %) where a flame leaves the letter and thins (; : .) along the stroke away from it:
the first e caught at its right shoulder and paling round the bowl to its tail, the m burning on
its left hump and fading to the right stem, the b burning at the top of its stem and paling down
it, hot again at the bowl where a second flame leaves it, the second e caught at its left
shoulder, the r at the end of its arm. The fire licks up off the tops in tongues each drawn for
itself: a curled one and a small lick on the first e, a forked one and two low ones on the m, a
torch off the top of the b's stem with its tip turned over, a short one off the bowl, a split
one leaning in on the second e, and one blown out to the right off the r. Sparks drift above the
tips; the tag stands clear of the r, at the foot of the page.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from entrykit import write_ascii_entry  # noqa: E402

ROWS = 15
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ascii-4-ember.ans")
TITLE = "kindling"
AUTHOR = "ember"
DATE = "19970527"

# One string per row, 80 columns; spaces stay empty cells.
# fmt: off
ART = [
    r"                         .                             ,                    .",
    r"        '   .-.  ,   .         ( `.          *    .  ,",
    r"           (  ') (\ /|          `.;)             / )/                   .",
    r"    '       `.;\ ):\/;)      _  /;%(             (:/ )        '        /)",
    r"            /:%;/;%%;(     .-' (%#%%)             \;%(               .';|",
    r"   .       /;%%:(%#%%:\ , (:;    |##%|   ,       ,';%%`.  _         (:%%/",
    r"   \:.    (%#%%;(\%##%;(:) )%\   |#%%|  (;\     (;%#%%)  (:'       ,;%#(",
    r"   )%;`. (%##%#%(##%#%%;%( (%%)  |%%;|  )%;)     \##%#/  (%;)     (%##%)",
    r"  .'.:;;%%##%`. /##%%%;Y%;;::`.  |%;:;%%#%`.   .'#%%%;;::.`. |:;%%##`.",
    r"  /:;;.---.%##\ |#%%.-.%;.-.:.:\ |;:.---.%#%\  /##.----.;:.\ |;%.-._.'",
    r"  |.:;|___|%%#| |%#%| |;%| |:.:| |:;|   |;%;|  |%#|____|:.:| |;;|",
    r"  |.:..____.-'  |%%;| |;:| |.:.| |:.|   |:;:|  |%%;:;____.-' |:;|",
    r"  |. :|  ___    |;%;| |:;| |. .| |..`---':.:|  |;%:.  ___    |.:|",
    r"  \. .`-'. .\   |:;:| |.:| |. .| |. ..::.. ./   \:;`-'. .)   |. |",
    r"   `-.. . ..-'  |___| |__| `---' `---------'     `-:;:..-'   |__|   ember/qm97",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
