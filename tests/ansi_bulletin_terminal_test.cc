// The ANSI bulletin as a caller's terminal shows it: each page, cut where the board clears the
// screen at "@CLS@", fed into a real terminal emulator of 80 x 25 through the code page the board
// sends it in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletins/bulletin_layout.h"
#include "platform/code_page.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"
#include "testing/virtual_terminal.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::VirtualTerminal;

// PC colours as the terminal shows them.
constexpr int kWhite = 7;
constexpr int kBrightBlue = 9;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;
constexpr int kRed = 4;
constexpr int kBlack = 0;

// `count` users; user i has 100 - i calls and i of everything else, so calls rank users 1, 2, ...
// and the other categories rank them from the last one down.
std::vector<TestUser> Users(int count) {
  std::vector<TestUser> users;
  for (int i = 1; i <= count; ++i) {
    users.push_back({"Caf\x82 User " + std::to_string(i), "", 100 - i, i, i, i});
  }
  return users;
}

// The two pages of the bulletin: up to and including the "@CLS@" line, and the rest.
std::vector<std::string> Pages(const std::string& bulletin) {
  const std::size_t clear = bulletin.find("@CLS@\r\n");
  EXPECT_NE(clear, std::string::npos);
  const std::size_t cut = clear + 7;
  return {bulletin.substr(0, cut), bulletin.substr(cut)};
}

// Rows 2 to 17 of a page: the rules, the heading on red, one row per ranked user at row rank + 4
// in blue and white by rank, the closing rule, and nothing in the rows of the ranks not there.
void ExpectBlock(const VirtualTerminal& terminal, std::string_view heading, int ranked,
                 const std::vector<std::string>& rows) {
  for (const int row : {2, 4, 17}) {
    EXPECT_EQ(terminal.RowText(row), Utf8FromCp437(kBoxRule)) << "row " << row;
    EXPECT_EQ(terminal.Foreground(row, 1), kWhite) << "row " << row;
    EXPECT_EQ(terminal.Foreground(row, 76), kWhite) << "row " << row;
  }
  EXPECT_EQ(terminal.TextAt(3, 1, 76), std::string(heading));
  for (const int column : {1, 14, 76}) {
    EXPECT_EQ(terminal.Foreground(3, column), kBrightWhite) << "column " << column;
    EXPECT_EQ(terminal.Background(3, column), kRed) << "column " << column;
  }
  EXPECT_EQ(terminal.Background(3, 77), kBlack);
  for (int rank = 1; rank <= 12; ++rank) {
    const int row = rank + 4;
    if (rank > ranked) {
      EXPECT_EQ(terminal.RowText(row), "") << "rank " << rank;
      continue;
    }
    // Appended to the blank, not inserted before the entry: g++ 12 at -O3 takes the insertion
    // for an overlapping copy (a false -Wrestrict).
    const std::string entry = std::string(" ").append(Utf8FromCp437(rows[rank - 1]));
    EXPECT_EQ(terminal.TextAt(row, 1, 75), entry) << "rank " << rank;
    const int colour = rank % 2 == 1 ? kBrightBlue : kBrightWhite;
    for (const int column : {2, 40, 75}) {
      EXPECT_EQ(terminal.Foreground(row, column), colour) << "rank " << rank;
      EXPECT_EQ(terminal.Background(row, column), kBlack) << "rank " << rank;
    }
  }
}

TEST(AnsiBulletinTerminalTest, PagesShowAsTheBoardLaysThemOut) {
  for (const int ranked : {12, 3}) {
    SCOPED_TRACE(std::to_string(ranked) + " users ranked");
    ScratchDir scratch;
    const ConfigurationFile configuration;
    configuration.WriteTo(scratch.path());
    // One user more than ranked on a full board, who falls past rank 12.
    const int count = ranked == 12 ? 13 : ranked;
    UserFileBuilder users;
    for (const TestUser& user : Users(count)) users.Add(user);
    users.WriteTo(scratch / "users.dat");
    ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
    const std::vector<std::string> pages = Pages(ReadBytes(scratch / "topusers.ans"));

    std::vector<std::string> calls_rows;
    std::vector<std::string> uploads_rows;
    for (int rank = 1; rank <= ranked; ++rank) {
      const int last = count + 1 - rank;  // the user that ranks `rank` on everything but calls
      const std::string by_last = RankedLine("Caf\x82 User " + std::to_string(last), last);
      calls_rows.push_back(RankedLine("Caf\x82 User " + std::to_string(rank), 100 - rank) + "    " +
                           by_last);
      uploads_rows.push_back(by_last + "    " + by_last);
    }

    VirtualTerminal first_page;
    first_page.Feed(Utf8FromCp437(pages[0]));
    EXPECT_EQ(first_page.RowText(1), " The Test Board - Top Users Statistics!");
    EXPECT_EQ(first_page.Foreground(1, 2), kYellow);
    EXPECT_EQ(first_page.Foreground(1, 16), kBrightWhite);
    ExpectBlock(first_page, kCallsMessagesHeading, ranked, calls_rows);
    EXPECT_EQ(first_page.RowText(18), "");
    EXPECT_EQ(first_page.RowText(19), "@PAUSE@");
    EXPECT_EQ(first_page.RowText(20), "@CLS@");
    EXPECT_EQ(first_page.Foreground(19, 1), kBrightWhite);

    // The board clears the screen at "@CLS@": the second page starts on an empty one.
    VirtualTerminal second_page;
    second_page.Feed(Utf8FromCp437(pages[1]));
    EXPECT_EQ(second_page.RowText(1), "");
    ExpectBlock(second_page, kUploadsDownloadsHeading, ranked, uploads_rows);
    EXPECT_EQ(second_page.RowText(18),
              " Kestrelwandoolix  (v 1.0)                                      Norvelgrath");
    for (const int column : {2, 75}) EXPECT_EQ(second_page.Foreground(18, column), kYellow);
    EXPECT_EQ(second_page.RowText(19), "");
    EXPECT_EQ(second_page.RowText(20), "@PAUSE@");
    EXPECT_EQ(second_page.Foreground(20, 1), kBrightWhite);
    for (int row = 21; row <= 25; ++row) EXPECT_EQ(second_page.RowText(row), "") << "row " << row;
  }
}

}  // namespace
}  // namespace kesdol
