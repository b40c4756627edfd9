#include "bulletins/ansi_bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "text/run_error.h"

namespace kesdol {
namespace {

using testing::FillTopTable;
using testing::RankedLine;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kRule(76, '\xCD');
const std::string kCallsHeading =
    "             TOTAL CALLS                           TOTAL MESSAGES           ";
const std::string kUploadsHeading =
    "            TOTAL UPLOADS                         TOTAL DOWNLOADS           ";

// Ranks `ranks` filled in every category, the others never filled.
TopTables RanksFilled(std::initializer_list<int> ranks) {
  TopTables tables;
  for (const Category category : kCategories) {
    for (const int rank : ranks) {
      tables[category][rank].Assign(RankedLine(
          "Rank " + std::to_string(rank) + " of " + std::to_string(IndexOf(category)), rank * 10));
    }
  }
  return tables;
}

std::string Row(const TopTables& tables, Category left, Category right, int rank) {
  return std::string(tables[left][rank].View()) + "    " + std::string(tables[right][rank].View());
}

TEST(AnsiScreenTest, LaysOutBothPagesToTheByte) {
  const TopTables tables = RanksFilled({1, 2, 3});
  const auto calls = [&](int rank) {
    return Row(tables, Category::kCalls, Category::kMessages, rank);
  };
  const auto uploads = [&](int rank) {
    return Row(tables, Category::kUploads, Category::kDownloads, rank);
  };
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

TEST(AnsiScreenTest, SizeFollowsTheBoardNameAndTheRanksShown) {
  struct Case {
    std::string board_name;
    std::initializer_list<int> ranks;
    std::size_t size;
    int lines;
  };
  const std::string long_name(300, 'x');
  // A row of ranks 1 to 5 (screen rows 5 to 9) is 88 bytes, one shorter than a row of ranks
  // 6 to 12 (screen rows 10 to 16).
  const Case cases[] = {
      {"Aerie", {}, 918 + 5, 14},
      {"", {}, 918, 14},
      {"Aerie", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3044 + 5, 38},
      {long_name, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3044 + 300, 38},
      {"", {1, 2, 3}, 918 + 2 * 3 * 88, 20},
      {"", {6}, 918 + 2 * 89, 16},
  };
  for (const Case& c : cases) {
    const std::string bytes = AnsiBulletinBytes(c.board_name, RanksFilled(c.ranks));
    EXPECT_EQ(bytes.size(), c.size) << c.ranks.size() << " ranks, board of " << c.board_name.size();
    int lines = 0;
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, c.lines) << c.ranks.size() << " ranks";
  }
}

TEST(AnsiScreenTest, CursorAndColourFollowTheRankNotThePosition) {
  // Ranks 2 and 5 never filled on the left: the rows written keep their own ranks' places.
  TopTables tables = RanksFilled({1, 3, 4, 6, 12});
  const std::string bytes = AnsiBulletinBytes("B", tables);
  struct Expected {
    int rank;
    std::string start;
  };
  const Expected rows[] = {{1, "\x1b[5H \x1b[1;34m"},
                           {3, "\x1b[7H \x1b[1;34m"},
                           {4, "\x1b[8H \x1b[1;37m"},
                           {6, "\x1b[10H \x1b[1;37m"},
                           {12, "\x1b[16H \x1b[1;37m"}};
  for (const Expected& row : rows) {
    for (const auto& [left, right] : {std::pair{Category::kCalls, Category::kMessages},
                                      std::pair{Category::kUploads, Category::kDownloads}}) {
      EXPECT_NE(bytes.find("\r\n" + row.start + Row(tables, left, right, row.rank) + "\r\n"),
                std::string::npos)
          << "rank " << row.rank;
    }
  }
  for (const char* absent : {"\x1b[6H", "\x1b[9H", "\x1b[11H", "\x1b[15H"}) {
    EXPECT_EQ(bytes.find(absent), std::string::npos) << absent + 1;
  }
}

TEST(AnsiScreenTest, EmptyBoardNameLeavesTheTwoColoursSideBySide) {
  EXPECT_EQ(AnsiBulletinBytes("", TopTables{}).substr(0, 55),
            "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33m\x1b[1;37m - Top Users Statistics!\r\n");
}

TEST(AnsiScreenTest, EntriesAndBoardNameAreWrittenAsHeld) {
  TopTables tables;
  const std::string name = "M\x81ller \x1b[5m\xDB\xFF";  // ESC and CP437 bytes alike
  tables[Category::kUploads][1].Assign(RankedLine(name, 3));
  const std::string bytes = AnsiBulletinBytes("\xC9\xCD\xBB", tables);
  EXPECT_NE(bytes.find("\x1b[0;1;33m\xC9\xCD\xBB\x1b[1;37m"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[5H \x1b[1;34m" + RankedLine(name, 3) + "    " + std::string(35, '\0') +
                       "\r\n"),
            std::string::npos);
}

TEST(AnsiScreenTest, EndsWithFooterOneBlankShorterAndThePause) {
  const std::string bytes = AnsiBulletinBytes("Aerie", TopTables{});
  const std::string ending =
      "\x1b[17H\x1b[0;37m" + kRule +
      "\r\n\x1b[1;33m Kestrelwandoolix  (v 1.0)                                      "
      "Norvelgrath\r\n \r\n\x1b[1;37m@PAUSE@\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - ending.size()), ending);
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
}

TEST(WriteAnsiScreenTest, ReplacesALongerFileWhole) {
  ScratchDir scratch;
  WriteBytes("ansi.bbs", std::string(10000, 'a'));
  Configuration configuration;
  configuration.board_name = "Aerie";
  configuration.ansi_screen_path = "ansi.bbs";
  WriteAnsiScreen(configuration, RanksFilled({1, 2}));
  EXPECT_EQ(ReadBytes("ansi.bbs"), AnsiBulletinBytes("Aerie", RanksFilled({1, 2})));
  EXPECT_EQ(testing::ListDirectory(scratch.path()), std::vector<std::string>{"ansi.bbs"});
}

TEST(WriteAnsiScreenTest, UnwritablePathIsARunError) {
  ScratchDir scratch;
  Configuration configuration;
  configuration.ansi_screen_path = "missing/ansi.bbs";
  EXPECT_THROW(WriteAnsiScreen(configuration, TopTables{}), RunError);
}

}  // namespace
}  // namespace kesdol
