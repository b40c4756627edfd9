/*
 * Compares the output of MonoBulletinBytes, which needs no file, with text spelled out here. Two
 * tests fix the whole bulletin to the byte, with rows and without; the others look at one property
 * each, such as the order of rows, the title's length, entries with unusual bytes, or the ending.
 * The tables come from the builder helpers or are filled entry by entry.
 */
#include "bulletins/mono_bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/top_table_builder.h"

namespace kesdol {
namespace {

using testing::FillTopTable;
using testing::RankedLine;
using testing::RanksFilled;

// Built apart from kBoxRule, so that a change to that constant makes the byte comparisons fail.
const std::string kRule(76, '\xCD');

// Three ranked users in every category.
TopTables ThreeUsers() {
  // The three callers stand in a different order in each category, so a column taken from the
  // wrong table changes the expected bytes.
  TopTables tables;
  FillTopTable(tables[Category::kCalls],
               {RankedLine("Ann", 50), RankedLine("Bob", 40), RankedLine("Cy", 30)});
  FillTopTable(tables[Category::kUploads],
               {RankedLine("Cy", 3), RankedLine("Ann", 2), RankedLine("Bob", 1)});
  FillTopTable(tables[Category::kDownloads],
               {RankedLine("Ann", 12), RankedLine("Cy", 11), RankedLine("Bob", 10)});
  FillTopTable(tables[Category::kMessages],
               {RankedLine("Bob", 9), RankedLine("Ann", 7), RankedLine("Cy", 0)});
  return tables;
}

TEST(MonoBulletinTest, LaysOutBothBlocksToTheByte) {
  // Rows pair entries by rank, not by caller: rank 1 of the first block sets Ann's 50 calls beside
  // Bob's 9 messages. A count of 0 is still written, as for Cy.
  const std::string expected =
      " Aerie - Top Users Statistics!\r\n" + kRule + "\r\n" +
      "             TOTAL CALLS                           TOTAL MESSAGES           \r\n" + kRule +
      "\r\n" + " " + RankedLine("Ann", 50) + "    " + RankedLine("Bob", 9) + "\r\n" + " " +
      RankedLine("Bob", 40) + "    " + RankedLine("Ann", 7) + "\r\n" + " " + RankedLine("Cy", 30) +
      "    " + RankedLine("Cy", 0) + "\r\n" + kRule + "\r\n" +
      "            TOTAL UPLOADS                         TOTAL DOWNLOADS           \r\n" + kRule +
      "\r\n" + " " + RankedLine("Cy", 3) + "    " + RankedLine("Ann", 12) + "\r\n" + " " +
      RankedLine("Ann", 2) + "    " + RankedLine("Cy", 11) + "\r\n" + " " + RankedLine("Bob", 1) +
      "    " + RankedLine("Bob", 10) + "\r\n" + kRule + "\r\n" +
      " Kestrelwandoolix  (v 1.0)                                      Norvelgrath \r\n" + " \r\n" +
      "@PAUSE@\r\n";
  EXPECT_EQ(MonoBulletinBytes("Aerie", ThreeUsers()), expected);
}

TEST(MonoBulletinTest, NoRankedUserLeavesHeadingsAndRulesAlone) {
  const std::string expected =
      " Aerie - Top Users Statistics!\r\n" + kRule + "\r\n" +
      "             TOTAL CALLS                           TOTAL MESSAGES           \r\n" + kRule +
      "\r\n" + kRule + "\r\n" +
      "            TOTAL UPLOADS                         TOTAL DOWNLOADS           \r\n" + kRule +
      "\r\n" + kRule + "\r\n" +
      " Kestrelwandoolix  (v 1.0)                                      Norvelgrath \r\n" +
      " \r\n@PAUSE@\r\n";
  // With no rank shown, the rule under a heading is followed at once by the next rule.
  EXPECT_EQ(MonoBulletinBytes("Aerie", TopTables{}), expected);
}

TEST(MonoBulletinTest, FullTablesGiveTwelveRowsPerBlockInRankOrder) {
  const TopTables tables = RanksFilled({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const std::string bytes = MonoBulletinBytes("B", tables);
  // Offset of the last row found, kept across both categories, so every uploads row must also come
  // after the calls rows. Starting at 0 works because the title comes before any row.
  std::size_t previous = 0;
  for (const Category category : {Category::kCalls, Category::kUploads}) {
    for (int rank = 1; rank <= 12; ++rank) {
      const Category right =
          category == Category::kCalls ? Category::kMessages : Category::kDownloads;
      // The leading CR LF belongs to the line before; it ties the match to the start of a line.
      const std::string row = "\r\n " + std::string(tables[category][rank].View()) + "    " +
                              std::string(tables[right][rank].View()) + "\r\n";
      const std::size_t at = bytes.find(row);
      // Must stop the test here: npos is the largest size_t and would pass the comparison below.
      ASSERT_NE(at, std::string::npos) << "rank " << rank;
      EXPECT_GT(at, previous) << "rank " << rank;
      previous = at;
    }
  }
}

TEST(MonoBulletinTest, TitleHoldsTheBoardNameWhole) {
  // 27 bytes are the blank, an empty name, the suffix of 24 and CR LF. With a name of 200 bytes
  // the same sum gives 227.
  EXPECT_EQ(MonoBulletinBytes("", TopTables{}).substr(0, 27), "  - Top Users Statistics!\r\n");
  const std::string long_name(200, 'N');
  EXPECT_EQ(MonoBulletinBytes(long_name, TopTables{}).substr(0, 227),
            " " + long_name + " - Top Users Statistics!\r\n");
}

TEST(MonoBulletinTest, EntriesAreWrittenAsHeld) {
  TopTables tables;
  // CP437 letters, a left entry whose right partner was never filled, a right entry whose left
  // partner was never filled.
  tables[Category::kCalls][1].Assign(RankedLine("Jos\x82 M\x81ller \xE1\xFF", 7));
  // Uploads has no rank 1, so its block opens with rank 2. The downloads entry at rank 1 then has
  // no row to appear in.
  tables[Category::kUploads][2].Assign(RankedLine("Right only", 1));
  tables[Category::kDownloads][1].Assign(RankedLine("Never shown", 1));
  const std::string bytes = MonoBulletinBytes("\xB0\xB1\xB2 Board", tables);
  // The margin, three shading characters of code page 437, " Board" and " -" make 12 bytes.
  EXPECT_EQ(bytes.substr(0, 12), " \xB0\xB1\xB2 Board -");
  // Each row appended to its leading blank: g++ 12 at -O3 takes an insertion before the entry
  // for an overlapping copy (a false -Wrestrict).
  EXPECT_NE(bytes.find(std::string(" ")
                           .append(RankedLine("Jos\x82 M\x81ller \xE1\xFF", 7))
                           .append("    ")
                           .append(35, '\0')
                           .append("\r\n")),
            std::string::npos);
  EXPECT_NE(
      bytes.find(
          std::string(" ").append(RankedLine("Right only", 1)).append("    ").append(35, '\0')),
      std::string::npos);
  EXPECT_EQ(bytes.find("Never shown"), std::string::npos);
}

TEST(MonoBulletinTest, FileEndsWithThePauseMacroAndNoMark) {
  const std::string bytes = MonoBulletinBytes("Aerie", ThreeUsers());
  // The last 14 bytes: CR LF, the blank line's 3, then the macro's 7 and its CR LF.
  EXPECT_EQ(bytes.substr(bytes.size() - 14), "\r\n \r\n@PAUSE@\r\n");
  // 0x1A is Ctrl-Z, the end-of-file mark of DOS text files.
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
}

}  // namespace
}  // namespace kesdol
