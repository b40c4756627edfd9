/*
 * Checks the bytes that AnsiBulletinBytes builds from a board name and ranked tables, with no file
 * written. One test compares a whole bulletin with a string spelled out in full; the others search
 * for the parts that sparse ranks, an empty name, raw bytes or the ending affect. Expected
 * sequences are written as literals, not taken from the layout constants, so a changed constant
 * shows up as a failure.
 */
#include "bulletins/ansi_bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/top_table_builder.h"

namespace kesdol {
namespace {

using testing::RankedLine;
using testing::RanksFilled;

const std::string kRule(76, '\xCD');
const std::string kCallsHeading =
    "             TOTAL CALLS                           TOTAL MESSAGES           ";
const std::string kUploadsHeading =
    "            TOTAL UPLOADS                         TOTAL DOWNLOADS           ";

// Takes both entries from the same tables the bulletin is built from, so a match proves their
// placement and the four-blank gap, not the format of the entries themselves.
std::string Row(const TopTables& tables, Category left, Category right, int rank) {
  return std::string(tables[left][rank].View()) + "    " + std::string(tables[right][rank].View());
}

TEST(AnsiBulletinTest, LaysOutBothPagesToTheByte) {
  const TopTables tables = RanksFilled({1, 2, 3});
  const auto calls = [&](int rank) {
    return Row(tables, Category::kCalls, Category::kMessages, rank);
  };
  const auto uploads = [&](int rank) {
    return Row(tables, Category::kUploads, Category::kDownloads, rank);
  };
  // Rank r stands at row r + 4, so three ranks fill rows 5 to 7 and the closing rule still goes to
  // row 17. The second page starts again at row 2 without a title, and its last three lines carry
  // no cursor sequence.
  const std::string expected =
      "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33mAerie\x1b[1;37m - Top Users Statistics!\r\n"
      "\x1b[2H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[3H\x1b[1;37;41m" +
      kCallsHeading +
      "\r\n"
      "\x1b[4H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[5H \x1b[1;34m" +
      calls(1) +
      "\r\n"
      "\x1b[6H \x1b[1;37m" +
      calls(2) +
      "\r\n"
      "\x1b[7H \x1b[1;34m" +
      calls(3) +
      "\r\n"
      "\x1b[17H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[19H\x1b[1;37m@PAUSE@\r\n"
      "\x1b[20H\x1b[1;37m@CLS@\r\n"
      "\x1b[2H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[3H\x1b[1;37;41m" +
      kUploadsHeading +
      "\r\n"
      "\x1b[4H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[5H \x1b[1;34m" +
      uploads(1) +
      "\r\n"
      "\x1b[6H \x1b[1;37m" +
      uploads(2) +
      "\r\n"
      "\x1b[7H \x1b[1;34m" +
      uploads(3) +
      "\r\n"
      "\x1b[17H\x1b[0;37m" +
      kRule +
      "\r\n"
      "\x1b[1;33m Kestrelwandoolix  (v 1.0)                                      Norvelgrath\r\n"
      " \r\n"
      "\x1b[1;37m@PAUSE@\r\n";
  EXPECT_EQ(AnsiBulletinBytes("Aerie", tables), expected);
}

TEST(AnsiBulletinTest, CursorAndColourFollowTheRankNotThePosition) {
  // Ranks 2 and 5 never filled on the left: the rows written keep their own ranks' places.
  TopTables tables = RanksFilled({1, 3, 4, 6, 12});
  const std::string bytes = AnsiBulletinBytes("B", tables);
  struct Expected {
    int rank;
    std::string start;
  };
  // Rank 4 is the third row written, yet belongs at row 8 in white; counting positions instead
  // would give row 7 in blue.
  const Expected rows[] = {{1, "\x1b[5H \x1b[1;34m"},
                           {3, "\x1b[7H \x1b[1;34m"},
                           {4, "\x1b[8H \x1b[1;37m"},
                           {6, "\x1b[10H \x1b[1;37m"},
                           {12, "\x1b[16H \x1b[1;37m"}};
  for (const Expected& row : rows) {
    for (const auto& [left, right] : {std::pair{Category::kCalls, Category::kMessages},
                                      std::pair{Category::kUploads, Category::kDownloads}}) {
      // The line ends on both sides make the match a whole line, with nothing before the cursor
      // sequence or after the right entry.
      EXPECT_NE(bytes.find("\r\n" + row.start + Row(tables, left, right, row.rank) + "\r\n"),
                std::string::npos)
          << "rank " << row.rank;
    }
  }
  // Rows 6, 9, 11 and 15 belong to the unfilled ranks 2, 5, 7 and 11, and nothing else on either
  // page moves the cursor there.
  for (const char* absent : {"\x1b[6H", "\x1b[9H", "\x1b[11H", "\x1b[15H"}) {
    // Adding 1 skips the ESC byte, so a failure message prints the sequence as text instead of
    // moving the terminal's cursor.
    EXPECT_EQ(bytes.find(absent), std::string::npos) << absent + 1;
  }
}

TEST(AnsiBulletinTest, EmptyBoardNameLeavesTheTwoColoursSideBySide) {
  // The first line is 55 bytes here: 22 of sequences up to yellow, 7 for white, 24 of title and 2
  // for the line end.
  EXPECT_EQ(AnsiBulletinBytes("", TopTables{}).substr(0, 55),
            "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33m\x1b[1;37m - Top Users Statistics!\r\n");
}

TEST(AnsiBulletinTest, EntriesAndBoardNameAreWrittenAsHeld) {
  TopTables tables;
  const std::string name = "M\x81ller \x1b[5m\xDB\xFF";  // ESC and CP437 bytes alike
  tables[Category::kUploads][1].Assign(RankedLine(name, 3));
  const std::string bytes = AnsiBulletinBytes("\xC9\xCD\xBB", tables);
  EXPECT_NE(bytes.find("\x1b[0;1;33m\xC9\xCD\xBB\x1b[1;37m"), std::string::npos);
  // Only the left side is filled, so the right entry is expected as its 35 NUL bytes, not as
  // blanks.
  EXPECT_NE(bytes.find("\x1b[5H \x1b[1;34m" + RankedLine(name, 3) + "    " + std::string(35, '\0') +
                       "\r\n"),
            std::string::npos);
}

TEST(AnsiBulletinTest, EndsWithFooterOneBlankShorterAndThePause) {
  const std::string bytes = AnsiBulletinBytes("Aerie", TopTables{});
  const std::string ending =
      "\x1b[17H\x1b[0;37m" + kRule +
      "\r\n\x1b[1;33m Kestrelwandoolix  (v 1.0)                                      "
      "Norvelgrath\r\n \r\n\x1b[1;37m@PAUSE@\r\n";
  // Needs a bulletin at least as long as the ending; otherwise the unsigned subtraction wraps and
  // substr throws.
  EXPECT_EQ(bytes.substr(bytes.size() - ending.size()), ending);
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
}

}  // namespace
}  // namespace kesdol
