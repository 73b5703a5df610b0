// Golden pictures: a picture is compared, decoded pixel by pixel, with a PNG file kept beside
// the tests. A missing file is written as a candidate to look at and commit, and the test fails;
// on a mismatch the picture is written as NAME-actual.png beside the golden one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "render/picture.h"

namespace golden {

// The folder of the golden files.
std::string folder();

::testing::AssertionResult matches(const render::Picture& picture, const std::string& name);

}  // namespace golden
