/*
 * Checks the whole-file reader on real files: the wording of its failures, and how many bytes it
 * returns around the limit and across several chunks.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

std::string ReadError(const std::string& path) {
  try {
    ReadWholeFile(path, 100);
  } catch (const RunError& error) {
    return error.what();
  }
  // Matches no expected reason, so a read that wrongly succeeds fails the test.
  return "no error";
}

TEST(ReadWholeFileTest, TheReasonNamesTheFile) {
  ScratchDir scratch;
  std::filesystem::create_directory("folder");
  EXPECT_EQ(ReadError("missing.txt"), "cannot open missing.txt: No such file or directory");
  // A directory opens, so it is refused at the next step, as a read.
  EXPECT_EQ(ReadError("folder"), "cannot read folder: Is a directory");
}

TEST(ReadWholeFileTest, ReadsToTheEndOrOneBytePastTheLimit) {
  struct Case {
    std::size_t size;
    std::size_t limit;
    std::size_t read;
  };
  // Past one read of the system, the file's pieces are put together.
  const Case cases[] = {
      {0, 10, 0},
      {10, 10, 10},
      {11, 10, 11},
      {5000, 10, 11},
      {200000, 300000, 200000},
      {200000, 150000, 150001},
  };
  ScratchDir scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.limit));
    std::string bytes(c.size, 'x');
    // The pattern repeats every 23 bytes, which does not divide the 65536 of a chunk, so pieces
    // swapped or put in the wrong place would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
    WriteBytes("file", bytes);
    EXPECT_EQ(ReadWholeFile("file", c.limit), bytes.substr(0, c.read));
  }
}

}  // namespace
}  // namespace kesdol
