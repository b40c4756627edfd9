// Whole runs of kesdol on small boards: both bulletins compared byte for byte, every other file
// the run leaves behind, and the console's last screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "console/console_messages.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::FillTopTable;
using testing::ListDirectory;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;

// A category's expected ranking, best first: each user's listed name and count.
using Ranking = std::vector<std::pair<std::string, std::int32_t>>;

// One case for ExpectWholeRun: the configuration and users are the run's input, and the rankings,
// written by hand, are what must come out of it. A ranking left empty stands for a table without
// entries. Cases are built by position, so the order of the fields matters.
struct Board {
  std::string title;
  ConfigurationFile configuration;
  std::vector<TestUser> users;
  // By Category: calls, uploads, downloads, messages.
  std::array<Ranking, 4> rankings;
};

// Turns each ranking into the lines of its category's table. IndexOf picks the ranking, so the
// array must stay in the order calls, uploads, downloads, messages.
TopTables ExpectedTopTables(const std::array<Ranking, 4>& rankings) {
  TopTables tables;
  for (const Category category : kCategories) {
    std::vector<std::string> lines;
    for (const auto& [name, count] : rankings[IndexOf(category)]) {
      lines.push_back(RankedLine(name, count));
    }
    FillTopTable(tables[category], lines);
  }
  return tables;
}

// The expected directory listing, in byte order, which puts "TOPUSERS.ANS" before "kesdol.cfg".
// Sorting comes first because std::unique drops only neighbouring duplicates. A duplicate arises
// when both bulletins share one path: four names given, three files expected.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Writes the board into the scratch directory, runs kesdol there and checks that the run ends
// well, leaving exactly the configuration, the user file and the two bulletins, each as expected.
void ExpectWholeRun(const Board& board) {
  // Names the board in every failure below, since all boards go through this one function in a
  // single test.
  SCOPED_TRACE(board.title);
  ScratchDir scratch;
  board.configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (const TestUser& user : board.users) users.Add(user);
  users.WriteTo(scratch / board.configuration.user_file_path);

  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "");

  const ConfigurationFile& configuration = board.configuration;
  // An exact comparison of the listing, so a work file left behind fails it just as a missing
  // bulletin does.
  EXPECT_EQ(ListDirectory(scratch.path()),
            Sorted({"kesdol.cfg", configuration.user_file_path, configuration.mono_bulletin_path,
                    configuration.ansi_bulletin_path}));
  // The run must leave its two input files as they were, byte for byte.
  EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"), configuration.Bytes());
  EXPECT_EQ(ReadBytes(scratch / configuration.user_file_path), users.bytes());
  const TopTables expected = ExpectedTopTables(board.rankings);
  const std::string ansi = AnsiBulletinBytes(configuration.board_name, expected);
  EXPECT_EQ(ReadBytes(scratch / configuration.ansi_bulletin_path), ansi);
  // At a shared path the ANSI bulletin is the one expected to remain, so there is no MONO text to
  // compare.
  if (configuration.mono_bulletin_path != configuration.ansi_bulletin_path) {
    EXPECT_EQ(ReadBytes(scratch / configuration.mono_bulletin_path),
              MonoBulletinBytes(configuration.board_name, expected));
  }
}

// Each user is name, alias, calls, uploads, downloads, messages. No count occurs twice within a
// category, so the expected order never hangs on how ties fall.
std::vector<TestUser> ThreeUsers() {
  return {{"Ann Arbor", "Lynx", 30, 1, 9, 5},
          {"Bob Bell", "Owl", 20, 3, 7, 6},
          {"Cy Crane", "Heron", 10, 2, 8, 4}};
}

// Worked out by hand from ThreeUsers and to be changed along with it: uploads of 1, 3 and 2, for
// example, rank Bob, Cy, Ann.
const std::array<Ranking, 4> kThreeUsersRanked = {
    Ranking{{"Ann Arbor", 30}, {"Bob Bell", 20}, {"Cy Crane", 10}},
    Ranking{{"Bob Bell", 3}, {"Cy Crane", 2}, {"Ann Arbor", 1}},
    Ranking{{"Ann Arbor", 9}, {"Cy Crane", 8}, {"Bob Bell", 7}},
    Ranking{{"Bob Bell", 6}, {"Ann Arbor", 5}, {"Cy Crane", 4}}};

