#include "view/terminal_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesdol {
namespace {

std::string Lines(int first, int last) {
  std::string lines;
  for (int line = first; line <= last; ++line) lines += std::to_string(line) + "\r\n";
  return lines;
}

// The offset right after line `line` of Lines(1, ...) and its line end.
std::size_t After(int line) { return Lines(1, line).size(); }

TEST(ScreenPagerTest, StopsBeforeARowWouldScrollOffUnseen) {
  const struct {
    std::string bytes;
    TerminalSize size;
    std::vector<std::size_t> stops;
  } cases[] = {
      // 25 rows fit, the last without a line end; the 26th row scrolls the first off.
      {Lines(1, 24) + "25", {25, 80}, {}},
      {Lines(1, 25), {25, 80}, {After(24)}},
      // Each stop shows the 24 rows since the last one above its prompt.
      {Lines(1, 49), {25, 80}, {After(24), After(48)}},
      {Lines(1, 49), {50, 80}, {}},
      {Lines(1, 10), {4, 80}, {After(3), After(6), After(9)}},
      // LF alone starts the next line as CR LF does.
      {"1\n2\n3\n4\n5\n", {4, 80}, {6}},
      // A line longer than the terminal takes two rows.
      {std::string(100, 'x') + "\r\n" + Lines(2, 24),
       {25, 80},
       {std::string(102, 'x').size() + Lines(2, 23).size()}},
      {std::string(100, 'x') + "\r\n" + Lines(2, 24), {25, 132}, {}},
      // Rows placed by the cursor sequences of an ANSI page scroll nothing.
      {"\x1b[2J\x1b[H" + Lines(1, 24) + "\x1b[25;1H25\x1b[1;1Hx\x1b[25;80Hy", {25, 80}, {}},
      // A screen erased and drawn again holds no unseen row to lose until it scrolls.
      {Lines(1, 20) + "\x1b[2J\x1b[H" + Lines(1, 20), {25, 80}, {}},
      {"", {25, 80}, {}},
  };
  for (const auto& c : cases) {
    ScreenPager pager(c.size);
    EXPECT_EQ(pager.Stops(c.bytes), c.stops) << c.bytes.substr(0, 30) << " on " << c.size.rows;
  }
}

TEST(ScreenPagerTest, APauseOrAClearedScreenStartsTheCountAgain) {
  ScreenPager pager({25, 80});
  EXPECT_EQ(pager.Stops(Lines(1, 20)), std::vector<std::size_t>{});
  // The 20 rows were seen at a pause: 25 more lines scroll them off without a stop.
  pager.Seen();
  EXPECT_EQ(pager.Stops(Lines(21, 45)), std::vector<std::size_t>{});
  // After a cleared screen the count starts at its top row.
  pager.Clear();
  EXPECT_EQ(pager.Stops(Lines(1, 25)), std::vector<std::size_t>{After(24)});
}

}  // namespace
}  // namespace kesdol
