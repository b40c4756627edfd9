#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>
#include <vector>

#include "text/text.h"

namespace kesdol {
namespace {

using namespace std::string_literals;

TEST(FixedTextTest, NeverAssignedHoldsNulBytes) {
  const FixedText<5> slot;
  EXPECT_EQ(slot.View(), std::string(5, '\0'));
  EXPECT_EQ(TrimRight(slot.View()), std::string(5, '\0'));
  EXPECT_EQ(CompareText(slot.View(), "  "), std::strong_ordering::less);

  // Tables of slots are created zero-filled, however they are made.
  const std::vector<FixedText<28>> table(3);
  for (const FixedText<28>& entry : table) EXPECT_EQ(entry.View(), std::string(28, '\0'));
}

struct AssignCase {
  std::string text;
  std::string held;
};

TEST(FixedTextTest, AssignmentCutsOrPadsWithBlanks) {
  const AssignCase cases[] = {
      {"123456", "12345"},         {"12345", "12345"}, {"ab", "ab   "}, {"", "     "},
      {"a\0b"s, "a\0b  "s},         // NUL bytes of the text are kept
      {"ab\t  ", "ab\t  "},         // trailing blanks and TABs are kept as given
      {"\x80\xff", "\x80\xff   "},  // no translation
  };
  for (const AssignCase& c : cases) {
    FixedText<5> slot;
    slot.Assign(c.text);
    EXPECT_EQ(slot.View(), c.held) << c.text;
  }
}

TEST(FixedTextTest, ReassignmentLeavesNothingOfTheEarlierText) {
  FixedText<5> slot;
  slot.Assign("abcde");
  slot.Assign("x");
  EXPECT_EQ(slot.View(), "x    ");
}

TEST(FixedTextTest, OneByteSlot) {
  FixedText<1> slot;
  EXPECT_EQ(slot.View(), "\0"s);
  slot.Assign("yes");
  EXPECT_EQ(slot.View(), "y");
  slot.Assign("");
  EXPECT_EQ(slot.View(), " ");
}

}  // namespace
}  // namespace kesdol
