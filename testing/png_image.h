#ifndef KESDOL_TESTING_PNG_IMAGE_H_
#define KESDOL_TESTING_PNG_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace kesdol::testing {

// A picture's pixels as 0xRRGGBB, row by row from the top left.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a PNG file's bytes, read by libpng; bytes it cannot read fail the test and give
// an empty image.
Image DecodePng(const std::string& png);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_PNG_IMAGE_H_
