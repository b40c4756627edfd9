/*
 * Decodes PNG bytes through libpng's simplified API, which reads the header first and the pixels
 * only once the output format is chosen.
 */
#include "testing/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

namespace kesdol::testing {

Image DecodePng(const std::string& png) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!::png_image_begin_read_from_memory(&reader, png.data(), png.size())) {
    ADD_FAILURE() << "not a PNG: " << reader.message;
    return {};
  }
  // Set between the two calls: it sizes the buffer and has libpng convert whatever the file holds
  // to three bytes a pixel.
  reader.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(reader));
  if (!::png_image_finish_read(&reader, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "a damaged PNG: " << reader.message;
    return {};
  }
  Image image;
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  image.pixels.reserve(rgb.size() / 3);
  for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
    // Bytes 0x12, 0x34, 0x56 become 0x123456.
    image.pixels.push_back(std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 |
                           rgb[at + 2]);
  }
  return image;
}

}  // namespace kesdol::testing
