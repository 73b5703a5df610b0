"""ember: "kindling", an ASCII logo for quillmoor 1997.

The word "ember" in big outlined lower-case letters, each filled with a ramp of density that is
thickest (% #) where the fire sits on it and thins (; : .) towards the letter's foot, the two
e's cut differently. The fire grows out of the letters' tops: ten tongues, each drawn for itself,
short or tall, leaning left or right, forked, curled over or split, with a dense core where it
leaves the letter; the tallest rises from the b's stem like a torch. Sparks drift above the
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
    r"            .                 '        ,           '                 .",
    r"          '                  (   ) (     .       .                *",
    r"    '      )   ,          *   ) ( %%)        '             ,",
    r"          (  '   \  ,       ,'  `.%%'           (",
    r"   (       `.     )(       (  )  |%|      .'     )  ,            )",
    r"    `.    ,'%)   (%%`.      )%(  |#|     (%     (%%  )   ,      (%",
    r"    (%\  (%%%%( ,'%#%)  .  (%%%`.|%|    .'%)     )%%(   (%)     )%%.",
    r"  (%%%`.-`%#%'  (%%%%%((%),'%#%%)|%%|.-(%%%%    (%#%%%),'%%` ._(%%%%`.",
    r"  .'%#%%%%#%%`. /%#%%%%Y%%%%%`.  |%#%%%%%#`.   .'%%%#%%%%%`. |%#%%%%`.",
    r"  /%%%.---.%%%\ |%%%.-.%%.-.%%%\ |%%.---.%%%\  /%%.----.%#%\ |%%.-._.'",
    r"  |;%;|___|;;%| |;%;| |%;| |;;%| |;%|   |;%;|  |;%|____|;%;| |;%|",
    r"  |:;::____.-'  |:;:| |;:| |:;:| |:;|   |:;:|  |:;::;____.-' |:;|",
    r"  |:::|  ___    |:::| |:.| |::.| |::`---'::;|  |:::.  ___    |::|",
    r"  \.::`-':.:\   |.:.| |..| |.:.| |.:..:...:./   \.:`-'..:)   |.:|",
    r"   `-...:...-'  |___| |__| `---' `---------'     `-..:..-'   |__|     ember/qm97",
]
# fmt: on


def main():
    write_ascii_entry(OUT, ART, ROWS, TITLE, AUTHOR, DATE)


if __name__ == "__main__":
    main()
