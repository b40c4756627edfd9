/*
 * Checks the date text in both directions against fixed dates, and today's date only for being
 * valid, since its value changes.
 */
#include "platform/local_date.h"

#include <gtest/gtest.h>

namespace kesdol {
namespace {

using namespace std::chrono;

TEST(DateTextTest, SpellsAndReadsADateAsYearMonthDay) {
  EXPECT_EQ(DateText(2027y / January / 1), "2027-01-01");
  EXPECT_EQ(DateText(1994y / December / 31), "1994-12-31");
  EXPECT_EQ(DateOfText("2027-01-01"), 2027y / January / 1);
  EXPECT_EQ(DateOfText("2028-02-29"), 2028y / February / 29);
  // These fail by length, separator, a non-digit, or a month or day the calendar lacks.
  for (const char* text : {"", "2027-1-01", "2027-13-01", "2027-02-29", "2027/01/01", "2027-01-0x",
                           "2027-01-011", " 2027-01-01"}) {
    EXPECT_EQ(DateOfText(text), std::nullopt) << text;
  }
  EXPECT_TRUE(LocalDate().ok());
}

}  // namespace
}  // namespace kesdol
