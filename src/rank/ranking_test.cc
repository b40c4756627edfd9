/*
 * Ranks lists with RankCategory in a scratch directory and checks what that leaves behind: the
 * bytes of the ranked file, the top table, the values in the rank tables and the ranked lines kept
 * for other outputs. The usual path writes a list file through ListFileHolding, which carries no
 * counts and so is read line by line, and compares the result with lines built by the same
 * helpers. One test instead takes a user file through extraction, read-back and WriteListFiles, to
 * hold loading by counts against loading by lines. The work files have fixed names in the current
 * directory, so a ScratchDir must stand before the first is written, and results are copied out
 * before another ranking replaces them.
 */
#include "rank/ranking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "configuration/configuration.h"
#include "extract/extraction_pass.h"
#include "extract/user_file.h"
#include "platform/run_error.h"
#include "rank/list_files.h"
#include "rank/read_back.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using testing::FileExists;
using testing::RankedLine;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

// What a top table entry holds when no ranked line reached it. Entry 0 stays like this on every
// board, since ranks start at 1.
const std::string kNul35(35, '\0');

// Fills up with blanks, and cuts a text longer than `width`, since resize works both ways.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The last line gets its CR LF too, as in a file the run writes; no lines at all give an empty
// file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The rank tables as the run makes them for a board of `users` users.
RankTables TablesFor(std::size_t users) {
  // The size made here is the limit CheckRoom holds a list to, so a test sets `users` to the
  // number of lines it expects to fit, or to fewer to provoke the error.
  return RankTables{.lines = std::vector<std::string_view>(users),
                    .values = std::vector<std::int32_t>(users)};
}

// A category's list file holding `bytes`, written and handed on as the run does, without the
// counts of a list from the pass's slots.
CategoryList ListFileHolding(Category category, const std::string& bytes) {
  // With `counts` empty, LoadLines takes its line-by-line branch even though the file reads back
  // as written, so the bytes given here are really parsed.
  OutputFile file = CreateWorkFile(ListFile(category));
  file.WriteText(bytes);
  return CategoryList{.file = std::move(file).ReadBack(), .counts = {}};
}

// Copies each entry into a string of its own, so that the result outlives the table the views look
// into.
std::vector<std::string> Entries(const TopTable& table) {
  std::vector<std::string> entries;
  for (const FixedText<35>& entry : table) entries.emplace_back(entry.View());
  return entries;
}

// The top table that holds `ranked` (lines without their CR LF) from entry 1 on.
std::vector<std::string> TopEntries(const std::vector<std::string>& ranked) {
  // Thirteen entries for twelve ranks: rank r stands at index r, and `ranked[r - 1]` is its line.
  // A board of 5 users fills entries 1 to 5 and leaves 6 to 12 as NUL bytes.
  std::vector<std::string> entries(13, kNul35);
  for (std::size_t rank = 1; rank <= 12 && rank <= ranked.size(); ++rank) {
    entries[rank] = Padded(ranked[rank - 1], 35);
  }
  return entries;
}

// The ranked file's bytes and the calls top table, both copied, so they can be compared after the
// tables are gone.
struct Ranked {
  std::string ranked_file;
  std::vector<std::string> top_table;
};

// Ranks `list_file` as the calls list. `users` is only the room in the rank tables, not a count of
// the lines. The depth of `ranked_lines` stays 0, so nothing is collected there and reading stops
// at the twelfth rank.
Ranked RankCalls(const std::string& list_file, std::size_t users) {
  RankTables tables = TablesFor(users);
  TopTables top_tables;
  RankedLines ranked_lines;
  RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, list_file), tables, top_tables,
               ranked_lines);
  return {ReadBytes(RankedFile(Category::kCalls)), Entries(top_tables[Category::kCalls])};
}

