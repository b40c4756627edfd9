#include "view/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kesdol {
namespace {

TEST(Utf8FromCp437Test, GivesTheGlyphsOfTheBulletins) {
  const struct {
    char byte;
    std::string glyph;
  } cases[] = {
      {'\xcd', "\u2550"},  // ═ the rule lines
      {'\x81', "\u00fc"},  // ü in a name
      {'\xdb', "\u2588"},  // █ full block
      {'\xb0', "\u2591"},  // ░ light shade
      {'\xe1', "\u00df"},  // ß
      {'A', "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromCp437(std::string(1, c.byte)), c.glyph) << static_cast<int>(c.byte);
  }
}

TEST(Utf8FromCp437Test, LeavesControlSequencesAndLineEndsAlone) {
  const std::string bytes = "\x1b[5H \x1b[1;34mTOTAL CALLS\r\n";
  EXPECT_EQ(Utf8FromCp437(bytes), bytes);
}

TEST(Utf8FromCp437Test, TranslatesEveryByteOfTheCodePage) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const std::string utf8 = Utf8FromCp437(all);
  // 128 ASCII bytes of one byte each; 128 characters of two or three bytes each.
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
  EXPECT_GE(utf8.size(), 128u + 2 * 128);
  EXPECT_LE(utf8.size(), 128u + 3 * 128);
}

}  // namespace
}  // namespace kesdol
