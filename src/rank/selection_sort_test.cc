#include "rank/selection_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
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

// A board of `size` places, each holding value_of(place).
std::vector<std::int32_t> Board(std::size_t size,
                                const std::function<std::int32_t(int)>& value_of) {
  std::vector<std::int32_t> values(size);
  for (std::size_t place = 0; place < size; ++place) {
    values[place] = value_of(static_cast<int>(place));
  }
  return values;
}

// Shapes a random board seldom has: runs up and down, all equal, a few values among many equal
// ones, the extremes of an int32_t, on boards of a few thousand places and of one and two.
TEST(SelectionOrderTest, MatchesThePlainSelectionSortOnShapedBoards) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  struct Shape {
    std::string name;
    std::vector<std::int32_t> values;
  };
  const Shape shapes[] = {
      {"one", {kLowest}},
      {"two equal", {3, 3}},
      {"two ascending", {-3, 3}},
      {"two descending", {kHighest, kLowest}},
      {"all equal", Board(3000, [](int) { return 7; })},
      {"all the lowest", Board(2000, [](int) { return kLowest; })},
      {"ascending", Board(3000, [](int place) { return place; })},
      {"descending", Board(3000, [](int place) { return -place; })},
      {"ascending in tens", Board(3000, [](int place) { return place / 10; })},
      {"descending in tens", Board(3000, [](int place) { return 1000 - place / 10; })},
      {"saw teeth", Board(3000, [](int place) { return place % 17; })},
      {"up then down", Board(3001, [](int place) { return std::min(place, 3000 - place); })},
      {"down then up", Board(3001, [](int place) { return -std::min(place, 3000 - place); })},
      {"a few among zeros", Board(3000, [](int place) { return place % 7 == 0 ? place : 0; })},
      {"negatives", Board(3000, [](int place) { return -1 - place % 50; })},
      {"the extremes by turns",
       Board(2000, [](int place) { return place % 2 ? kHighest : kLowest; })},
      {"the extremes and the middle",
       Board(2000,
             [](int place) {
               const std::int32_t choices[] = {kLowest, -1, 0, 1, kHighest};
               return choices[(place * 7 + place / 3) % 5];
             })},
  };
  for (const Shape& shape : shapes) {
    EXPECT_EQ(SelectionOrder(shape.values), PlainSelectionOrder(shape.values)) << shape.name;
  }
}

// Random boards whose values span from 1 bit to all 32, from anywhere in the int32_t range, so
// that ordering them takes every number of digits and digit widths.
TEST(SelectionOrderTest, MatchesThePlainSelectionSortOnRandomBoardsOfEveryWidth) {
  std::mt19937 random(2027);
  for (int board = 0; board < 660; ++board) {
    const int width = 1 + board % 32;
    const std::size_t size = board < 640 ? 1 + random() % 300 : 2000 + random() % 1000;
    const std::uint32_t mask = width == 32 ? ~0U : (1U << width) - 1;
    const std::uint32_t base = random();
    std::vector<std::int32_t> values(size);
    // Drawn from at most as many numbers as there are places, often far fewer, so that many
    // values have equals.
    const std::uint32_t draws = 1 + random() % size;
    std::vector<std::uint32_t> drawn(draws);
    for (std::uint32_t& number : drawn) number = random() & mask;
    for (std::int32_t& v : values) v = static_cast<std::int32_t>(base + drawn[random() % draws]);
    ASSERT_EQ(SelectionOrder(values), PlainSelectionOrder(values))
        << "board " << board << ", width " << width;
  }
}

// Boards generated for each way the order is made: values spanning a few numbers, or fewer and
// more than eight numbers a place (listed by value, or radix-sorted), negative ones, the extremes
// of an int32_t together, and turns whose value has moved from more or fewer than sixteen places
// (sorted, or put in order by insertion), on boards of no place up to twelve thousand.
TEST(SelectionOrderTest, MatchesThePlainSelectionSortOnGeneratedBoards) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  // The value at `place` of a board of `size` places.
  using Generator = std::function<std::int32_t(std::mt19937 & random, int place, int size)>;
  const auto drawn = [](std::int32_t low, std::int32_t high) {
    return [=](std::mt19937& random, int, int) {
      return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
  };
  // Values from 0 to `per_place` times the size less one, places 0 and 1 holding the two ends.
  const auto spanning = [](int per_place) {
    return [=](std::mt19937& random, int place, int size) {
      const int highest = per_place * size - 1;
      if (place < 2) return place * highest;
      return std::uniform_int_distribution<std::int32_t>(0, highest)(random);
    };
  };
  // `run` places of 1, then 2, 0, 3, 0 over and over, with `run` 3s and 2s in all, then 0s: the
  // turn of 1 (not the last) finds all its places filled, the first half by the 3s and the rest
  // by the 2s, and its values moved to the places of both, out of order and past its own.
  const auto moved_run = [](int run) {
    return [=](std::mt19937&, int place, int) {
      const int after = place - run;
      if (after < 0) return 1;
      if (after % 2 || after >= 2 * run) return 0;
      return after % 4 ? 3 : 2;
    };
  };
  struct Generated {
    std::string name;
    int size;
    Generator value;
  };
  const Generated boards[] = {
      {"no place", 0, drawn(0, 9)},
      {"one place", 1, drawn(kLowest, kHighest)},
      {"two places", 2, drawn(-1, 1)},
      {"two places of any values", 2, drawn(kLowest, kHighest)},
      {"a few values, many ties", 5000, drawn(0, 9)},
      {"negative and positive", 3000, drawn(-700, 700)},
      {"only negative", 3000, drawn(-5000, -4000)},
      {"just under eight numbers a place", 2000, spanning(8)},
      {"eight numbers a place", 2001,
       [&](std::mt19937& random, int place, int size) {
         return spanning(8)(random, place, size) + (place == 1);
       }},
      {"many numbers a place", 2000, drawn(-1'000'000, 1'000'000)},
      {"the extremes and a few between", 3000,
       [](std::mt19937& random, int, int) {
         const std::int32_t choices[] = {kLowest, kLowest + 1, -1, 0, 1, kHighest - 1, kHighest};
         return choices[random() % 7];
       }},
      {"the extremes only", 1000,
       [](std::mt19937& random, int, int) { return random() % 2 ? kHighest : kLowest; }},
      {"sixteen moved in a turn", 64, moved_run(16)},
      {"seventeen moved in a turn", 68, moved_run(17)},
      {"three hundred moved in a turn", 1200, moved_run(300)},
      {"large, a few hundred values", 12000, drawn(0, 400)},
      {"large, sparse values", 12000, drawn(-50'000, 50'000)},
  };
  std::mt19937 random(23);
  for (const Generated& board : boards) {
    std::vector<std::int32_t> values(board.size);
    for (int place = 0; place < board.size; ++place) {
      values[place] = board.value(random, place, board.size);
    }
    EXPECT_EQ(SelectionOrder(values), PlainSelectionOrder(values)) << board.name;
  }
}

TEST(SelectionOrderTest, HandlesTheExtremeValues) {
  const std::vector<std::int32_t> values = {INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MAX};
  EXPECT_EQ(SelectionOrder(values), PlainSelectionOrder(values));
  EXPECT_EQ(SelectionOrder(values), (Order{1, 4, 2, 3, 0}));
}

}  // namespace
}  // namespace kesdol
