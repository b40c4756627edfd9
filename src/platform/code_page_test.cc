#include "platform/code_page.h"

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

// Code page 437 whole, sixteen bytes a row, as both systems must give it: below 0x80 the bytes
// themselves, control characters and DEL included, and above it the letters, signs, box
// drawings and blocks of the PC's character set (0xFF is the no-break space).
TEST(Utf8FromCp437Test, GivesTheSameCharacterForEachByteOnEverySystem) {
  const std::string high_rows[8] = {
      "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "áíóúñÑªº¿⌐¬½¼¡«»", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",
  };
  for (int row = 0; row < 16; ++row) {
    std::string bytes;
    for (int column = 0; column < 16; ++column)
      bytes.push_back(static_cast<char>(row * 16 + column));
    EXPECT_EQ(Utf8FromCp437(bytes), row < 8 ? bytes : high_rows[row - 8])
        << "the row of 0x" << std::hex << row * 16;
  }
}

TEST(Utf8FromCp437Test, GivesNothingForNothing) { EXPECT_EQ(Utf8FromCp437(""), ""); }

}  // namespace
}  // namespace kesdol
