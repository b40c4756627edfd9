#include "bulletins/bulletin_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/top_table_builder.h"

namespace kesdol {
namespace {

using testing::FillTopTable;
using testing::RankedLine;

TEST(EntryPresentTest, TellsRankedLinesFromEntriesNeverFilled) {
  struct Case {
    std::optional<std::string> assigned;  // nullopt: never filled, 35 NUL bytes
    bool present;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {RankedLine("Ann", 5), true},        // a ranked line begins with a blank
      {"", true},                          // 35 blanks is longer than one blank
      {"\x1F control byte first", false},  // below a blank
      {std::string("\0abc", 4), false},    // NUL first, filled after it
      {"\x80 CP437 letter first", true},   // compared as an unsigned byte
      {"A name with no leading blank", true},
  };
  for (const Case& c : cases) {
    TopTable::value_type entry;
    if (c.assigned) entry.Assign(*c.assigned);
    EXPECT_EQ(EntryPresent(entry), c.present)
        << '"' << c.assigned.value_or("(never filled)") << '"';
  }
}

TEST(RanksShownTest, TheLeftEntryAloneDecidesEachRankByItself) {
  TopTables tables;
  FillTopTable(tables[Category::kCalls],
               {RankedLine("A", 9), RankedLine("B", 8), RankedLine("C", 7), RankedLine("D", 6)});
  tables[Category::kCalls][2].Assign(
      "\x01"
      "control byte in a name");
  tables[Category::kCalls][7].Assign(RankedLine("G", 1));  // after ranks never filled
  for (const Category right : {Category::kMessages, Category::kDownloads}) {
    for (int rank = 1; rank <= kShownRanks; ++rank) tables[right][rank].Assign(RankedLine("R", 1));
  }
  EXPECT_EQ(RanksShown(kCallsMessagesBlock, tables), (std::vector<int>{1, 3, 4, 7}));
  // Right entries filled at every rank write no row of their own.
  EXPECT_EQ(RanksShown(kUploadsDownloadsBlock, tables), std::vector<int>{});
}

TEST(RowEntriesTest, JoinsBothEntriesWholeByTheGap) {
  TopTables tables;
  tables[Category::kUploads][3].Assign(RankedLine("Left", 30));
  // A right entry never filled is written as its 35 NUL bytes.
  EXPECT_EQ(RowEntries(kUploadsDownloadsBlock, tables, 3),
            RankedLine("Left", 30) + "    " + std::string(35, '\0'));
}

TEST(RowEntriesTest, WritesEveryAtSignOfANameAsAQuestionMark) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"@CLS@Evil", "?CLS?Evil"},
      {"@PAUSE@", "?PAUSE?"},
      {"ann@board.example", "ann?board.example"},
      {"@", "?"},
      {"Jos\x82 M\x81ller", "Jos\x82 M\x81ller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopTables tables;
    tables[Category::kCalls][1].Assign(RankedLine(c.name, 12));
    tables[Category::kMessages][1].Assign(RankedLine(c.name, 3));
    EXPECT_EQ(RowEntries(kCallsMessagesBlock, tables, 1),
              RankedLine(c.shown, 12) + "    " + RankedLine(c.shown, 3));
  }
}

}  // namespace
}  // namespace kesdol
