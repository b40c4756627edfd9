#include "rank/selection_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kesdol {
namespace {

using Order = std::vector<std::uint32_t>;

// The order of the selection sort that is wanted, step by step: for each place, the first
// maximum of the rest (an equal value never displaces the candidate) is exchanged into it.
Order PlainSelectionOrder(std::vector<std::int32_t> values) {
  Order order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  for (std::size_t j = 0; j < values.size(); ++j) {
    std::size_t candidate = j;
    for (std::size_t k = j + 1; k < values.size(); ++k) {
      if (values[k] > values[candidate]) candidate = k;
    }
    std::swap(values[j], values[candidate]);
    std::swap(order[j], order[candidate]);
  }
  return order;
}

struct TieCase {
  std::vector<std::int32_t> values;
  Order ranked;
};

TEST(SelectionOrderTest, LeavesTiesInTheSelectionSortsOrder) {
  const TieCase cases[] = {
      {{5, 5, 7}, {2, 1, 0}},
      {{3, 3, 3, 9}, {3, 1, 2, 0}},
      {{4, 4, 4, 4}, {0, 1, 2, 3}},
      {{-1, 0, -1, 2}, {3, 1, 2, 0}},
      {{}, {}},
      {{7}, {0}},
  };
  for (const TieCase& c : cases) EXPECT_EQ(SelectionOrder(c.values), c.ranked);
}

// Random boards of every small size and a few large ones, with values drawn from narrow ranges
// so that most values have equals, negative ones included.
TEST(SelectionOrderTest, MatchesThePlainSelectionSortOnRandomBoards) {
  std::mt19937 random(1994);
  for (int board = 0; board < 3000; ++board) {
    const std::size_t size = board < 2900 ? board % 70 : 1000 + board % 7;
    const int spread = 1 + board % 9;
    std::uniform_int_distribution<std::int32_t> value(-spread / 3, spread);
    std::vector<std::int32_t> values(size);
    for (std::int32_t& v : values) v = value(random);
    ASSERT_EQ(SelectionOrder(values), PlainSelectionOrder(values)) << "board " << board;
  }
}

TEST(SelectionOrderTest, HandlesTheExtremeValues) {
  const std::vector<std::int32_t> values = {INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MAX};
  EXPECT_EQ(SelectionOrder(values), PlainSelectionOrder(values));
  EXPECT_EQ(SelectionOrder(values), (Order{1, 4, 2, 3, 0}));
}

}  // namespace
}  // namespace kesdol