// Fourteen users, each category in an order of its own, all counts distinct.
Board FourteenUsers() {
  Board board{"fourteen users fill every table, two fall past rank 12", {}, {}, {}};
  for (int i = 1; i <= 14; ++i) {
    // Calls fall and uploads rise with i. For downloads, 5 and 14 share no factor, so (i * 5) % 14
    // gives each user a different remainder: user 11 has 55 % 14 = 13 and leads with 313, user 14
    // has 0 and comes last with 300. For messages every odd user is ahead of every even one, 501
    // to 513 against 102 to 114.
    board.users.push_back({"User " + std::to_string(i), "", 1000 - 10 * i, 10 * i,
                           300 + (i * 5) % 14, (i % 2 == 1 ? 500 : 100) + i});
  }
  // Pairs a hand-written order, best first, with the category's count formula. The formulas repeat
  // those used for the users above, so both places must change together.
  const auto ranking = [&](std::vector<int> order, auto count) {
    Ranking ranked;
    for (const int i : order) ranked.push_back({"User " + std::to_string(i), count(i)});
    return ranked;
  };
  // Each order stops at twelve, and a different pair drops out each time: users 13 and 14 by
  // calls, 1 and 2 by uploads, 3 and 14 by downloads, 2 and 4 by messages.
  board.rankings = {
      ranking({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, [](int i) { return 1000 - 10 * i; }),
      ranking({14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, [](int i) { return 10 * i; }),
      ranking({11, 8, 5, 2, 13, 10, 7, 4, 1, 12, 9, 6}, [](int i) { return 300 + (i * 5) % 14; }),
      ranking({13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6},
              [](int i) { return (i % 2 == 1 ? 500 : 100) + i; })};
  return board;
}

TEST(WholeRunTest, BoardsGiveTheirBulletinsAndLeaveNoWorkFile) {
  std::vector<Board> boards;
  boards.push_back({"three users", {}, ThreeUsers(), kThreeUsersRanked});
  boards.push_back(FourteenUsers());

  // With 999 everywhere, the sysop would lead all four tables if the setting failed to leave that
  // user out.
  Board five{"five users, the sysop left out", {}, {}, {}};
  five.configuration.include_all = "N";
  five.users = {{"Sysop", "", 999, 999, 999, 999}, {"Eve", "", 5, 50, 1, 3},
                {"Dan", "", 4, 40, 2, 1},          {"Cat", "", 3, 30, 3, 5},
                {"Bea", "", 2, 20, 4, 2},          {"Abe", "", 1, 10, 5, 4}};
  five.rankings = {Ranking{{"Eve", 5}, {"Dan", 4}, {"Cat", 3}, {"Bea", 2}, {"Abe", 1}},
                   Ranking{{"Eve", 50}, {"Dan", 40}, {"Cat", 30}, {"Bea", 20}, {"Abe", 10}},
                   Ranking{{"Abe", 5}, {"Bea", 4}, {"Cat", 3}, {"Dan", 2}, {"Eve", 1}},
                   Ranking{{"Cat", 5}, {"Abe", 4}, {"Eve", 3}, {"Bea", 2}, {"Dan", 1}}};
  boards.push_back(five);

  // The rankings stay empty, yet both bulletins must still be written. The setting is in lower
  // case here and in upper case for the board before.
  Board nobody{"no eligible user", {}, {}, {}};
  nobody.configuration.include_all = "n";
  nobody.users = {{"Sysop", "", 10, 1, 1, 1}, {"Guest", "", 5, 1, 1, 1}};
  boards.push_back(nobody);

  // Equal counts keep the order the exchanges of the ranking leave: 5, 5, 7 ranks the third
  // user, then the second, then the first.
  Board ties{"ties", {}, {}, {}};
  ties.users = {
      {"A", "", 5, 3, 0, 1}, {"B", "", 5, 3, 0, 1}, {"C", "", 7, 3, 0, 1}, {"D", "", 0, 9, 0, 1}};
  // Uploads of 3, 3, 3, 9 show the exchange: D trades places with A, giving D, B, C, A rather than
  // D, A, B, C. Where all counts are equal the order of the user file stays. A count of 0 still
  // earns a place.
  ties.rankings = {Ranking{{"C", 7}, {"B", 5}, {"A", 5}, {"D", 0}},
                   Ranking{{"D", 9}, {"B", 3}, {"C", 3}, {"A", 3}},
                   Ranking{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}},
                   Ranking{{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}};
  boards.push_back(ties);

  // The order is that of kThreeUsersRanked, with each alias in place of the name.
  Board aliases{"listed by alias", {}, ThreeUsers(), {}};
  aliases.configuration.name_source = "a";
  aliases.rankings = {Ranking{{"Lynx", 30}, {"Owl", 20}, {"Heron", 10}},
                      Ranking{{"Owl", 3}, {"Heron", 2}, {"Lynx", 1}},
                      Ranking{{"Lynx", 9}, {"Heron", 8}, {"Owl", 7}},
                      Ranking{{"Owl", 6}, {"Lynx", 5}, {"Heron", 4}}};
  boards.push_back(aliases);

  Board cp437{"code-page-437 names and board name", {}, {}, {}};
  cp437.configuration.board_name = "\xC9\xCD\xBB Caf\x82 M\x81nchen \xB1\xB2\xDB";
  // The literal is split after \xA4 because a hex escape takes in every hex digit that follows,
  // and the "a" would become part of it.
  cp437.users = {{"Jos\x82 Pe\xA4"
                  "a",
                  "", 9, 9, 9, 9},
                 {"G\x81nter Wei\xE1", "", 8, 8, 8, 8}};
  cp437.rankings = {Ranking{{"Jos\x82 Pe\xA4"
                             "a",
                             9},
                            {"G\x81nter Wei\xE1", 8}}};
  // Each user has the same count in all four categories, so one ranking serves them all.
  for (int i = 1; i < 4; ++i) cp437.rankings[i] = cp437.rankings[0];
  boards.push_back(cp437);

  Board unnamed{"empty board name", {}, ThreeUsers(), kThreeUsersRanked};
  unnamed.configuration.board_name = "";
  boards.push_back(unnamed);

  Board long_name{"board name longer than a screen row", {}, ThreeUsers(), kThreeUsersRanked};
  long_name.configuration.board_name = std::string(120, 'W') + " the widest board";
  boards.push_back(long_name);

  // Covers the shared path: Sorted folds the two names into one, and the file must hold the ANSI
  // bulletin alone.
  Board one_file{"both bulletins at one path", {}, ThreeUsers(), kThreeUsersRanked};
  one_file.configuration.mono_bulletin_path = "topusers.txt";
  one_file.configuration.ansi_bulletin_path = "topusers.txt";
  boards.push_back(one_file);

  // Upper-case names must appear in the directory exactly as the configuration spells them.
  Board elsewhere{"file names of a DOS board", {}, ThreeUsers(), kThreeUsersRanked};
  elsewhere.configuration.user_file_path = "users.bin";
  elsewhere.configuration.mono_bulletin_path = "TOPUSERS.BBS";
  elsewhere.configuration.ansi_bulletin_path = "TOPUSERS.ANS";
  boards.push_back(elsewhere);

  for (const Board& board : boards) ExpectWholeRun(board);
}

// The old files are filled with 20000 bytes each, so writing over them without cutting them off
// would leave a tail of old letters and fail the comparison. The literal file names must match the
// defaults of ConfigurationFile.
TEST(WholeRunTest, LongerBulletinsOfAnEarlierRunAreReplacedWhole) {
  ScratchDir scratch;
  const ConfigurationFile configuration;
  configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (const TestUser& user : ThreeUsers()) users.Add(user);
  users.WriteTo(scratch / "users.dat");
  testing::WriteBytes(scratch / "topusers.bbs", std::string(20000, 'm'));
  testing::WriteBytes(scratch / "topusers.ans", std::string(20000, 'a'));

  EXPECT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  const TopTables expected = ExpectedTopTables(kThreeUsersRanked);
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"),
            MonoBulletinBytes(configuration.board_name, expected));
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"),
            AnsiBulletinBytes(configuration.board_name, expected));
}

