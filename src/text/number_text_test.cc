/*
 * Checks the console and work-file spellings of 32-bit whole numbers against one table of expected
 * texts.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace kesdol {
namespace {

struct NumberCase {
  std::int32_t number;
  std::string shown;    // NumberText
  std::string written;  // BareNumberText
};

TEST(NumberTextTest, SpellsWholeNumbers) {
  // The last row's magnitude, 2147483648, does not fit in 32 bits, so it catches a NumberText that
  // negates before widening.
  const NumberCase cases[] = {
      {0, " 0 ", "0"},
      {5, " 5 ", "5"},
      {-5, "-5 ", "-5"},
      {-1, "-1 ", "-1"},
      {100, " 100 ", "100"},
      {123456, " 123456 ", "123456"},
      {32767, " 32767 ", "32767"},
      {-32768, "-32768 ", "-32768"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647 ", "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648 ", "-2147483648"},
  };
  for (const NumberCase& c : cases) {
    // A mismatch does not stop the loop, so the streamed number tells which row failed.
    EXPECT_EQ(NumberText(c.number), c.shown) << c.number;
    EXPECT_EQ(BareNumberText(c.number), c.written) << c.number;
  }
}

}  // namespace
}  // namespace kesdol