TEST(RankCategoryTest, RanksASmallBoardHighestFirst) {
  ScratchDir scratch;
  const Ranked ranked = RankCalls(Lines({
                                      RankedLine("Ann Lee", "12"),
                                      RankedLine("  Bob, Jr.", "-3"),
                                      RankedLine("Cy", "0"),
                                      RankedLine("Dee", "12345"),
                                  }),
                                  4);
  // The blanks after a short count are gone: "12   " in the list ends as "12" here, while the 30
  // bytes before the value slot, the name's own leading blanks included, stay as they were.
  EXPECT_EQ(ranked.ranked_file,
            " Dee                          12345\r\n"
            " Ann Lee                      12\r\n"
            " Cy                           0\r\n"
            "   Bob, Jr.                   -3\r\n");
  EXPECT_EQ(ranked.top_table, TopEntries({
                                  " Dee                          12345",
                                  " Ann Lee                      12",
                                  " Cy                           0",
                                  "   Bob, Jr.                   -3",
                              }));
}

// Names are one letter each, so that `ranked_names` can spell the expected order, rank 1 first.
struct TieCase {
  std::vector<std::string> names;
  std::vector<std::string> values;
  std::string ranked_names;
};

// Equal values do not simply keep their list order. The expected orders are those of a selection
// that exchanges the highest remaining line with the one in its place: for 3, 3, 3, 9, D changes
// places with A, giving D B C A, and the ties then stay put. For -1, 0, -2, -1, B and A are
// exchanged first, then C and D, giving B A D C. A stable sort would fail here.
TEST(RankCategoryTest, OrdersEqualValuesAsTheSelectionLeavesThem) {
  const TieCase cases[] = {
      {{"A", "B", "C"}, {"5", "5", "7"}, "CBA"},
      {{"A", "B", "C", "D"}, {"3", "3", "3", "9"}, "DBCA"},
      {{"A", "B", "C", "D"}, {"2", "2", "2", "2"}, "ABCD"},
      {{"A", "B", "C", "D"}, {"-1", "0", "-2", "-1"}, "BADC"},
  };
  for (const TieCase& c : cases) {
    ScratchDir scratch;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < c.names.size(); ++i)
      lines.push_back(RankedLine(c.names[i], c.values[i]));
    const Ranked ranked = RankCalls(Lines(lines), lines.size());
    std::string names;
    // Byte 0 of a line is the blank before the name, so byte 1 is the one-letter name.
    for (std::size_t rank = 1; rank <= c.names.size(); ++rank) names += ranked.top_table[rank][1];
    EXPECT_EQ(names, c.ranked_names);
  }
}

// `what` only names the case in a failure message.
struct ValueCase {
  const char* what;
  std::string line;  // the one line of the list file, without its CR LF
  std::int32_t value;
};

// The cases cover both ways Load gets a value. "12" with blanks after it is in the written form
// and is taken by WrittenCount; " 7", "1 2", "+7" or "2.5" is not, and goes through ParseNumber
// and RoundToInteger. Where five NUL bytes fill the value slot, the line comes back 30 bytes long,
// so its last five bytes are "8765 " from the name's end, and the value is 8765. "42" is shorter
// than a slot and is read whole.
TEST(RankCategoryTest, TakesTheValueFromTheLastFiveBytesOfTheLine) {
  const ValueCase cases[] = {
      {"a count with blanks after it", RankedLine("Ann", "12"), 12},
      {"five digits", RankedLine("Ann", "12345"), 12345},
      {"a negative count", RankedLine("Ann", "-3276"), -3276},
      {"blanks only", RankedLine("Ann", ""), 0},
      {"a full name with a short count", RankedLine("Abcdefghijklmnopqrstuvw98765", "7"), 7},
      {"a full name with a long count", RankedLine("Abcdefghijklmnopqrstuvw98765", "-9999"), -9999},
      {"NUL bytes of an unfilled value are dropped, so the name's end counts",
       RankedLine("Abcdefghijklmnopqrstuvw98765", "\0\0\0\0\0"s), 8765},
      {"an unfilled value after a short name", RankedLine("Ann", "\0\0\0\0\0"s), 0},
      {"a line shorter than five bytes", "42", 42},
      {"an empty line", "", 0},
      {"no digits", RankedLine("Ann", "abc"), 0},
      {"leading zeros", RankedLine("Ann", "007"), 7},
      {"a minus zero", RankedLine("Ann", "-0"), 0},
      {"a minus sign alone", RankedLine("Ann", "-"), 0},
      {"a plus sign", RankedLine("Ann", "+7"), 7},
      {"a blank before the count", RankedLine("Ann", " 7"), 7},
      {"a blank inside the count", RankedLine("Ann", "1 2"), 12},
      {"letters after the digits", RankedLine("Ann", "12ab"), 12},
      {"a TAB after the digits", RankedLine("Ann", "12\t"), 12},
      {"a fraction", RankedLine("Ann", "2.5"), 2},
      {"an exponent", RankedLine("Ann", "1E3"), 1000},
      {"a hexadecimal count", RankedLine("Ann", "&H1F"), 31},
  };
  for (const ValueCase& c : cases) {
    ScratchDir scratch;
    // Room for exactly one line, so a case whose line came back as two would throw instead of
    // passing on its first part.
    RankTables tables = TablesFor(1);
    TopTables top_tables;
    RankedLines ranked_lines;
    RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, c.line + "\r\n"), tables,
                 top_tables, ranked_lines);
    // Only the values are looked at after the call: the views in `tables.lines` look into the
    // content of a list that RankCategory took by value.
    EXPECT_EQ(tables.values[0], c.value) << c.what;
  }
}

