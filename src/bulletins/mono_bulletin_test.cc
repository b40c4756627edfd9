#include "bulletins/mono_bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "bulletins/ansi_bulletin.h"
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

// Three ranked users in every category.
TopTables ThreeUsers() {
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

// Every rank of every category filled, names telling their category and rank apart.
TopTables RankedUsers(int count) {
  TopTables tables;
  for (const Category category : kCategories) {
    for (int rank = 1; rank <= count; ++rank) {
      tables[category][rank].Assign(RankedLine(
          "User " + std::to_string(rank) + " of " + std::to_string(IndexOf(category)), 100 - rank));
    }
  }
  return tables;
}

int CountLines(const std::string& bytes) {
  int lines = 0;
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

TEST(MonoScreenTest, LaysOutBothBlocksToTheByte) {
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

TEST(MonoScreenTest, SizeFollowsTheBoardNameAndTheRanksShown) {
  struct Case {
    std::string board_name;
    int ranked;
    std::size_t size;
    int lines;
  };
  const std::string long_name(300, 'x');
  const Case cases[] = {
      {"Aerie", 0, 663 + 5, 11},           {"", 0, 663, 11},
      {"Aerie", 12, 2511 + 5, 35},         {long_name, 12, 2511 + 300, 35},
      {"Aerie", 5, 663 + 5 + 77 * 10, 21}, {"", 3, 663 + 77 * 6, 17},
  };
  for (const Case& c : cases) {
    const std::string bytes = MonoBulletinBytes(c.board_name, RankedUsers(c.ranked));
    EXPECT_EQ(bytes.size(), c.size) << c.ranked << " ranked, board of " << c.board_name.size();
    EXPECT_EQ(CountLines(bytes), c.lines) << c.ranked << " ranked";
  }
}

TEST(MonoScreenTest, NoRankedUserLeavesHeadingsAndRulesAlone) {
  const std::string expected =
      " Aerie - Top Users Statistics!\r\n" + kRule + "\r\n" +
      "             TOTAL CALLS                           TOTAL MESSAGES           \r\n" + kRule +
      "\r\n" + kRule + "\r\n" +
      "            TOTAL UPLOADS                         TOTAL DOWNLOADS           \r\n" + kRule +
      "\r\n" + kRule + "\r\n" +
      " Kestrelwandoolix  (v 1.0)                                      Norvelgrath \r\n" +
      " \r\n@PAUSE@\r\n";
  EXPECT_EQ(MonoBulletinBytes("Aerie", TopTables{}), expected);
}

TEST(MonoScreenTest, FullTablesGiveTwelveRowsPerBlockInRankOrder) {
  const TopTables tables = RankedUsers(12);
  const std::string bytes = MonoBulletinBytes("B", tables);
  std::size_t previous = 0;
  for (const Category category : {Category::kCalls, Category::kUploads}) {
    for (int rank = 1; rank <= 12; ++rank) {
      const Category right =
          category == Category::kCalls ? Category::kMessages : Category::kDownloads;
      const std::string row = "\r\n " + std::string(tables[category][rank].View()) + "    " +
                              std::string(tables[right][rank].View()) + "\r\n";
      const std::size_t at = bytes.find(row);
      ASSERT_NE(at, std::string::npos) << "rank " << rank;
      EXPECT_GT(at, previous) << "rank " << rank;
      previous = at;
    }
  }
}

TEST(MonoScreenTest, TitleHoldsTheBoardNameWhole) {
  EXPECT_EQ(MonoBulletinBytes("", TopTables{}).substr(0, 27), "  - Top Users Statistics!\r\n");
  const std::string long_name(200, 'N');
  EXPECT_EQ(MonoBulletinBytes(long_name, TopTables{}).substr(0, 227),
            " " + long_name + " - Top Users Statistics!\r\n");
}

TEST(MonoScreenTest, EntriesAreWrittenAsHeld) {
  TopTables tables;
  // CP437 letters, a left entry whose right partner was never filled, a right entry whose left
  // partner was never filled.
  tables[Category::kCalls][1].Assign(RankedLine("Jos\x82 M\x81ller \xE1\xFF", 7));
  tables[Category::kUploads][2].Assign(RankedLine("Right only", 1));
  tables[Category::kDownloads][1].Assign(RankedLine("Never shown", 1));
  const std::string bytes = MonoBulletinBytes("\xB0\xB1\xB2 Board", tables);
  EXPECT_EQ(bytes.substr(0, 12), " \xB0\xB1\xB2 Board -");
  EXPECT_NE(bytes.find(" " + RankedLine("Jos\x82 M\x81ller \xE1\xFF", 7) + "    " +
                       std::string(35, '\0') + "\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find(" " + RankedLine("Right only", 1) + "    " + std::string(35, '\0')),
            std::string::npos);
  EXPECT_EQ(bytes.find("Never shown"), std::string::npos);
}

TEST(MonoScreenTest, FileEndsWithThePauseMacroAndNoMark) {
  const std::string bytes = MonoBulletinBytes("Aerie", ThreeUsers());
  EXPECT_EQ(bytes.substr(bytes.size() - 14), "\r\n \r\n@PAUSE@\r\n");
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
}

// A caller's name carries no display macro into either bulletin; the board's name, the sysop's
// own text, keeps those it holds.
TEST(ScreenWritersTest, NamesLoseTheirMacrosAndTheBoardNameKeepsItsOwn) {
  struct Writer {
    const char* name;
    std::string (*bytes)(std::string_view, const TopTables&);
    std::string title;
  };
  const Writer writers[] = {
      {"MONO", MonoBulletinBytes, " @CLS@Board - Top Users Statistics!\r\n"},
      {"ANSI", AnsiBulletinBytes,
       "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33m@CLS@Board\x1b[1;37m - Top Users Statistics!\r\n"},
  };
  TopTables tables;
  tables[Category::kCalls][1].Assign(RankedLine("@CLS@Evil", 9));
  tables[Category::kUploads][1].Assign(RankedLine("Ann", 2));
  tables[Category::kDownloads][1].Assign(RankedLine("@PAUSE@Mallory", 5));
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    const std::string bytes = writer.bytes("@CLS@Board", tables);
    EXPECT_TRUE(bytes.starts_with(writer.title)) << bytes;
    EXPECT_NE(bytes.find(RankedLine("?CLS?Evil", 9) + "    "), std::string::npos);
    EXPECT_NE(bytes.find(RankedLine("Ann", 2) + "    " + RankedLine("?PAUSE?Mallory", 5)),
              std::string::npos);
    EXPECT_EQ(bytes.find("@Evil"), std::string::npos);
    EXPECT_EQ(bytes.find("@Mallory"), std::string::npos);
  }
}

TEST(WriteMonoScreenTest, ReplacesALongerFileWhole) {
  ScratchDir scratch;
  WriteBytes("mono.bbs", std::string(10000, 'o'));
  Configuration configuration;
  configuration.board_name = "Aerie";
  configuration.mono_screen_path = "mono.bbs";
  WriteMonoScreen(configuration, ThreeUsers());
  EXPECT_EQ(ReadBytes("mono.bbs"), MonoBulletinBytes("Aerie", ThreeUsers()));
  EXPECT_EQ(testing::ListDirectory(scratch.path()), std::vector<std::string>{"mono.bbs"});
}

TEST(WriteMonoScreenTest, SamePathForBothScreensHoldsTheAnsiScreen) {
  ScratchDir scratch;
  Configuration configuration;
  configuration.board_name = "Aerie";
  configuration.mono_screen_path = "bulletin";
  configuration.ansi_screen_path = "bulletin";
  WriteMonoScreen(configuration, ThreeUsers());
  WriteAnsiScreen(configuration, ThreeUsers());
  EXPECT_EQ(ReadBytes("bulletin"), AnsiBulletinBytes("Aerie", ThreeUsers()));
}

TEST(WriteMonoScreenTest, UnwritablePathIsARunError) {
  ScratchDir scratch;
  Configuration configuration;
  for (const char* path : {"", "missing/mono.bbs"}) {
    configuration.mono_screen_path = path;
    EXPECT_THROW(WriteMonoScreen(configuration, ThreeUsers()), RunError) << path;
  }
  EXPECT_TRUE(testing::ListDirectory(scratch.path()).empty());
}

}  // namespace
}  // namespace kesdol
