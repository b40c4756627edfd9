/*
 * Checks that SGR parameters change a one-byte colour value as expected, and that each value's own
 * sequence, read back through NextDisplayToken, restores it.
 */
#include "view/cell_colours.h"

#include <gtest/gtest.h>

#include "view/display_bytes.h"

namespace kesdol {
namespace {

TEST(CellColoursTest, SgrSequencesSetTheColours) {
  const struct {
    CellColours before;
    std::vector<int> parameters;
    // 0x4B is background 4 (from 44), then B: foreground 3 (from 33) plus 8 for bright.
    CellColours after;
  } cases[] = {
      {kPlainColours, {1, 33, 44}, 0x4B},
      {0xCB, {0}, kPlainColours},
      {0xCB, {22, 25}, 0x43},
      {0xCB, {39, 49}, 0x8F},
      {kPlainColours, {5, 31, 38, 48, 90}, 0x81},
  };
  for (const auto& c : cases) EXPECT_EQ(AfterSgr(c.before, c.parameters), c.after);
}

// Whatever was set before, the sequence of a cell's colours sets just them.
TEST(CellColoursTest, TheSequenceOfColoursSetsThem) {
  EXPECT_EQ(ColoursSequence(0xCB), "\x1b[0;1;5;33;44m");
  EXPECT_EQ(ColoursSequence(kPlainColours), "\x1b[0;37;40m");
  for (int colours = 0; colours < 256; ++colours) {
    const std::string sequence = ColoursSequence(static_cast<CellColours>(colours));
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, sequence);
    ASSERT_EQ(token.bytes, sequence);
    ASSERT_EQ(token.final_byte, 'm');
    // ~colours differs in every bit, so the sequence must clear as well as set: for 0x00 it starts
    // from 0xFF.
    EXPECT_EQ(AfterSgr(static_cast<CellColours>(~colours), token.parameters), colours);
  }
}

}  // namespace
}  // namespace kesdol