// Negative counts rank below zero; a value field without digits ranks as zero, among the zeros.
TEST(RankCategoryTest, RanksNegativesBelowZeroAndBlanksAsZero) {
  ScratchDir scratch;
  // One is exchanged with Neg for the first rank, which leaves Zero and Blank in their list order;
  // Min and Neg then change places for the fourth.
  const Ranked ranked =
      RankCalls(Lines({RankedLine("Neg", "-1"), RankedLine("Zero", "0"), RankedLine("Blank", ""),
                       RankedLine("Min", "-3276"), RankedLine("One", "1")}),
                5);
  EXPECT_EQ(ranked.ranked_file,
            Lines({TrimRight(RankedLine("One", "1")), TrimRight(RankedLine("Zero", "0")), " Blank",
                   TrimRight(RankedLine("Neg", "-1")), TrimRight(RankedLine("Min", "-3276"))}));
}

// A line that held NUL bytes comes back without them, and every line without trailing blanks;
// the top table pads it back to 35 bytes.
TEST(RankCategoryTest, WritesRankedLinesWithoutTrailingBlanksOrNulBytes) {
  ScratchDir scratch;
  // Dee's NUL bytes vanish on reading, which leaves blanks in the last five bytes and so the value
  // 0, below 12 and 7.
  const Ranked ranked = RankCalls(
      Lines({RankedLine("Dee", "\0\0\0\0\0"s), RankedLine("Ann", "12"), RankedLine("", "7")}), 3);
  EXPECT_EQ(ranked.ranked_file,
            " Ann                          12\r\n"
            "                              7\r\n"
            " Dee\r\n");
  EXPECT_EQ(ranked.top_table, TopEntries({" Ann                          12",
                                          "                              7", " Dee"}));
}

// The sizes lie around the table's twelve ranks: none, fewer, exactly twelve, one more and many
// more. With 13 users, User 1 is still the last line of the ranked file but has no entry in the
// top table.
TEST(RankCategoryTest, KeepsTheFirstTwelveRankedLinesInTheTopTable) {
  for (const std::size_t users : {0, 1, 5, 12, 13, 30}) {
    ScratchDir scratch;
    std::vector<std::string> lines;
    std::vector<std::string> ranked_lines;
    for (std::size_t i = 1; i <= users; ++i) {
      lines.push_back(RankedLine("User " + std::to_string(i), std::to_string(i)));
      // Values rise with the user number and never tie, so putting each line at the front builds
      // the expected ranking.
      ranked_lines.insert(ranked_lines.begin(), TrimRight(lines.back()));
    }
    const Ranked ranked = RankCalls(Lines(lines), users);
    EXPECT_EQ(ranked.ranked_file, Lines(ranked_lines)) << users << " users";
    EXPECT_EQ(ranked.top_table, TopEntries(ranked_lines)) << users << " users";
  }
}

