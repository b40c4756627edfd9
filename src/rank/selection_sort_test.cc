#include "rank/selection_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kesdol {
namespace {

// The selection sort whose order is wanted, step by step: for each place, the first maximum of
// the rest (an equal value never displaces the candidate) is exchanged into it.
void PlainSelectionSort(std::vector<std::int32_t>& values, std::vector<Text>& lines) {
  for (std::size_t j = 0; j < values.size(); ++j) {
    std::size_t candidate = j;
    for (std::size_t k = j + 1; k < values.size(); ++k) {
      if (values[k] > values[candidate]) candidate = k;
    }
    std::swap(values[j], values[candidate]);
    std::swap(lines[j], lines[candidate]);
  }
}

struct TieCase {
  std::vector<std::int32_t> values;
  std::vector<Text> lines;
  std::vector<Text> ranked;
};

TEST(SelectionSortDescendingTest, LeavesTiesInTheSelectionSortsOrder) {
  const TieCase cases[] = {
      {{5, 5, 7}, {"A", "B", "C"}, {"C", "B", "A"}},
      {{3, 3, 3, 9}, {"A", "B", "C", "D"}, {"D", "B", "C", "A"}},
      {{4, 4, 4, 4}, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
      {{-1, 0, -1, 2}, {"A", "B", "C", "D"}, {"D", "B", "C", "A"}},
      {{}, {}, {}},
      {{7}, {"A"}, {"A"}},
  };
  for (TieCase c : cases) {
    SelectionSortDescending(c.values, c.lines);
    EXPECT_EQ(c.lines, c.ranked);
  }
}

// Random boards of every small size and a few large ones, with values drawn from narrow ranges
// so that most values have equals, negative ones included.
TEST(SelectionSortDescendingTest, MatchesThePlainSelectionSortOnRandomBoards) {
  std::mt19937 random(1994);
  for (int board = 0; board < 3000; ++board) {
    const std::size_t size = board < 2900 ? board % 70 : 1000 + board % 7;
    const int spread = 1 + board % 9;
    std::uniform_int_distribution<std::int32_t> value(-spread / 3, spread);
    std::vector<std::int32_t> values(size);
    std::vector<Text> lines(size);
    for (std::size_t i = 0; i < size; ++i) {
      values[i] = value(random);
      lines[i] = std::to_string(i);
    }
    std::vector<std::int32_t> expected_values = values;
    std::vector<Text> expected_lines = lines;
    PlainSelectionSort(expected_values, expected_lines);

    SelectionSortDescending(values, lines);
    ASSERT_EQ(values, expected_values) << "board " << board;
    ASSERT_EQ(lines, expected_lines) << "board " << board;
  }
}

TEST(SelectionSortDescendingTest, HandlesTheExtremeValues) {
  std::vector<std::int32_t> values = {INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MAX};
  std::vector<Text> lines = {"A", "B", "C", "D", "E"};
  std::vector<std::int32_t> expected_values = values;
  std::vector<Text> expected_lines = lines;
  PlainSelectionSort(expected_values, expected_lines);
  SelectionSortDescending(values, lines);
  EXPECT_EQ(lines, expected_lines);
  EXPECT_EQ(lines, (std::vector<Text>{"B", "E", "C", "D", "A"}));
}

}  // namespace
}  // namespace kesdol
