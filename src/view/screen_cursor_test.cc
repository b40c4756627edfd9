#include "view/screen_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesdol {
namespace {

// Where the cursor stands after `bytes`, the rows they scrolled off and where each character
// went, on a screen of `rows` x `columns`.
struct Followed {
  int row = 0;
  int column = 0;
  int scrolled = 0;
  std::vector<std::pair<int, int>> characters;
};

Followed Follow(std::string_view bytes, int rows, int columns) {
  ScreenCursor cursor(rows, columns);
  Followed followed;
  while (!bytes.empty()) {
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, bytes);
    bytes.remove_prefix(token.bytes.size());
    const ScreenCursor::Step step = cursor.Follow(token);
    followed.scrolled += step.scrolled ? 1 : 0;
    if (token.kind == DisplayToken::Kind::kCharacter) {
      followed.characters.emplace_back(step.row, step.column);
    }
  }
  followed.row = cursor.row();
  followed.column = cursor.column();
  return followed;
}

// The cursor on screens other than a caller's 80 x 25, as a terminal of any size moves it.
TEST(ScreenCursorTest, MovesAsATerminalOfItsSizeMovesIt) {
  const struct {
    std::string bytes;
    int rows;
    int columns;
    int row;
    int column;
    int scrolled;
  } cases[] = {
      {"", 4, 10, 0, 0, 0},
      {"abc", 4, 10, 0, 3, 0},
      // The tenth character stays in the last column until another follows it.
      {std::string(10, 'x'), 4, 10, 0, 9, 0},
      {std::string(11, 'x'), 4, 10, 1, 1, 0},
      {std::string(25, 'x'), 4, 10, 2, 5, 0},
      {std::string(45, 'x'), 4, 10, 3, 5, 1},
      // CR, LF and CR LF after the last column cancel the wrap: one row down, not two.
      {std::string(10, 'x') + "\r\n", 4, 10, 1, 0, 0},
      {std::string(10, 'x') + "\n", 4, 10, 1, 0, 0},
      {std::string(10, 'x') + "\ry", 4, 10, 0, 1, 0},
      // So does any sequence, colours too.
      {std::string(10, 'x') + "\x1b[my", 4, 10, 0, 9, 0},
      {std::string(10, 'x') + "\x1b[Ky", 4, 10, 0, 9, 0},
      // LF starts its line again, and scrolls on the bottom row.
      {"ab\ncd", 4, 10, 1, 2, 0},
      {"1\n2\n3\n4\n5\n", 4, 10, 3, 0, 2},
      {"\r\r\n\n", 4, 10, 2, 0, 0},
      // Moves are held at the edges of the screen, and scroll nothing.
      {"\x1b[99;99H", 4, 10, 3, 9, 0},
      {"\x1b[99;99H\x1b[99A\x1b[99D", 4, 10, 0, 0, 0},
      {"\x1b[2;3H\x1b[B\x1b[2C", 4, 10, 2, 4, 0},
      {"\x1b[0;0f\x1b[0B\x1b[0C", 4, 10, 1, 1, 0},
      {"\x1b[4H\x1b[99B\x1b[3A", 4, 10, 0, 0, 0},
      {"\x1b[3;7H\x1b[Hx", 4, 10, 0, 1, 0},
      {"\x1b[132;132H", 50, 132, 49, 131, 0},
      // Erasing and colours leave the cursor where it is.
      {"abc\r\nde\x1b[2J\x1b[1K\x1b[31m", 4, 10, 1, 2, 0},
  };
  for (const auto& c : cases) {
    const Followed followed = Follow(c.bytes, c.rows, c.columns);
    EXPECT_EQ(followed.row, c.row) << c.bytes;
    EXPECT_EQ(followed.column, c.column) << c.bytes;
    EXPECT_EQ(followed.scrolled, c.scrolled) << c.bytes;
  }
}

TEST(ScreenCursorTest, TellsWhereEachCharacterGoes) {
  // A character after the last column goes to the start of the next row, after the scroll that
  // it makes on the bottom row.
  EXPECT_EQ(Follow("abc", 2, 2).characters,
            (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(Follow("\x1b[2;2Hxy", 2, 2).characters,
            (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
  EXPECT_EQ(Follow("\x1b[2;2Hxy", 2, 2).scrolled, 1);
  EXPECT_EQ(Follow("ab\rc", 2, 4).characters,
            (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 0}}));
}

}  // namespace
}  // namespace kesdol