// Each category reads and writes its own files and leaves the other top tables alone; the rank
// tables are reused, so a category with fewer lines must not write the rest of the one before.
TEST(RankCategoryTest, RanksEachCategoryIntoItsOwnFilesAndTable) {
  ScratchDir scratch;
  // In category order, calls first, since the loop below picks a list by IndexOf. The lengths 3,
  // 1, 0 and 2 make later lists leave entries of the calls lines behind in the shared tables.
  const std::string lists[] = {
      Lines({RankedLine("A", "1"), RankedLine("B", "2"), RankedLine("C", "3")}),
      Lines({RankedLine("D", "4")}),
      "",
      Lines({RankedLine("E", "5"), RankedLine("F", "6")}),
  };
  // Made once, with room for the longest of the four lists.
  RankTables tables = TablesFor(3);
  TopTables top_tables;
  RankedLines ranked_lines;
  for (const Category category : kCategories) {
    RankCategory(category, ListFileHolding(category, lists[IndexOf(category)]), tables, top_tables,
                 ranked_lines);
  }

  EXPECT_EQ(ReadBytes("ksdcsor.dat"),
            Lines({TrimRight(RankedLine("C", "3")), TrimRight(RankedLine("B", "2")),
                   TrimRight(RankedLine("A", "1"))}));
  EXPECT_EQ(ReadBytes("ksdusor.dat"), Lines({TrimRight(RankedLine("D", "4"))}));
  EXPECT_EQ(ReadBytes("ksddsor.dat"), "");
  EXPECT_EQ(ReadBytes("ksdmsor.dat"),
            Lines({TrimRight(RankedLine("F", "6")), TrimRight(RankedLine("E", "5"))}));
  // The untrimmed lines serve as well here: they are 35 bytes wide already, just what padding a
  // trimmed one gives.
  EXPECT_EQ(Entries(top_tables[Category::kCalls]),
            TopEntries({RankedLine("C", "3"), RankedLine("B", "2"), RankedLine("A", "1")}));
  EXPECT_EQ(Entries(top_tables[Category::kUploads]), TopEntries({RankedLine("D", "4")}));
  EXPECT_EQ(Entries(top_tables[Category::kDownloads]), TopEntries({}));
  EXPECT_EQ(Entries(top_tables[Category::kMessages]),
            TopEntries({RankedLine("F", "6"), RankedLine("E", "5")}));
}

// A CR byte inside a value splits its line in two, so the file can hold more lines than the
// board has users; one line more than the tables hold ends the run before anything is ranked.
TEST(RankCategoryTest, MoreLinesThanTheRankTablesHoldIsAnError) {
  ScratchDir scratch;
  // Read back, this is a line that ends with "1" and a second line holding "2" and blanks, so
  // `list` has three lines for two users.
  const std::string split = RankedLine("A", "1\r2");
  const std::string list = Lines({split, RankedLine("B", "3")});
  RankTables tables = TablesFor(2);
  TopTables top_tables;
  RankedLines ranked_lines;
  try {
    RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, list), tables, top_tables,
                 ranked_lines);
    ADD_FAILURE() << "three lines were ranked in tables for two";
  } catch (const RunError& error) {
    EXPECT_EQ(error.what(),
              "ksdcout.dat holds more than the 2 lines there is room for (a CR byte in a "
              "column file's count splits a line)"s);
  }
  // The error comes while the lines are loaded, before the ranked file is created.
  EXPECT_FALSE(FileExists(RankedFile(Category::kCalls)));

  // With one more entry the same list ranks, the torn-off "2" as a line of its own between the
  // values 3 and 1. The list is written again because the first call consumed it.
  tables = TablesFor(3);
  RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, list), tables, top_tables,
               ranked_lines);
  EXPECT_EQ(ReadBytes(RankedFile(Category::kCalls)),
            Lines({TrimRight(RankedLine("B", "3")), "2", TrimRight(RankedLine("A", "1"))}));
}

