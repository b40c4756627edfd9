// Whole runs that show how the board's user file is read and spread over the column files: what
// a run refuses, what it leaves behind when it fails there, and that it never changes the user
// file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunOptions;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

constexpr std::array<const char*, 5> kColumnFiles = {"ksdname.dat", "ksdcall.dat", "ksdupld.dat",
                                                     "ksddnld.dat", "ksdmess.dat"};

void WriteConfiguration(const std::string& user_file_path) {
  WriteBytes("kesdol.cfg", "The Kestrel's Aerie\r\nSysop\r\nGuest\r\nNew User\r\nCo-Sysop\r\n" +
                               user_file_path + "\r\nmono.bbs\r\nansi.bbs\r\nR\r\nY\r\n");
}

std::array<std::string, 5> ColumnBytes() {
  std::array<std::string, 5> bytes;
  for (std::size_t i = 0; i < kColumnFiles.size(); ++i) bytes[i] = ReadBytes(kColumnFiles[i]);
  return bytes;
}

// `count` copies of `line`, each ending with CR LF.
std::string Lines(const std::string& line, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line + "\r\n";
  return bytes;
}

TEST(ExtractionRunTest, AMissingUserFileFailsTheRunAndCreatesNothing) {
  for (const std::string path : {"users.dat", "data/users.dat"}) {
    SCOPED_TRACE(path);
    ScratchDir scratch;
    WriteConfiguration(path);
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, "kesdol: cannot open " + path + ": No such file or directory\n");
    EXPECT_EQ(ListDirectory(scratch.path()), before);
  }
}

TEST(ExtractionRunTest, AUserFileThatIsADirectoryFailsTheRun) {
  ScratchDir scratch;
  WriteConfiguration("users.dat");
  ::mkdir("users.dat", 0777);
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "kesdol: cannot read users.dat: Is a directory\n");
}

// A board of `records` users and then `tail` bytes that are no record.
UserFileBuilder Board(int records, std::size_t tail = 0) {
  UserFileBuilder board;
  for (int i = 1; i <= records; ++i) {
    board.Add({.name = "User " + std::to_string(i), .calls = i, .messages = 2 * i});
  }
  return board.AddBytes(std::string(tail, 'X'));
}

TEST(ExtractionRunTest, AUserFileTooLongToBeTabledFailsBeforeAnyColumnFileIsTouched) {
  ScratchDir scratch;
  WriteConfiguration("users.dat");
  const UserFileBuilder board = Board(2339, 128);
  ASSERT_EQ(board.bytes().size(), 598912u);
  board.WriteTo("users.dat");
  WriteBytes("ksdname.dat", "\"left by a failed run\"\r\n");
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors,
            "kesdol: users.dat holds 598912 bytes; at most 598911 bytes (2339 users) can be "
            "tabled\n");
  EXPECT_EQ(ReadBytes("ksdname.dat"), "\"left by a failed run\"\r\n");
  EXPECT_EQ(ReadBytes("users.dat"), board.bytes());
}

TEST(ExtractionRunTest, TheLargestBoardThatCanBeTabledRunsThrough) {
  ScratchDir scratch;
  WriteConfiguration("users.dat");
  const UserFileBuilder board = Board(2339, 127);
  board.WriteTo("users.dat");
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ReadBytes("users.dat"), board.bytes());
}

TEST(ExtractionRunTest, ADamagedRecordFailsTheRunWithTheLinesOfTheRecordsBeforeIt) {
  ScratchDir scratch;
  WriteConfiguration("users.dat");
  const UserFileBuilder board = Board(2).Add({.name = std::string(31, 'Z')}).Add({.name = "Dee"});
  board.WriteTo("users.dat");
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors,
            "kesdol: users.dat is damaged: the name of record 3 does not end within its 31 "
            "bytes\n");
  const std::array<std::string, 5> expected = {"\"User 1\"\r\n\"User 2\"\r\n", "1\r\n2\r\n",
                                               "0\r\n0\r\n", "0\r\n0\r\n", "2\r\n4\r\n"};
  EXPECT_EQ(ColumnBytes(), expected);
  EXPECT_EQ(ReadBytes("users.dat"), board.bytes());
}

// A disk that fills up during the pass: each column file holds what appending each record's
// lines one by one, file by file, would have left, up to the first append that fails.
TEST(ExtractionRunTest, AFullDiskLeavesTheColumnFilesAsTheAppendsWouldHave) {
  struct FullDiskCase {
    const char* what;
    std::int32_t messages;  // every user's count of messages, to make that file's lines long
    std::array<std::string, 5> files;
    std::string reason;
  };
  // Six users named User01 to User06, each name line 10 bytes long; 45 bytes fit in a file.
  const std::string names = "\"User01\"\r\n\"User02\"\r\n\"User03\"\r\n\"User04\"\r\n";
  const FullDiskCase cases[] = {
      {"the name file fills first, in the middle of record 5's line",
       7,
       {names + "\"User", Lines("1", 4), Lines("0", 4), Lines("3", 4), Lines("7", 4)},
       "kesdol: cannot write ksdname.dat: File too large\n"},
      {"the messages file fills at an earlier record than the name file",
       1000000000,
       {names, Lines("1", 4), Lines("0", 4), Lines("3", 4), Lines("1000000000", 3) + "100000000"},
       "kesdol: cannot write ksdmess.dat: File too large\n"},
      {"both fill at record 5, the name file's append coming first",
       123456789,
       {names + "\"User", Lines("1", 4), Lines("0", 4), Lines("3", 4), Lines("123456789", 4)},
       "kesdol: cannot write ksdname.dat: File too large\n"},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteConfiguration("users.dat");
    UserFileBuilder board;
    for (int i = 1; i <= 6; ++i) {
      board.Add({.name = "User0" + std::to_string(i),
                 .calls = 1,
                 .uploads = 0,
                 .downloads = 3,
                 .messages = c.messages});
    }
    board.WriteTo("users.dat");
    const testing::ProcessResult result =
        RunKesdol(scratch.path(), RunOptions{.file_size_limit = 45});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, c.reason);
    EXPECT_EQ(ColumnBytes(), c.files);
  }
}

TEST(ExtractionRunTest, ADiskFullAtTheFirstLineCreatesNoOtherColumnFile) {
  ScratchDir scratch;
  WriteConfiguration("users.dat");
  UserFileBuilder().Add({.name = "User01"}).WriteTo("users.dat");
  const testing::ProcessResult result = RunKesdol(scratch.path(), RunOptions{.file_size_limit = 5});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "kesdol: cannot write ksdname.dat: File too large\n");
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "ksdname.dat", "users.dat"}));
  EXPECT_EQ(ReadBytes("ksdname.dat"), "\"User");
}

}  // namespace
}  // namespace kesdol
