// A whole art image, every row and every column, drawn by the same rasterizer that draws the
// screen, so any 25 rows and 80 columns of it are pixel for pixel what a screen showing them
// draws.
#pragma once

#include <memory>

#include "art/ansi.h"
#include "art/artwork.h"
#include "render/picture.h"
#include "render/rows.h"

namespace render {

struct WholeImageOptions {
  // Scaled to the 4:3 shape of the screen at the rate that takes a screenful (80 columns, 400
  // lines) to 1440x1080.
  bool aspect = false;
};

// The picture as a VGA in text mode draws it with what the file asks of it, a row of pixels at a
// time: its columns at its dot width (columns x 8 or 9 pixels), its rows at its font's height,
// its font (else the console font), its palette (else the one the BIOS loads), bit 7 of an
// attribute as bright background with iCE colours (the attribute controller's blink bit off),
// else as blink in its shown phase. Drawn a band of text rows at a time, in the memory of one
// screenful as wide as the image whatever its height; the artwork must outlive the source.
std::unique_ptr<RowSource> whole_image_rows(const art::Artwork& art,
                                            const WholeImageOptions& options = {});
// The same for cells read any other way, drawn as mode 3 draws them: 9-dot cells, the console
// font, the BIOS palette; `ice`: bit 7 of an attribute is a bright background. The image must
// outlive the source.
std::unique_ptr<RowSource> whole_image_rows(const art::Image& image, bool ice,
                                            const WholeImageOptions& options = {});

}  // namespace render