// The outputs beyond the bulletins read on past the twelfth rank, as deep as they ask and no
// further than the ranked file goes, each line as the top table takes it.
TEST(RankCategoryTest, ReadsTheRankedLinesAsDeepAsTheOutputsAsk) {
  std::vector<std::string> list;
  for (int k = 0; k < 30; ++k) {
    // Values 0 to 6 repeat, so there are many ties. The expected order is therefore taken from the
    // ranked file itself; only how much of it is read is under test.
    list.push_back(RankedLine("User " + std::to_string(k), std::to_string(k % 7)));
  }
  // Depths below, at and above the twelve ranks of the top table, at the list's 30 lines, and past
  // them. At depth 5 the top table must still get its twelve lines, and at 99 reading must stop
  // after 30.
  for (const std::size_t depth : {0, 5, 12, 20, 30, 99}) {
    ScratchDir scratch;
    RankTables tables = TablesFor(30);
    TopTables top_tables;
    RankedLines ranked_lines{.depth = depth, .lines = {}};
    RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, Lines(list)), tables,
                 top_tables, ranked_lines);
    const std::string ranked_file = ReadBytes(RankedFile(Category::kCalls));
    std::vector<std::string> ranked;
    // Each line ends with CR LF, so the search finds an end for every start inside the file.
    for (std::size_t at = 0; at < ranked_file.size();) {
      const std::size_t end = ranked_file.find("\r\n", at);
      ranked.push_back(ranked_file.substr(at, end - at));
      at = end + 2;
    }
    ASSERT_EQ(ranked.size(), 30u);
    EXPECT_EQ(ranked_lines[Category::kCalls],
              std::vector(ranked.begin(), ranked.begin() + std::min<std::size_t>(depth, 30)))
        << depth;
    EXPECT_TRUE(ranked_lines[Category::kUploads].empty()) << depth;
    EXPECT_EQ(Entries(top_tables[Category::kCalls]),
              TopEntries(std::vector(ranked.begin(), ranked.begin() + 12)))
        << depth;
  }
}

// What a category ranks to, every ranked line read.
struct Ranking {
  std::string ranked_file;
  std::vector<std::string> top_table;
  std::vector<std::string> ranked_lines;
};

// Takes the list by value because a ranking uses it up. Up to 99 ranked lines are kept, so a
// comparison also covers lines the top table does not hold; the ranked file's bytes cover a longer
// board to its end.
Ranking RankList(Category category, CategoryList list, std::size_t users) {
  RankTables tables = TablesFor(users);
  TopTables top_tables;
  RankedLines ranked_lines{.depth = 99, .lines = {}};
  RankCategory(category, std::move(list), tables, top_tables, ranked_lines);
  return {ReadBytes(RankedFile(category)), Entries(top_tables[category]), ranked_lines[category]};
}

