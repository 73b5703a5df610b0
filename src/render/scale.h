// The picture's true shape and its sharp scaling. A CRT showed mode 3's 400 lines on a 4:3 tube,
// so the 720x400 frame fills a 4:3 area and its pixels are 1.35 times as tall as wide.
#pragma once

#include "render/picture.h"

namespace render {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle inside an area of w x h, centred (letterboxed or pillarboxed).
Rect fit_4_3(int w, int h);

// Sharp scaling: first by the largest whole factor per axis that fits (nearest neighbour), then
// the rest of the way linearly. Every source pixel stays a block of equal size and only the
// seams between blocks are blended, so text neither smears nor shows uneven rows.
struct WholeFactors {
  int x = 1, y = 1;
};
WholeFactors whole_factors(int src_w, int src_h, int dst_w, int dst_h);

Picture sharp_scale(const Picture& src, int dst_w, int dst_h);

// Sharp scaling at the rate that takes a picture of from_w x from_h to to_w x to_h, for a picture
// of any size: a tall image comes out row for row as a screenful of it would, its size times the
// rate, rounded.
Picture sharp_scale_at(const Picture& src, int from_w, int from_h, int to_w, int to_h);

}  // namespace render
