#include "view/page_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesdol {
namespace {

std::string Drawn(std::string_view bytes) {
  PageCanvas screen;
  screen.Draw(bytes);
  return screen.Text();
}

std::string Lines(int first, int last) {
  std::string lines;
  for (int line = first; line <= last; ++line) lines += std::to_string(line) + "\n";
  return lines;
}

TEST(PageCanvasTest, PutsTheTextWhereTheCursorIs) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\x1b[5H Carl", "\n\n\n\n Carl\n"},
      {"\x1b[1CBoard", " Board\n"},
      {"\x1b[3;4Hx\x1b[1;2fy", " y\n\n   x\n"},
      {"\x1b[2Hb\x1b[Ha", "a\nb\n"},
      // Moves stop at the edges of the 80 x 25 screen.
      {"\x1b[99;99HZ\x1b[99A\x1b[99DA",
       "A\n" + std::string(23, '\n') + std::string(79, ' ') + "Z\n"},
      {"\x1b[3Bx\x1b[2Ay\x1b[4Cz", "\n y    z\n\nx\n"},
      // CR alone goes back over the line; LF alone starts the next one, as on the terminal.
      {"abc\rX", "Xbc\n"},
      {"ab\ncd\n\nx", "ab\ncd\n\nx\n"},
      // Erasing: the whole display (the cursor stays), the rest of a line, a whole line.
      {"abc\r\ndef\x1b[2Jgh", "\n   gh\n"},
      {"abcdef\x1b[3D\x1b[K", "abc\n"},
      {"abcdef\x1b[3D\x1b[1K", "    ef\n"},
      {"ab\r\ncdef\x1b[2K", "ab\n"},
      {"ab\r\ncd\x1b[1;2H\x1b[J", "a\n"},
      {"ab\r\ncd\x1b[2;1H\x1b[1J", "\n d\n"},
      // Colours change no character; code-page-437 bytes come out in UTF-8, trailing blanks not.
      {"\x1b[1;37;41m\xcd\xcd  \x1b[0m\r\n\x81  ", "\u2550\u2550\n\u00fc\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Drawn(c.bytes), c.text) << c.bytes;
}

TEST(PageCanvasTest, WrapsAtTheRightMarginAsATerminalDoes) {
  const std::string full(80, 'x');
  EXPECT_EQ(Drawn(full + "yy"), full + "\nyy\n");
  // A CR LF right after the last column moves one row down, not two.
  EXPECT_EQ(Drawn(full + "\r\ny"), full + "\ny\n");
  // A cursor sequence after the last column cancels the wrap.
  EXPECT_EQ(Drawn(full + "\x1b[3Dz"), std::string(76, 'x') + "zxxx\n");
}

TEST(PageCanvasTest, KeepsTheRowsThatScrollOffTheTop) {
  std::string bytes;
  for (int line = 1; line <= 40; ++line) bytes += std::to_string(line) + "\r\n";
  EXPECT_EQ(Drawn(bytes), Lines(1, 40));
  // Rows 17 to 40 stay on the screen, so a cursor sequence reaches row 17 as its first row.
  EXPECT_EQ(Drawn(bytes + "\x1b[H\x1b[2K"), Lines(1, 16) + "\n" + Lines(18, 40));
}

// The colours of the cell at (row, column) of the screen, counted from 0, after drawing `bytes`.
CellColours ColoursAt(std::string_view bytes, int row, int column) {
  PageCanvas screen;
  screen.Draw(bytes);
  return screen.Line(screen.ScrolledRows() + row)[column].colours;
}

TEST(PageCanvasTest, GivesEachCellTheColoursItWasDrawnOrErasedIn) {
  const struct {
    std::string bytes;
    int row;
    int column;
    CellColours colours;
  } cases[] = {
      {"x", 0, 0, 0x07},
      // Foreground 3 bright on background 1, as the ANSI bulletin's first row and header bars.
      {"\x1b[0;1;33mx", 0, 0, 0x0B},
      {"\x1b[1;37;41mx", 0, 0, 0x1F},
      {"\x1b[34;1mx", 0, 0, 0x0C},
      {"\x1b[1;34mx\x1b[22my", 0, 1, 0x04},
      {"\x1b[5;32mx", 0, 0, 0x82},
      {"\x1b[5;32mx\x1b[25my", 0, 1, 0x02},
      {"\x1b[1;31;44mx\x1b[39;49my", 0, 1, 0x0F},
      {"\x1b[1;31;44mx\x1b[my", 0, 1, 0x07},
      // A sequence without colours, or one with only unknown ones, changes nothing.
      {"\x1b[31mx\x1b[1Cy", 0, 2, 0x01},
      {"\x1b[31mx\x1b[4;7;38my", 0, 1, 0x01},
      // The colours go on past a line end, and the cells skipped are left as they were.
      {"\x1b[36mab\r\ncd", 1, 1, 0x06},
      {"\x1b[36m\x1b[3Cx", 0, 1, 0x07},
      // Erased cells take the current background.
      {"\x1b[44m\x1b[2J", 24, 79, 0x47},
      {"xyz\x1b[41m\x1b[2D\x1b[K", 0, 79, 0x17},
      {"xyz\x1b[41m\x1b[2D\x1b[K", 0, 0, 0x07},
      // So does the row a line feed at the bottom scrolls in.
      {"\x1b[25H\x1b[42m\r\n", 24, 40, 0x27},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(ColoursAt(c.bytes, c.row, c.column)), c.colours) << c.bytes;
  }
}

}  // namespace
}  // namespace kesdol
