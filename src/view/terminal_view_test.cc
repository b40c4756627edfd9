#include "view/terminal_view.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/virtual_terminal.h"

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
      // Only a line feed to the bottom row makes a stop, so that the prompt stands on that row
      // with no row of the page still to come below it.
      {"1\n2\n\x1b[4H" + std::string(11, 'x'), {4, 10}, {}},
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

int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// A page of `count` numbered lines as varied as a bulletin's, each on one row of a terminal
// `columns` wide: its number and a colon first, then characters up to the last column at most,
// colour and erase sequences among them, at times written over again after a CR, and ended by
// CR LF or LF alone.
std::string RandomLines(std::mt19937& random, int count, int columns) {
  std::string page;
  for (int line = 1; line <= count; ++line) {
    const std::string number = std::to_string(line) + ":";
    for (int pass = Uniform(random, 1, 2); pass > 0; --pass) {
      page += number;
      for (int left = Uniform(random, 0, columns - static_cast<int>(number.size())); left > 0;
           --left) {
        if (Uniform(random, 0, 15) == 0)
          page += "\x1b[" + std::to_string(Uniform(random, 30, 47)) + "m";
        page += static_cast<char>(Uniform(random, 'a', 'z'));
      }
      if (Uniform(random, 0, 5) == 0) page += "\x1b[K";
      if (pass > 1) page += '\r';
    }
    page += Uniform(random, 0, 1) == 0 ? "\r\n" : "\n";
  }
  return page;
}

// The rows scrolled off the terminal's top so far: the number of the line on its top row, less
// one.
int ScrolledRows(const testing::VirtualTerminal& terminal) {
  const std::string top = terminal.RowText(1);
  return top.empty() ? 0 : std::stoi(top) - 1;
}

// Through a real terminal emulator, fed the page as the terminal's output processing hands it on
// (LF as CR LF): on random pages and terminal sizes, each stop stands at the start of the bottom
// row, no row scrolls off that no screen showed, and there is no stop but where one is needed.
TEST(ScreenPagerTest, StopsExactlyWhereThePageOverflowsTheTerminal) {
  std::mt19937 random(23);
  for (int trial = 0; trial < 300; ++trial) {
    const TerminalSize size{Uniform(random, 2, 30), std::vector{80, 100, 132}[trial % 3]};
    const std::string page = RandomLines(random, Uniform(random, 0, 4 * size.rows), size.columns);
    SCOPED_TRACE("trial " + std::to_string(trial) + " on " + std::to_string(size.rows) + " x " +
                 std::to_string(size.columns));
    ScreenPager pager(size);
    testing::VirtualTerminal terminal(size.rows, size.columns);
    auto feed = [&](std::string_view bytes) {
      std::string on_terminal;
      for (const char byte : bytes) on_terminal += byte == '\n' ? "\r\n" : std::string(1, byte);
      terminal.Feed(on_terminal);
    };
    // The rows scrolled off at each stop, and at the end of the page.
    std::vector<int> scrolled;
    std::size_t start = 0;
    for (const std::size_t stop : pager.Stops(page)) {
      feed(std::string_view(page).substr(start, stop - start));
      start = stop;
      EXPECT_EQ(terminal.cursor_row(), size.rows);
      EXPECT_EQ(terminal.cursor_column(), 1);
      scrolled.push_back(ScrolledRows(terminal));
    }
    feed(std::string_view(page).substr(start));
    scrolled.push_back(ScrolledRows(terminal));
    // Nothing scrolls off before the first screen has been seen; after a stop, at most the rows
    // above its prompt.
    EXPECT_EQ(scrolled[0], 0);
    for (std::size_t i = 1; i < scrolled.size(); ++i) {
      EXPECT_LE(scrolled[i] - scrolled[i - 1], size.rows - 1) << "after stop " << i;
    }
    // Each stop was needed: without it, a row it showed would have scrolled off unseen.
    for (std::size_t i = 1; i < scrolled.size(); ++i) {
      const int before = i == 1 ? 0 : scrolled[i - 2];
      const int allowed = i == 1 ? 0 : size.rows - 1;
      EXPECT_GT(scrolled[i] - before, allowed) << "stop " << i;
    }
  }
}

}  // namespace
}  // namespace kesdol
