// The page catalogue checked against the menu image it belongs to: each selection bar must sit
// on its label, and the neighbours must make the grid of the three label rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/image.h"

namespace art::pack {

// The fields of one catalogue record that can be checked without the program's own types.
struct CatalogueEntry {
  std::uint8_t col, row, spare, width, rows;
  std::uint8_t left, right, up, down;
};

// Every disagreement, one message each; empty when the catalogue fits the menu.
std::vector<std::string> check_catalogue(std::span<const CatalogueEntry> table, const Image& menu);

}  // namespace art::pack
