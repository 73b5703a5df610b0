// Pictures made and used a row at a time, for images too tall to hold whole: a source draws or
// scales its rows on demand and keeps only the few it needs, an encoder takes them as they come.
#pragma once

#include <cstdint>
#include <vector>

#include "render/picture.h"

namespace render {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Row y: width() pixels as picture.h lays them out, valid until the next call. Rows are asked
  // for from the top down; after the last, a new pass may start again from the top.
  virtual const std::uint32_t* row(int y) = 0;
  // Every colour the rows can hold, when the source knows them without drawing; else empty.
  virtual std::vector<std::uint32_t> colours() const { return {}; }
};

// A picture in memory, as rows.
class PictureRows final : public RowSource {
 public:
  explicit PictureRows(const Picture& picture) : picture_(picture) {}
  int width() const override { return picture_.width; }
  int height() const override { return picture_.height; }
  const std::uint32_t* row(int y) override {
    return picture_.pixels.data() + std::size_t(y) * std::size_t(picture_.width);
  }

 private:
  const Picture& picture_;
};

}  // namespace render
