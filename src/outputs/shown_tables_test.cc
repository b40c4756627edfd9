#include "outputs/shown_tables.h"

#include <gtest/gtest.h>

namespace kesdol {
namespace {

TEST(ShownEntryOfTest, TakesTheNameAndValueSlotsOfARankedLine) {
  struct Case {
    std::string_view line;
    std::string_view name;
    std::string_view value;
    std::int32_t count;
  };
  const Case cases[] = {
      // A ranked line as the ranking writes it, its trailing blanks gone.
      {" Mara Quillfeather            12", "Mara Quillfeather", "12", 12},
      // A name filling its slot and a count filling its own.
      {" Abcdefghijklmnopqrstuvwxyz01 99999", "Abcdefghijklmnopqrstuvwxyz01", "99999", 99999},
      {" Guest                        -5", "Guest", "-5", -5},
      // A short line that a damaged column file leaves: what it holds of each slot.
      {" Bo", "Bo", "", 0},
      {"", "", "", 0},
  };
  for (const Case& c : cases) {
    const ShownEntry entry = ShownEntryOf(c.line);
    EXPECT_EQ(entry.name, c.name) << c.line;
    EXPECT_EQ(entry.value, c.value) << c.line;
    EXPECT_EQ(entry.count, c.count) << c.line;
  }
}

}  // namespace
}  // namespace kesdol