// A list handed on with the counts of the pass's slots ranks as the same bytes read line by line:
// on boards of many ties, negative counts and counts their slots cut, and with a list file
// changed after its writing, whose lines are then read.
TEST(RankCategoryTest, AListWithItsCountsRanksAsItsLinesRead) {
  // A fixed seed, so a failing board comes up again when the test is rerun.
  std::mt19937 random(5);
  for (int board = 0; board < 8; ++board) {
    SCOPED_TRACE(board);
    ScratchDir scratch;
    UserFileBuilder users;
    // At least one user: an empty list has no counts and would be read line by line in both
    // rankings.
    const int count = 1 + static_cast<int>(random() % 300);
    // A small spread makes ties, the largest makes numbers of up to ten digits, more than the five
    // bytes of a value slot, and about one draw in six is turned negative.
    const auto value = [&random] {
      const std::int32_t spread[] = {3, 40, 100000, 2000000000};
      const std::int32_t drawn = static_cast<std::int32_t>(random() % spread[random() % 4]);
      return random() % 6 == 0 ? -drawn : drawn;
    };
    for (int i = 0; i < count; ++i) {
      users.Add({.name = std::string("U").append(std::to_string(i)),
                 .calls = value() % 65536,
                 .uploads = value(),
                 .downloads = value(),
                 .messages = value()});
    }
    users.WriteTo("users.dat");
    Configuration configuration;
    configuration.name_source = "R";
    UserFile user_file = OpenUserFile("users.dat");
    SlotTable slots(user_file.table_size());
    ReadBackColumns(ExtractionPass(configuration, user_file, slots, [](std::int32_t) {}), count,
                    slots);
    // Without this the lists would come with no counts, both rankings would take the same branch,
    // and their agreement would show nothing.
    ASSERT_TRUE(slots.from_the_pass);
    ListFiles lists = WriteListFiles(slots, count, configuration);
    for (const Category category : kCategories) {
      ASSERT_EQ(lists[category].counts.size(), static_cast<std::size_t>(count));
      // Copied before either ranking, because ListFileHolding writes the category's list file anew
      // under the same name.
      const std::string bytes = ReadBytes(ListFile(category));
      const Ranking by_counts = RankList(category, std::move(lists[category]), count);
      const Ranking by_lines = RankList(category, ListFileHolding(category, bytes), count);
      EXPECT_EQ(by_counts.ranked_file, by_lines.ranked_file) << IndexOf(category);
      EXPECT_EQ(by_counts.top_table, by_lines.top_table) << IndexOf(category);
      EXPECT_EQ(by_counts.ranked_lines, by_lines.ranked_lines) << IndexOf(category);
    }
  }
  // Changed since it was written, a list's lines are read whatever counts it came with.
  ScratchDir scratch;
  OutputFile file = CreateWorkFile(ListFile(Category::kCalls));
  file.WriteText(Lines({RankedLine("Ann", "1"), RankedLine("Bob", "2")}));
  // By these counts Bob, with 2, would rank above Ann, with 1.
  CategoryList list{.file = std::move(file).ReadBack(),
                    .counts = {{.value = 1, .length = 1}, {.value = 2, .length = 1}}};
  // Changed only after ReadBack has handed the file on, and without changing its size. Ann now has
  // 9, so she comes first only if the lines themselves are read.
  WriteBytes(ListFile(Category::kCalls), Lines({RankedLine("Ann", "9"), RankedLine("Bob", "2")}));
  // For a line of blanks alone, find_last_not_of gives npos, which plus 1 wraps to 0, and the
  // whole line is erased.
  const auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
  EXPECT_EQ(RankList(Category::kCalls, std::move(list), 2).ranked_file,
            Lines({trimmed(RankedLine("Ann", "9")), trimmed(RankedLine("Bob", "2"))}));
}

TEST(RankCategoryTest, ADirectoryInTheRankedFilesPlaceIsAnError) {
  ScratchDir scratch;
  // The list file can still be written and loaded; it is creating the ranked file that fails,
  // since a directory holds its name.
  std::filesystem::create_directory("ksdcsor.dat");
  RankTables tables = TablesFor(1);
  TopTables top_tables;
  RankedLines ranked_lines;
  try {
    RankCategory(Category::kCalls, ListFileHolding(Category::kCalls, Lines({RankedLine("A", "1")})),
                 tables, top_tables, ranked_lines);
    ADD_FAILURE() << "no error for the directory";
  } catch (const RunError& error) {
    EXPECT_EQ(error.what(), "cannot remove ksdcsor.dat: Is a directory"s);
  }
  // The top table is filled from the finished ranked file, so a failure to create that file leaves
  // every entry at its NUL bytes.
  EXPECT_EQ(Entries(top_tables[Category::kCalls]), TopEntries({}));
}

// Neither text is in the written form, since a character other than a blank follows the first
// digit, so both go on to ParseNumber and RoundToInteger. What these cannot bring to a 32-bit
// whole number must end in a RunError, not in a made-up rank.
TEST(RankCategoryTest, AValueBeyondAWholeNumberIsAnError) {
  for (const char* value : {"9E99", "3.5%"}) {
    ScratchDir scratch;
    RankTables tables = TablesFor(1);
    TopTables top_tables;
    RankedLines ranked_lines;
    EXPECT_THROW(RankCategory(Category::kCalls,
                              ListFileHolding(Category::kCalls, Lines({RankedLine("A", value)})),
                              tables, top_tables, ranked_lines),
                 RunError)
        << value;
  }
}

}  // namespace
}  // namespace kesdol
