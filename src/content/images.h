// The thirteen page images. Their cells are made at build time from the art sources; the page
// viewer reaches them through page_table, the menu image is declared in content.h.
#pragma once

#include "content/content.h"

namespace quillmoor {

extern const Cell editorial_image[36 * IMAGE_COLUMNS];
extern const Cell results_image[25 * IMAGE_COLUMNS];
extern const Cell tutorial_image[218 * IMAGE_COLUMNS];  // the 218th row is empty, never shown
extern const Cell hall_of_fame_image[56 * IMAGE_COLUMNS];
extern const Cell halcyon_image[23 * IMAGE_COLUMNS];
extern const Cell driftwood_image[24 * IMAGE_COLUMNS];
extern const Cell ozone_image[24 * IMAGE_COLUMNS];
extern const Cell pale_comet_image[24 * IMAGE_COLUMNS];
extern const Cell kestrel_image[18 * IMAGE_COLUMNS];
extern const Cell saltmarsh_raven_image[24 * IMAGE_COLUMNS];
extern const Cell fernfall_image[22 * IMAGE_COLUMNS];
extern const Cell lynx_image[18 * IMAGE_COLUMNS];
extern const Cell ember_image[15 * IMAGE_COLUMNS];

}  // namespace quillmoor
