#include "content/images.h"

namespace quillmoor {

// col, row, spare, width, rows, image, left, right, up, down. A bar starts one cell left of its
// label and is the label's length plus 2 wide; the neighbours make a grid of the three label
// rows, the fifth ANSI entry joining the last section above and the last ASCII entry below.
const PageEntry page_table[PAGE_COUNT] = {
    {12, 0, 0, 11, 36, editorial_image, 0, 1, 0, 4},
    {23, 0, 0, 9, 25, results_image, 0, 2, 1, 5},
    {32, 0, 0, 10, 217, tutorial_image, 1, 3, 2, 6},
    {42, 0, 0, 14, 56, hall_of_fame_image, 2, 3, 3, 7},
    {12, 1, 0, 9, 23, halcyon_image, 4, 5, 0, 9},
    {21, 1, 0, 11, 24, driftwood_image, 4, 6, 1, 10},
    {32, 1, 0, 7, 24, ozone_image, 5, 7, 2, 11},
    {39, 1, 0, 12, 24, pale_comet_image, 6, 8, 3, 12},
    {51, 1, 0, 9, 18, kestrel_image, 7, 8, 3, 12},
    {12, 2, 0, 17, 24, saltmarsh_raven_image, 9, 10, 4, 9},
    {29, 2, 0, 10, 22, fernfall_image, 9, 11, 5, 10},
    {39, 2, 0, 6, 18, lynx_image, 10, 12, 6, 11},
    {45, 2, 0, 7, 15, ember_image, 11, 12, 7, 12},
};

}  // namespace quillmoor
