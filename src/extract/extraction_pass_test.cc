#include "extract/extraction_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "text/text_file.h"

namespace kesdol {
namespace {

using testing::FileExists;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WriteBytes;

// The expected arrays below follow this order: names, calls, uploads, downloads, messages. The
// names are spelled out, so that a changed file name fails these tests.
constexpr std::array<const char*, 5> kColumnFiles = {"ksdname.dat", "ksdcall.dat", "ksdupld.dat",
                                                     "ksddnld.dat", "ksdmess.dat"};

// One extraction pass over a board in the current directory, as the run does it.
struct Pass {
  std::optional<ColumnFiles> columns;  // as the pass hands them on
  SlotTable slots{0};                  // as the pass fills them
  std::vector<std::int32_t> reported;  // the progress reported, record by record

  void Run(const UserFileBuilder& board, const Text& name_source) {
    board.WriteTo("users.bbs");
    Configuration configuration;
    configuration.name_source = name_source;
    UserFile file = OpenUserFile("users.bbs");
    slots = SlotTable(file.table_size());
    columns = ExtractionPass(configuration, file, slots,
                             [this](std::int32_t percent) { reported.push_back(percent); });
  }
};

// Every line or field of a handed-on file, as `read` gives them.
std::vector<Text> ReadAll(InputFile& file, std::string_view (InputFile::*read)()) {
  std::vector<Text> items;
  while (!file.AtEnd()) items.emplace_back((file.*read)());
  return items;
}

std::array<std::string, 5> ColumnBytes() {
  std::array<std::string, 5> bytes;
  for (std::size_t i = 0; i < kColumnFiles.size(); ++i) bytes[i] = ReadBytes(kColumnFiles[i]);
  return bytes;
}

TEST(ExtractionPassTest, WritesEachUsersLineIntoTheFiveColumnFiles) {
  ScratchDir scratch;
  Pass pass;
  pass.Run(
      UserFileBuilder()
          .Add({.name = "Bob, Jr.", .calls = 12, .uploads = 0, .downloads = 3, .messages = 100})
          .Add({.name = "  Lee \"Ace\"", .calls = 40000, .uploads = 123456, .downloads = -7})
          .Add({.name = "", .uploads = 1, .downloads = 2, .messages = 3}),
      "R");

  const std::array<std::string, 5> expected = {
      "\"Bob, Jr.\"\r\n\"  Lee \"Ace\"\"\r\n\"\"\r\n",
      "12\r\n-25536\r\n0\r\n",
      "0\r\n123456\r\n1\r\n",
      "3\r\n-7\r\n2\r\n",
      "100\r\n0\r\n3\r\n",
  };
  EXPECT_EQ(ColumnBytes(), expected);
  // The files handed on read back what was written, whatever stands at their names since.
  for (const char* name : kColumnFiles) ASSERT_TRUE(std::filesystem::remove(name));
  ASSERT_TRUE(pass.columns);
  EXPECT_EQ(ReadAll(pass.columns->names, &InputFile::ReadLine),
            (std::vector<Text>{"\"Bob, Jr.\"", "\"  Lee \"Ace\"\"", "\"\""}));
  EXPECT_EQ(ReadAll(pass.columns->count(Category::kCalls), &InputFile::ReadField),
            (std::vector<Text>{"12", "-25536", "0"}));
  EXPECT_EQ(ReadAll(pass.columns->count(Category::kMessages), &InputFile::ReadField),
            (std::vector<Text>{"100", "0", "3"}));
}

TEST(ExtractionPassTest, ListsUsersByTheNameSource) {
  const UserFileBuilder board = UserFileBuilder()
                                    .Add({.name = "Ann Smith", .alias = "Annie"})
                                    .Add({.name = "Bob Ray", .alias = "Buzz"});
  const std::string real_names = "\"Ann Smith\"\r\n\"Bob Ray\"\r\n";
  const std::string aliases = "\"Annie\"\r\n\"Buzz\"\r\n";
  const std::string empty_names = "\"\"\r\n\"\"\r\n";
  struct SourceCase {
    Text name_source;
    std::string names;
  };
  // Only a lone R or A, in either case, selects a field. With the other sources the display names
  // stay empty, yet a quoted empty line is still written per user, which keeps the name column as
  // long as the count columns.
  const SourceCase cases[] = {
      {"R", real_names},  {"r", real_names}, {"A", aliases},        {"a", aliases},
      {"x", empty_names}, {"", empty_names}, {"Real", empty_names},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name_source);
    ScratchDir scratch;
    Pass pass;
    pass.Run(board, c.name_source);
    EXPECT_EQ(ReadBytes("ksdname.dat"), c.names);
  }
}

TEST(ExtractionPassTest, ExaminesOnlyTheSelectedField) {
  ScratchDir scratch;
  Pass pass;
  // Neither field has a NUL, so looking at either one would throw; source x selects neither.
  pass.Run(UserFileBuilder().Add({.name = std::string(31, 'N'), .alias = std::string(31, 'A')}),
           "x");
  EXPECT_EQ(ReadBytes("ksdname.dat"), "\"\"\r\n");
}

TEST(ExtractionPassTest, TakesTheNameBeforeTheFirstNul) {
  const std::string thirty = "Abcdefghijklmnopqrstuvwxyz0123";
  struct NameCase {
    TestUser user;
    Text name_source;
    std::string line;
  };
  // Thirty characters and their NUL just fill the 31 bytes. In the third case the name is damaged
  // but only the alias is selected. The fourth passes the length 5 so that the string keeps its
  // inner NUL.
  const NameCase cases[] = {
      {{.name = thirty}, "R", "\"" + thirty + "\"\r\n"},
      {{.name = ""}, "r", "\"\"\r\n"},
      {{.name = std::string(31, 'N'), .alias = "Kes"}, "A", "\"Kes\"\r\n"},
      {{.alias = std::string("Ab\0cd", 5)}, "a", "\"Ab\"\r\n"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.line);
    ScratchDir scratch;
    Pass pass;
    pass.Run(UserFileBuilder().Add(c.user), c.name_source);
    EXPECT_EQ(ReadBytes("ksdname.dat"), c.line);
  }
}

TEST(ExtractionPassTest, ANameWithoutItsNulStopsThePassAtThatRecord) {
  ScratchDir scratch;
  Pass pass;
  const UserFileBuilder board = UserFileBuilder()
                                    .Add({.name = "Ann", .calls = 1})
                                    .Add({.name = "Bob", .calls = 2})
                                    .Add({.name = std::string(31, 'C'), .calls = 3})
                                    .Add({.name = "Dee", .calls = 4});
  try {
    pass.Run(board, "R");
    ADD_FAILURE() << "the damaged record was read";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(),
                 "\"users.bbs\", the user file (line 6 of kesdol.cfg) is damaged: the name of "
                 "record 3 does not "
                 "end within its 31 bytes");
  }
  // The lines of the records before the damaged one are in the files, and nothing of it.
  const std::array<std::string, 5> expected = {"\"Ann\"\r\n\"Bob\"\r\n", "1\r\n2\r\n", "0\r\n0\r\n",
                                               "0\r\n0\r\n", "0\r\n0\r\n"};
  // DisplayName throws before the first write for record 3, so the five files agree at two lines
  // each.
  EXPECT_EQ(ColumnBytes(), expected);
}

