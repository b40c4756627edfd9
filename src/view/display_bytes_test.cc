#include "view/display_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesdol {
namespace {

struct SafeCase {
  BulletinKind kind;
  std::string bytes;
  std::string safe;
};

TEST(SafeDisplayBytesTest, KeepsWhatABulletinNeedsAndDropsTheRest) {
  const BulletinKind kAnsi = BulletinKind::kAnsi;
  const BulletinKind kMono = BulletinKind::kMono;
  const SafeCase cases[] = {
      // The sequences of the bulletins, and their characters and line ends.
      {kAnsi, "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33mBoard\r\n",
       "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33mBoard\r\n"},
      {kAnsi, "\x1b[5H \x1b[1;34m\xcd\xdb\xb0\x81", "\x1b[5H \x1b[1;34m\xcd\xdb\xb0\x81"},
      {kAnsi, "\x1b[A\x1b[2B\x1b[3D\x1b[1;1f\x1b[K\x1b[m",
       "\x1b[A\x1b[2B\x1b[3D\x1b[1;1f\x1b[K\x1b[m"},
      // Control bytes from a name: bell, shift out (another character set), NUL, TAB, DEL.
      {kAnsi,
       std::string("a\x07"
                   "b\x0e"
                   "c\0d\te\x7f"
                   "f",
                   11),
       "abcdef"},
      // Sequences that no bulletin needs: private modes, a report that the terminal answers as
      // if typed, a window title (its text stays as characters), a scrolling region.
      {kAnsi, "\x1b[?1049h\x1b[6nx\x1b]0;owned\x07y\x1b[1;5r", "x]0;ownedy"},
      {kAnsi,
       "\x1b[1 q\x1b[1:2m\x1b"
       "c",
       "c"},
      // A sequence cut short by a byte that cannot be in one; the byte itself is shown.
      {kAnsi, "\x1b[1;3\x81x", "\x81x"},
      {kAnsi, "ab\x1b[12", "ab"},
      {kAnsi, "ab\x1b", "ab"},
      // A MONO bulletin has no sequences: an ESC is only a control byte.
      {kMono, "\x1b[1;37mName\r\n", "[1;37mName\r\n"},
  };
  for (const SafeCase& c : cases) {
    EXPECT_EQ(SafeDisplayBytes(c.kind, c.bytes), c.safe) << c.bytes;
  }
}

TEST(NextDisplayTokenTest, ReadsTheParametersOfASequence) {
  const struct {
    std::string bytes;
    std::size_t length;
    char final_byte;
    std::vector<int> parameters;
  } cases[] = {
      {"\x1b[17Hrest", 5, 'H', {17}},
      {"\x1b[5;10H", 7, 'H', {5, 10}},
      {"\x1b[H", 3, 'H', {0}},
      {"\x1b[;7f", 5, 'f', {0, 7}},
      {"\x1b[0;1;33m", 9, 'm', {0, 1, 33}},
      {"\x1b[99999999999C", 14, 'C', {kMaxParameter}},
      {"\x1b[?25l", 6, 0, {}},
      {"\x1b[1 q", 5, 0, {}},
  };
  for (const auto& c : cases) {
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, c.bytes);
    EXPECT_EQ(token.kind, DisplayToken::Kind::kSequence) << c.bytes;
    EXPECT_EQ(token.bytes.size(), c.length) << c.bytes;
    EXPECT_EQ(token.final_byte, c.final_byte) << c.bytes;
    EXPECT_EQ(token.parameters, c.parameters) << c.bytes;
  }
}

}  // namespace
}  // namespace kesdol
