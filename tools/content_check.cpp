// quillmoor-content-check: run by the build after the content library is compiled. It reads
// the page table and the images back from the program's own data and checks them against the
// menu image and the rules of the pack, so a table typed in by hand cannot drift from the art.
#include <iostream>
#include <vector>

#include "content/images.h"
#include "pack/catalogue.h"
#include "pack/pack.h"

namespace {

art::Image to_image(const quillmoor::Cell* cells, int rows) {
  art::Image image;
  image.resize(rows);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < art::COLUMNS; ++col) {
      const quillmoor::Cell c = cells[row * quillmoor::IMAGE_COLUMNS + col];
      image.set(row, col, {c.ch, c.attr}, 0);
    }
  }
  return image;
}

// The image each record must point at, in record order.
const quillmoor::Cell* const RECORD_IMAGES[quillmoor::PAGE_COUNT] = {
    quillmoor::editorial_image,       quillmoor::results_image,    quillmoor::tutorial_image,
    quillmoor::hall_of_fame_image,    quillmoor::halcyon_image,    quillmoor::driftwood_image,
    quillmoor::ozone_image,           quillmoor::pale_comet_image, quillmoor::kestrel_image,
    quillmoor::saltmarsh_raven_image, quillmoor::fernfall_image,   quillmoor::lynx_image,
    quillmoor::ember_image,
};

}  // namespace

int main() {
  std::vector<std::string> problems;
  const art::Image menu = to_image(quillmoor::menu_image, quillmoor::MENU_IMAGE_ROWS);

  std::vector<art::pack::CatalogueEntry> table;
  for (int r = 0; r < quillmoor::PAGE_COUNT; ++r) {
    const quillmoor::PageEntry& e = quillmoor::page_table[r];
    table.push_back({e.col, e.row, e.spare, e.width, e.rows, e.left, e.right, e.up, e.down});
    if (e.image != RECORD_IMAGES[r]) {
      problems.push_back("src/content/page_table.cpp: record " + std::to_string(r) +
                         ": image is not the record's own image");
    }
  }
  for (const std::string& p : art::pack::check_catalogue(table, menu)) {
    problems.push_back("src/content/page_table.cpp against menu.ans: " + p);
  }

  // The compiled cells keep the pack's rules as the sources did.
  for (const art::pack::PackImage& which : art::pack::IMAGES) {
    const quillmoor::Cell* cells =
        which.record < 0 ? quillmoor::menu_image : RECORD_IMAGES[which.record];
    for (const art::pack::Problem& p :
         art::pack::check_cells(which, to_image(cells, which.rows_stored))) {
      problems.push_back(std::string(which.stem) + ".ans (as compiled): " + p.message);
    }
  }

  for (const std::string& p : problems) std::cerr << p << '\n';
  return problems.empty() ? 0 : 1;
}