TEST(ExtractionPassTest, ADamagedFirstRecordLeavesEmptyColumnFiles) {
  ScratchDir scratch;
  Pass pass;
  EXPECT_THROW(pass.Run(UserFileBuilder().Add({.name = std::string(40, 'x')}), "R"), RunError);
  // The column files are created before the first record is read, so they exist, empty, when it
  // fails.
  EXPECT_EQ(ColumnBytes(), (std::array<std::string, 5>{}));
}

// A failed run stopped in the middle of a record, so its column files differ in length; appended
// to, they would pair this run's first name with the failed run's counts.
void WriteFailedRunsColumnFiles() {
  WriteBytes("ksdname.dat", "\"Old One\"\r\n\"Old Two\"\r\n\"Old Three\"\r\n");
  WriteBytes("ksdcall.dat", "901\r\n902\r\n");
  WriteBytes("ksdupld.dat", "801\r\n802\r\n");
  WriteBytes("ksddnld.dat", "701\r\n702\r\n");
  // The trailing 0x1A ends the file early for a reader, so lines appended behind it would be lost
  // as well.
  WriteBytes("ksdmess.dat", "601\r\n602\r\n\x1a");
}

TEST(ExtractionPassTest, StartsFreshColumnFiles) {
  ScratchDir scratch;
  WriteFailedRunsColumnFiles();
  Pass pass;
  pass.Run(UserFileBuilder()
               .Add({.name = "Ann", .calls = 1, .uploads = 2, .downloads = 3, .messages = 4})
               .Add({.name = "Bob", .calls = 5, .uploads = 6, .downloads = 7, .messages = 8}),
           "R");
  const std::array<std::string, 5> expected = {"\"Ann\"\r\n\"Bob\"\r\n", "1\r\n5\r\n", "2\r\n6\r\n",
                                               "3\r\n7\r\n", "4\r\n8\r\n"};
  EXPECT_EQ(ColumnBytes(), expected);
}

