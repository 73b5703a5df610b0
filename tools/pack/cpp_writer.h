// Writes an image as the C++ definition of a constant Cell array for the program's content.
#pragma once

#include <string>
#include <string_view>

#include "art/image.h"

namespace art {

// The text of a .cpp file that defines `const quillmoor::Cell <symbol>[rows * IMAGE_COLUMNS]`,
// including "content/images.h" so that the compiler checks the size against its declaration.
std::string image_to_cpp(const Image& image, std::string_view symbol, std::string_view source);

}  // namespace art
