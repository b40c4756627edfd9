#include "text/parse_number.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "platform/run_error.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct NumberCase {
  std::string text;
  double value;
};

TEST(ParseNumberTest, ReadsTheNumberAtTheStart) {
  const NumberCase cases[] = {
      // Decimal numbers; blanks, TABs, CR and LF inside them are ignored.
      {" 123  ", 123},
      {"1 2", 12},
      {"-42", -42},
      {"- 5", -5},
      {" +7", 7},
      {"1\t2\r\n3", 123},
      {"\t\n 5", 5},
      {"\r5", 5},
      {"007", 7},
      {"12ab", 12},
      {"1,5", 1},
      {"1.2.3", 1.2},
      {".5", 0.5},
      {"0.1", 0.1},
      {"-0.25", -0.25},
      {"3.", 3},
      {"+-5", 0},
      // No digit before the first byte that cannot continue a number.
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {".", 0},
      {"-", 0},
      {"E5", 0},
      // Exponents, with E or D in either case, blanks allowed inside.
      {"1.5E2", 150},
      {"1.5e2", 150},
      {"1.5D2", 150},
      {"2.5d+1", 25},
      {"15E-1", 1.5},
      {"1 E 2", 100},
      {"1E- 2", 0.01},
      {"1E", 1},
      {"1E+", 1},
      {"1EX", 1},
      {"2E3E4", 2000},
      {"1E-400", 0},  // too small for a double: nothing is left of it
      {"1.7976931348623157E308", DBL_MAX},
      // Hexadecimal and octal forms: blanks end their digits.
      {"&H1F", 31},
      {"&h1f", 31},
      {"&HfF", 255},
      {"&H1F 2", 31},
      {"&H1G", 1},
      {"&H", 0},
      {"&17", 15},
      {"&O17", 15},
      {"&o17", 15},
      {"&19", 1},
      {"&8", 0},
      {"&", 0},
      {"&-5", 0},
      {" &H10", 16},
      {"-&H10", 0},
      // Type marks that every number satisfies.
      {"5!", 5},
      {"5#", 5},
      {"2.5!", 2.5},
      {"1E3#", 1000},
      // The text ends at its first NUL byte.
      {"12\0"s
       "34",
       12},
      {"\0"s
       "5",
       0},
      {"1 \0"s
       "2",
       1},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumberTest, ExaminesAtMost255BytesAfterTheLeadingBlanks) {
  // Leading blanks do not count towards the 255 bytes.
  EXPECT_EQ(ParseNumber(std::string(300, ' ') + "7"), 7);
  // The 256th byte after them is not seen.
  EXPECT_EQ(ParseNumber("1" + std::string(254, ' ') + "2"), 1);
  EXPECT_EQ(ParseNumber("1" + std::string(253, ' ') + "2"), 12);
  // Digits beyond the eighteenth still count for the magnitude before the point.
  EXPECT_EQ(ParseNumber("1" + std::string(300, '0')), 1e254);
  EXPECT_EQ(ParseNumber("0." + std::string(200, '0') + "1"), 1e-201);
}

TEST(ParseNumberTest, KeepsEighteenSignificantDigits) {
  // 2^60 is 1152921504606846976, and halfway to the next double is 1152921504606847104. Only
  // eighteen digits of 1152921504606847109 are read, which lie below that half.
  const double two_to_the_60 = std::ldexp(1.0, 60);
  EXPECT_EQ(ParseNumber("1152921504606847109"), two_to_the_60);
  EXPECT_EQ(ParseNumber("1152921504606847110"), std::ldexp(1.0, 60) + 256);
  EXPECT_EQ(ParseNumber("1.152921504606847109E18"), two_to_the_60);
  // Leading zeros are not significant.
  EXPECT_EQ(ParseNumber("0001152921504606847109"), two_to_the_60);
  EXPECT_EQ(ParseNumber("0.0001152921504606847109E22"), two_to_the_60);
}

// Whole numbers (the work files' counts) and near misses: a blank, a point or a sign among the
// digits, a sign alone. Each must read as strtod reads its bytes without the blanks, and as the
// same text with a '#' mark after it, which changes no value, bit for bit.
TEST(ParseNumberTest, WholeNumbersReadAsStrtodReadsThem) {
  std::mt19937 random(437);
  const auto pick = [&random](std::string_view from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const auto count = [&random](int most) {
    return std::uniform_int_distribution<int>(0, most)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text(count(2), ' ');
    if (count(2) > 0) text += pick("+-");
    text += std::string(count(3), '0');
    for (int digits = count(17); digits > 0; --digits) text += pick("0123456789");
    if (round % 10 == 0) text += pick(" .-");
    if (round % 20 == 0) text += pick("123");
    for (int blanks = count(3); blanks > 0; --blanks) text += pick(" \t\r\n");

    std::string unblanked = text;
    std::erase_if(unblanked, [](char byte) {
      return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
    });
    const double value = ParseNumber(text);
    EXPECT_EQ(value, std::strtod(unblanked.c_str(), nullptr)) << '"' << text << '"';
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
              std::bit_cast<std::uint64_t>(ParseNumber(text + "#")))
        << '"' << text << '"';
  }
  // The largest value of fifteen digits, and one of sixteen beyond 2^53 that a double rounds.
  EXPECT_EQ(ParseNumber("999999999999999"), 999999999999999.0);
  EXPECT_EQ(ParseNumber("-9007199254740993 "), -9007199254740992.0);
}

TEST(ParseNumberTest, WholeTypeMarksCheckTheNumber) {
  const NumberCase accepted[] = {
      {"32767%", 32767},
      {"-32768%", -32768},
      {"12 %", 12},
      {"1 2\t%", 12},
      {"2147483647&", 2147483647},
      {"-2147483648&", -2147483648.0},
      {"40000&", 40000},
      {"&H7FFF%", 32767},
      {"&H8000 %", 32768},  // the blank ends the hexadecimal form before the mark
      {"&17&", 15},
  };
  for (const NumberCase& c : accepted) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
  const std::string refused[] = {
      "3.5%", "3.%",  "1E2%",        "32768%",  "-32769%",      "40000%",
      "3.5&", "1D1&", "2147483648&", "&H8000%", "-2147483649&", "99999999999999999999%",
  };
  for (const std::string& text : refused) {
    EXPECT_THAT([&] { ParseNumber(text); },
                ThrowsMessage<RunError>(HasSubstr("does not fit its type mark")))
        << '"' << text << '"';
  }
}

TEST(ParseNumberTest, BeyondTheRangeOfADoubleIsAnError) {
  for (const std::string& text :
       {"1E309"s, "-1E309"s, "1.8E308"s, std::string(200, '9') + "E200"}) {
    EXPECT_THAT([&] { ParseNumber(text); },
                ThrowsMessage<RunError>(HasSubstr("is beyond the range of a double")))
        << '"' << text << '"';
  }
  EXPECT_THROW(ParseNumber("1E99999999999999999999"), RunError);
}

TEST(ParseNumberTest, AReasonShowsTheNumberOnOneLine) {
  EXPECT_THAT(
      [] { ParseNumber("3.5\r\n\t%"); },
      ThrowsMessage<RunError>(StrEq("the number \"3.5   %\" does not fit its type mark '%'")));
}

}  // namespace
}  // namespace kesdol
