/*
 * Exercises the user file from two sides: the decoding of one record held in memory, and the
 * opening, measuring and reading of files on disk. The length cases go past UserFile itself: they
 * give the opened file and a SlotTable of table_size() entries to ExtractionPass, then compare the
 * name column it writes with the number of whole records. File names here are relative, so a test
 * makes its ScratchDir before it writes or opens a file. Failures are expected as RunError, in two
 * tests with the exact text.
 */
#include "extract/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "extract/extraction_pass.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::FileExists;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WriteBytes;

// Takes the field at its full 31 bytes, NUL and what follows included, so that a comparison also
// sees where the text ends; callers cut it with substr when only the start matters.
std::string FieldText(const UserTextField& field) {
  return std::string(field.data(), field.size());
}

TEST(DecodeUserRecordTest, TakesEveryFieldAtItsOffset) {
  const std::string thirty(30, 'N');
  // 40000 does not fit a signed 16-bit count: it is 0x9C40, stored low byte first as 40 9C at
  // offset 135, and read back as 40000 - 65536 = -25536. The distinct bytes of 0x01020304 would
  // show a wrong byte order, and INT32_MIN a lost sign bit.
  std::string bytes = UserFileBuilder::Record({.name = thirty,
                                               .alias = "Kestrel",
                                               .calls = 40000,
                                               .uploads = -1,
                                               .downloads = 0x01020304,
                                               .messages = INT32_MIN});
  ASSERT_EQ(bytes.substr(135, 2), "\x40\x9C");

  const UserRecord record = DecodeUserRecord(bytes);
  // Thirty characters are the longest name, so the NUL is the 31st and last byte of the field.
  EXPECT_EQ(FieldText(record.name), thirty + '\0');
  EXPECT_EQ(FieldText(record.alias).substr(0, 8), std::string("Kestrel\0", 8));
  EXPECT_EQ(record.calls, -25536);
  EXPECT_EQ(record.uploads, -1);
  EXPECT_EQ(record.downloads, 0x01020304);
  EXPECT_EQ(record.messages, INT32_MIN);
}

// A board of `length` bytes: whole records of proper users, then a tail of bytes with no NUL,
// which would fail the pass if it were ever taken for a record.
void WriteBoard(const std::string& path, std::size_t length) {
  UserFileBuilder board;
  // A length of 1000 gives three users in 768 bytes and a tail of 232 bytes.
  for (std::size_t i = 0; i < length / UserFileBuilder::kRecordSize; ++i) {
    board.Add({.name = "User " + std::to_string(i + 1), .calls = 1});
  }
  board.AddBytes(std::string(length % UserFileBuilder::kRecordSize, 'X'));
  board.WriteTo(path);
}

std::size_t CountLines(const std::string& bytes) {
  std::size_t lines = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2))
    ++lines;
  return lines;
}

struct LengthCase {
  std::size_t length;
  float record_count;
  int table_size;
  int records_read;
};

TEST(OpenUserFileTest, CountsTheRecordsAndSizesTheTablesByTheFileLength) {
  // The fraction counts for the table but not for the reading: 1000 bytes are 3.90625 records,
  // which round to 4 and give 5 entries with entry 0, while 3 records are read. In the last case
  // 127 bytes are left over, 0.49609375 of a record, so 2339.49609375 still rounds down to 2339.
  const LengthCase cases[] = {
      {0, 0, 1, 0},
      {255, 0.99609375f, 2, 0},
      {1000, 3.90625f, 5, 3},
      {2560, 10, 11, 10},
      {598911, 2339.49609375f, 2340, 2339},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.length);
    ScratchDir scratch;
    WriteBoard("users.bbs", c.length);
    UserFile file = OpenUserFile("users.bbs");
    EXPECT_EQ(file.record_count(), c.record_count);
    EXPECT_EQ(file.table_size(), c.table_size);
    EXPECT_EQ(file.records(), c.records_read);

    Configuration configuration;
    configuration.name_source = "R";
    SlotTable slots(file.table_size());
    const bool handed_on =
        ExtractionPass(configuration, file, slots, [](std::int32_t) {}).has_value();
    EXPECT_EQ(handed_on, c.records_read > 0);
    if (c.records_read == 0) {
      // Without a whole record the pass hands nothing on and leaves no file of its own behind,
      // even for the 255 bytes that have a table of two entries.
      EXPECT_TRUE(ListDirectory(scratch.path()) == std::vector<std::string>{"users.bbs"});
      continue;
    }
    const std::string names = ReadBytes("ksdname.dat");
    EXPECT_EQ(CountLines(names), c.records_read);
    EXPECT_TRUE(names.ends_with("\"User " + std::to_string(c.records_read) + "\"\r\n"));
  }
}

TEST(OpenUserFileTest, RefusesAFileTooLongToBeTabled) {
  ScratchDir scratch;
  // One byte more than the longest case above: 598912 / 256 is 2339.5, no longer below the half.
  WriteBoard("users.bbs", 598912);
  EXPECT_THROW(OpenUserFile("users.bbs"), RunError);
}

TEST(OpenUserFileTest, AMissingFileIsAnErrorAndNothingIsCreated) {
  ScratchDir scratch;
  std::filesystem::create_directory("data");
  try {
    OpenUserFile("data/users.bbs");
    ADD_FAILURE() << "a missing user file was opened";
  } catch (const RunError& error) {
    EXPECT_STREQ(
        error.what(),
        "cannot open \"data/users.bbs\", the user file (line 6 of kesdol.cfg): No such file or "
        "directory");
  }
  EXPECT_TRUE(ListDirectory(scratch / "data").empty());
  EXPECT_THROW(OpenUserFile("nowhere/users.bbs"), RunError);
  EXPECT_FALSE(FileExists("nowhere"));
}

TEST(OpenUserFileTest, RefusesWhatIsNotAFile) {
  ScratchDir scratch;
  std::filesystem::create_directory("users.bbs");
#ifndef _WIN32
  // A FIFO would stall a reader until something writes to it.
  ::mkfifo("users.fifo", 0666);
#endif
  try {
    OpenUserFile("users.bbs");
    ADD_FAILURE() << "a directory was opened as the user file";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot read \"users.bbs\", the user file (line 6 of kesdol.cfg): Is a directory");
  }
#ifndef _WIN32
  // The open must come back with an error here; if it waited for a writer, the test would hang.
  EXPECT_THROW(OpenUserFile("users.fifo"), RunError);
#endif
}

TEST(ReadUserRecordTest, ReadsEachRecordAsItIsWhenItsTurnComes) {
  ScratchDir scratch;
  UserFileBuilder().Add({.name = "Ann"}).Add({.name = "Bob"}).Add({.name = "Cy"}).WriteTo("u.bbs");
  UserFile file = OpenUserFile("u.bbs");
  // The board rewrites its file between our opening and our reading it.
  UserFileBuilder().Add({.name = "Ann"}).Add({.name = "Bea", .calls = 9}).WriteTo("u.bbs");
  // The first read fills the window with what the file holds at that moment, and later reads
  // decode from that memory. Three records were counted at the opening but two are found now, so
  // record 2 shows the new calls and record 3 lies past window_records_ and throws.
  EXPECT_EQ(FieldText(file.ReadUserRecord(1).name).substr(0, 4), std::string("Ann\0", 4));
  EXPECT_EQ(file.ReadUserRecord(2).calls, 9);
  EXPECT_THROW(file.ReadUserRecord(3), RunError);
}

}  // namespace
}  // namespace kesdol