// The console's last screen as plain text: each message placed at its row and column, rows
// without their trailing blanks, the empty rows after the last one left out.
std::string Screen(const std::vector<ConsoleMessage>& messages) {
  // Rows and columns of a message count from 1. A later message overwrites an earlier one, but
  // only over its own length: 14 characters at column 36 cover columns 36 to 49. A message must
  // end by column 80, or its row grows longer.
  std::vector<std::string> rows(25, std::string(80, ' '));
  for (const ConsoleMessage& message : messages) {
    rows[message.row - 1].replace(message.column - 1, message.text.size(), message.text);
  }
  while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) {
    rows.pop_back();
  }
  std::string text;
  for (const std::string& row : rows) {
    // For a blank row between messages find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the row becomes an empty line and the rows below keep their place.
    text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
  }
  return text;
}

TEST(WholeRunTest, ConsoleEndsWithTheClosingMessagesOverTheProgress) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.include_all = "N";  // the sorting message, which the MONO message covers
  configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (const TestUser& user : ThreeUsers()) users.Add(user);
  users.WriteTo(scratch / "users.dat");

  // Only the text that should remain is listed for each place, so any rest of an earlier, longer
  // message showing beside it makes the comparison fail.
  const testing::ProcessResult result = RunKesdol(scratch.path());
  // Colours are not part of plain text; rows, columns and texts are.
  EXPECT_EQ(result.output,
            Screen({{1, 17, 0, "Kestrelwandoolix   (v 1.0)         December 31, 1994"},
                    {3, 21, 0, kMakerMessage.text},
                    {5, 22, 0, kAuthorshipMessage.text},
                    {10, 36, 0, "Using Callers'"},
                    {11, 36, 0, "     Name     "},
                    {13, 33, 0, "Callers' Data Search"},
                    {14, 35, 0, " 100 % Complete"},  // the figure reaches 100 at the last record
                    {16, 29, 0, "   Creating MONO screen.    "},
                    {17, 32, 0, "Creating ANSI screen."},
                    {19, 38, 0, "Finished!"},
                    {21, 18, 0, "Kestrelwandoolix is DonationWare!  Please consider"},
                    {22, 18, 0, "sending a donation to offset author's expenses...."}}));
}

}  // namespace
}  // namespace kesdol
