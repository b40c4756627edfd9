// What the MONO and ANSI writers do alike: a size that follows the board's name and the ranks
// shown, callers' names without display macros, and a file replaced whole or not written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "platform/run_error.h"
#include "testing/bulletin_sizes.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"

namespace kesdol {
namespace {

using testing::AnsiBulletinSize;
using testing::AnsiRowSize;
using testing::ListDirectory;
using testing::MonoBulletinSize;
using testing::RankedLine;
using testing::RanksFilled;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// One bulletin writer as data, so that each test can put the MONO and the ANSI bulletin through
// the same checks: the function that builds the bytes, the one that writes the file, and where the
// configuration keeps that bulletin's path.
struct Writer {
  const char* name;
  std::string (*bytes)(std::string_view board_name, const TopTables& top_tables);
  void (*write)(const Configuration& configuration, const TopTables& top_tables,
                ClearedFolders& folders);
  // A pointer to member: `configuration.*writer.path` sets the path of the writer under test and
  // leaves the other bulletin's path at its default.
  Text Configuration::*path;
};
const Writer kMono{"MONO", MonoBulletinBytes, WriteMonoBulletin,
                   &Configuration::mono_bulletin_path};
const Writer kAnsi{"ANSI", AnsiBulletinBytes, WriteAnsiBulletin,
                   &Configuration::ansi_bulletin_path};

// Counts CR LF pairs, not bare line feeds. The step of 2 moves past the pair just found; without
// it the search would find the same pair for ever. "a\r\nb\r\n" matches at 1 and 4 and gives 2.
int CountLines(const std::string& bytes) {
  int lines = 0;
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

// The sizes that the whole-run tests and the fuzzer take a complete bulletin by, against the
// writers themselves.
TEST(BulletinWritersTest, SizeFollowsTheBoardNameAndTheRanksShown) {
  struct Case {
    const Writer& writer;
    std::string board_name;
    std::vector<int> ranks;
    std::size_t size;
    int lines;
  };
  const std::string long_name(300, 'x');
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Without ranks a MONO bulletin has 11 lines: the title, three for each of two blocks, and four
  // at the end. An ANSI bulletin has 14: the title, four for each block, two macro lines between
  // them and three at the end. A rank adds a row to both blocks, so 5 ranks make 11 + 10 = 21.
  // Rank 6 alone stands at row 5 + 6 - 1 = 10, whose cursor sequence is a byte longer than those
  // of ranks 1 to 5, hence AnsiRowSize.
  const Case cases[] = {
      {kMono, "Aerie", {}, MonoBulletinSize(5, 0), 11},
      {kMono, "", {}, MonoBulletinSize(0, 0), 11},
      {kMono, "Aerie", all, MonoBulletinSize(5, 12), 35},
      {kMono, long_name, all, MonoBulletinSize(300, 12), 35},
      {kMono, "Aerie", {1, 2, 3, 4, 5}, MonoBulletinSize(5, 5), 21},
      {kMono, "", {1, 2, 3}, MonoBulletinSize(0, 3), 17},
      {kMono, "", {6}, MonoBulletinSize(0, 1), 13},  // a row's size is not its rank's
      {kAnsi, "Aerie", {}, AnsiBulletinSize(5, 0), 14},
      {kAnsi, "", {}, AnsiBulletinSize(0, 0), 14},
      {kAnsi, "Aerie", all, AnsiBulletinSize(5, 12), 38},
      {kAnsi, long_name, all, AnsiBulletinSize(300, 12), 38},
      {kAnsi, "", {1, 2, 3}, AnsiBulletinSize(0, 3), 20},
      {kAnsi, "", {6}, AnsiBulletinSize(0, 0) + 2 * AnsiRowSize(6), 16},  // "\x1b[10H" moves there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.writer.name) + ", " + std::to_string(c.ranks.size()) +
                 " ranks, board of " + std::to_string(c.board_name.size()));
    const std::string bytes = c.writer.bytes(c.board_name, RanksFilled(c.ranks));
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(CountLines(bytes), c.lines);
  }
}

// A caller's name carries no display macro into either bulletin; the board's name, the sysop's
// own text, keeps those it holds.
TEST(BulletinWritersTest, NamesLoseTheirMacrosAndTheBoardNameKeepsItsOwn) {
  struct Case {
    const Writer& writer;
    std::string title;
  };
  const Case cases[] = {
      {kMono, " @CLS@Board - Top Users Statistics!\r\n"},
      {kAnsi, "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33m@CLS@Board\x1b[1;37m - Top Users Statistics!\r\n"},
  };
  TopTables tables;
  tables[Category::kCalls][1].Assign(RankedLine("@CLS@Evil", 9));
  // This left entry is what gets the row written: without it rank 1 of the second block would be
  // left out, and the download name below would not be put to the test.
  tables[Category::kUploads][1].Assign(RankedLine("Ann", 2));
  tables[Category::kDownloads][1].Assign(RankedLine("@PAUSE@Mallory", 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer.name);
    const std::string bytes = c.writer.bytes("@CLS@Board", tables);
    EXPECT_TRUE(bytes.starts_with(c.title)) << bytes;
    // The search stops at the column gap, because the messages entry of rank 1 is never filled and
    // follows as NUL bytes.
    EXPECT_NE(bytes.find(RankedLine("?CLS?Evil", 9) + "    "), std::string::npos);
    EXPECT_NE(bytes.find(RankedLine("Ann", 2) + "    " + RankedLine("?PAUSE?Mallory", 5)),
              std::string::npos);
    // The searches join the at sign to the caller's name, since "@CLS@" and "@PAUSE@" on their own
    // also occur properly, in the board's name and in the bulletin's own macros.
    EXPECT_EQ(bytes.find("@Evil"), std::string::npos);
    EXPECT_EQ(bytes.find("@Mallory"), std::string::npos);
  }
}

TEST(BulletinWritersTest, ReplaceALongerFileWhole) {
  const TopTables tables = RanksFilled({1, 2, 3});
  for (const Writer& writer : {kMono, kAnsi}) {
    SCOPED_TRACE(writer.name);
    ScratchDir scratch;
    // Longer than either bulletin with three ranks, so that writing over it without cutting it
    // short would leave a tail of old bytes and fail the comparison.
    WriteBytes("top.bbs", std::string(10000, 'o'));
    Configuration configuration;
    configuration.board_name = "Aerie";
    configuration.*writer.path = "top.bbs";
    ClearedFolders folders;
    writer.write(configuration, tables, folders);
    EXPECT_EQ(ReadBytes("top.bbs"), writer.bytes("Aerie", tables));
    // Nothing but the bulletin may remain: the temporary file it was written through must be gone
    // after the rename.
    EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{"top.bbs"});
  }
}

TEST(BulletinWritersTest, AnUnwritablePathIsARunErrorAndLeavesNothing) {
  for (const Writer& writer : {kMono, kAnsi}) {
    // An empty path names no file, and the second path lies in a folder that does not exist.
    for (const char* path : {"", "missing/top.bbs"}) {
      SCOPED_TRACE(std::string(writer.name) + " at \"" + path + "\"");
      ScratchDir scratch;
      Configuration configuration;
      configuration.*writer.path = path;
      ClearedFolders folders;
      EXPECT_THROW(writer.write(configuration, RanksFilled({1, 2, 3}), folders), RunError);
      // Neither a partial bulletin, a temporary file nor the missing folder may have been created
      // by the failed write.
      EXPECT_TRUE(ListDirectory(scratch.path()).empty());
    }
  }
}

// Both bulletins may be given the same path. Each write replaces the file whole, so the later one
// wins; with the two calls swapped, the file would hold the MONO bulletin. Both share one
// ClearedFolders, as the replacements of a single run do.
TEST(BulletinWritersTest, OnePathForBothBulletinsHoldsTheAnsiBulletin) {
  ScratchDir scratch;
  Configuration configuration;
  configuration.board_name = "Aerie";
  configuration.mono_bulletin_path = "bulletin";
  configuration.ansi_bulletin_path = "bulletin";
  const TopTables tables = RanksFilled({1, 2, 3});
  ClearedFolders folders;
  WriteMonoBulletin(configuration, tables, folders);
  WriteAnsiBulletin(configuration, tables, folders);
  EXPECT_EQ(ReadBytes("bulletin"), AnsiBulletinBytes("Aerie", tables));
}

}  // namespace
}  // namespace kesdol
