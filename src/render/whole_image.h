// A whole art image, every row, drawn by the same rasterizer that draws the screen, so any 25
// rows of it are pixel for pixel what a screen showing them draws.
#pragma once

#include <memory>

#include "art/ansi.h"
#include "render/picture.h"
#include "render/rows.h"

namespace render {

struct WholeImageOptions {
  // Scaled to the 4:3 shape of the screen at the rate that takes a 720x400 frame to 1440x1080.
  bool aspect = false;
};

// The image as a VGA in mode 3 draws it, a row of pixels at a time: 9-dot cells, the console
// font, the palette the BIOS loads, bit 7 of an attribute as bright background when `ice` (the
// attribute controller's blink bit off), else as blink in its shown phase. Drawn a screenful of
// text rows at a time, in the memory of one screenful whatever the image's height; the image
// must outlive the source.
std::unique_ptr<RowSource> whole_image_rows(const art::Image& image, bool ice,
                                            const WholeImageOptions& options = {});

}  // namespace render