TEST(ExtractionPassTest, WithoutARecordRemovesTheLeftoversAndCreatesNothing) {
  ScratchDir scratch;
  WriteFailedRunsColumnFiles();
  Pass pass;
  // 255 / 256 is about 0.996, whose floor is 0: the pass takes its removing branch and never reads
  // the X bytes, which would fail as a name.
  pass.Run(UserFileBuilder().AddBytes(std::string(255, 'X')), "R");
  EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{"users.bbs"});
  EXPECT_EQ(pass.reported, std::vector<std::int32_t>{});
}

TEST(ExtractionPassTest, ReplacesControlBytesInNames) {
  ScratchDir scratch;
  const std::vector<std::string> stored = {
      "Ann\rLee", "Bob\nRay", "Cy\x1aZ", "\x1b[2JDee", "Eve\x7f", "\x01\tFay\x1f", "Caf\x82 \xff",
  };
  UserFileBuilder board;
  for (const std::string& name : stored) board.Add({.name = name});
  Pass pass;
  pass.Run(board, "R");

  const std::vector<Text> shown = {"Ann?Lee", "Bob?Ray", "Cy?Z",        "?[2JDee",
                                   "Eve?",    "??Fay?",  "Caf\x82 \xff"};
  // Every name comes back whole from the file: no line is broken and the file does not end early.
  ASSERT_TRUE(pass.columns);
  EXPECT_EQ(ReadAll(pass.columns->names, &InputFile::ReadField), shown);
}

// A figure is told once, at the first record that reaches it, as the percentage of the records
// done rounds (halfway cases to even) record by record: of 250 records the first makes 0, the
// second 1 (0.8 rounded), the third 1 again, told no more. Boards of every size around the
// hundred and its multiples, where figures come one a record, or halves fall on a record.
TEST(ExtractionPassTest, TellsEachProgressFigureOnce) {
  for (const int records :
       {1, 2, 3, 7, 8, 40, 99, 100, 101, 199, 200, 201, 250, 333, 400, 1000, 1001, 2339}) {
    SCOPED_TRACE(records);
    ScratchDir scratch;
    UserFileBuilder board;
    for (int i = 1; i <= records; ++i) board.Add({.name = "User"});
    Pass pass;
    pass.Run(board, "R");
    std::vector<std::int32_t> figures;
    for (int i = 1; i <= records; ++i) {
      const auto figure =
          static_cast<std::int32_t>(std::rint(static_cast<long double>(i) / records * 100));
      if (figures.empty() || figures.back() != figure) figures.push_back(figure);
    }
    EXPECT_EQ(pass.reported, figures);
    // From 200 records on, every figure from 0 to 100 comes.
    if (records >= 200) {
      EXPECT_EQ(figures.size(), 101u);
    }
  }
}

TEST(ExtractionPassTest, ReportsTheProgressOfEachRecord) {
  // Four records; the record after the k-th is damaged, so the pass stops after reporting the
  // k-th figure.
  const std::vector<std::int32_t> figures = {25, 50, 75, 100};
  // k counts the good records before the damaged one: at k = 2 record 3 fails after 25 and 50 are
  // reported. At k = 4 no record is damaged and the pass ends normally.
  for (int k = 0; k <= 4; ++k) {
    SCOPED_TRACE(k);
    ScratchDir scratch;
    UserFileBuilder board;
    for (int i = 1; i <= 4; ++i) board.Add({.name = i == k + 1 ? std::string(31, 'D') : "User"});
    Pass pass;
    if (k < 4) {
      EXPECT_THROW(pass.Run(board, "R"), RunError);
    } else {
      pass.Run(board, "R");
    }
    EXPECT_EQ(pass.reported, std::vector<std::int32_t>(figures.begin(), figures.begin() + k));
  }
}

}  // namespace
}  // namespace kesdol
