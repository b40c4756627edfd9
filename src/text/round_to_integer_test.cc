/*
 * Runs RoundToInteger over two tables: values with the whole number each must give, and values
 * that must end in a RunError. The range applies to the rounded value, so rows sit close on both
 * sides of each limit. The width is part of a row because it decides the outcome: 32767.5 gives
 * 32768 at 32 bits and throws at 16.
 */
#include "text/round_to_integer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/run_error.h"

namespace kesdol {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct RoundCase {
  long double value;
  IntegerWidth width;
  std::int32_t rounded;
};

TEST(RoundToIntegerTest, RoundsToNearestAndHalfwayToEven) {
  const RoundCase cases[] = {
      {0.5L, IntegerWidth::k16, 0},
      {1.5L, IntegerWidth::k16, 2},
      {2.5L, IntegerWidth::k16, 2},
      {3.5L, IntegerWidth::k16, 4},
      {-0.5L, IntegerWidth::k16, 0},
      {-1.5L, IntegerWidth::k16, -2},
      {-2.5L, IntegerWidth::k16, -2},
      {2.4999L, IntegerWidth::k16, 2},
      {2.5001L, IntegerWidth::k16, 3},
      {-2.6L, IntegerWidth::k16, -3},
      {0, IntegerWidth::k16, 0},
      {32767.4L, IntegerWidth::k16, 32767},
      {-32768.5L, IntegerWidth::k16, -32768},
      {40000, IntegerWidth::k32, 40000},
      {32767.5L, IntegerWidth::k32, 32768},
      {2147483647.4L, IntegerWidth::k32, 2147483647},
      {-2147483648.5L, IntegerWidth::k32, -2147483648},
      // The value as its expression produced it, not first rounded to single or double precision:
      // as a float 0.5000001 would be 0.5 and 16777217 would be 16777216; as a double the last
      // value would be 2.5.
      {0.5000001L, IntegerWidth::k16, 1},
      {16777217.0L, IntegerWidth::k32, 16777217},
      {2.5L + std::ldexp(1.0L, -60), IntegerWidth::k16, 3},
  };
  for (const RoundCase& c : cases) {
    // A failed row does not stop the loop, so the streamed value and width tell which one it was.
    EXPECT_EQ(RoundToInteger(c.value, c.width), c.rounded)
        << c.value << " at " << (c.width == IntegerWidth::k16 ? 16 : 32);
  }
}

struct OutOfRangeCase {
  long double value;
  IntegerWidth width;
};

// The limits are not symmetric under halfway-to-even: 32767.5 goes up to 32768 and is refused,
// while -32768.5 goes to -32768 and fits, so the low side needs -32768.6, which rounds to -32769.
TEST(RoundToIntegerTest, OutsideTheWidthIsAnError) {
  // Rounding leaves infinities and NaN as they are; the range check is what refuses them.
  const long double infinity = std::numeric_limits<long double>::infinity();
  const OutOfRangeCase cases[] = {
      {32767.5L, IntegerWidth::k16},
      {-32768.6L, IntegerWidth::k16},
      {40000, IntegerWidth::k16},
      {2147483647.5L, IntegerWidth::k32},
      {-2147483648.6L, IntegerWidth::k32},
      {1e300L, IntegerWidth::k32},
      {infinity, IntegerWidth::k32},
      {-infinity, IntegerWidth::k16},
      {std::numeric_limits<long double>::quiet_NaN(), IntegerWidth::k32},
  };
  for (const OutOfRangeCase& c : cases) {
    EXPECT_THROW(RoundToInteger(c.value, c.width), RunError) << c.value;
  }
  // The reason shows the value before rounding, 32767.5 and not 32768.
  EXPECT_THAT(
      [] { RoundToInteger(32767.5L, IntegerWidth::k16); },
      ThrowsMessage<RunError>(StrEq("the value 32767.5 does not fit a 16-bit whole number")));
  // Needs more than a stream's default six digits, which would give 2.14748e+09.
  EXPECT_THAT(
      [] { RoundToInteger(2147483647.5L, IntegerWidth::k32); },
      ThrowsMessage<RunError>(StrEq("the value 2147483647.5 does not fit a 32-bit whole number")));
}

}  // namespace
}  // namespace kesdol
