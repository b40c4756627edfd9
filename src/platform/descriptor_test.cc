#include "platform/descriptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// The program's own lines end as the system's text lines do, an empty one too; the bytes between
// the ends, and a last line without an end, are written as they are.
TEST(WriteLinesTest, EachLineEndsAsTheSystemsTextLinesDo) {
#ifdef _WIN32
  constexpr const char* kEnd = "\r\n";
#else
  constexpr const char* kEnd = "\n";
#endif
  ScratchDir scratch;
  {
    const Descriptor file =
        OrThrow(OpenFile("lines", Opening::kWrite), "cannot create", "lines").file;
    ASSERT_TRUE(WriteLines(file.get(), "one\n\n two\t\r!\nend"));
  }
  EXPECT_EQ(ReadBytes("lines"), std::string("one") + kEnd + kEnd + " two\t\r!" + kEnd + "end");
}

// A file made new is read back through the descriptor that writes it, from any byte on: whole,
// a part, or nothing past its end.
TEST(ReadSomeAtTest, AFileMadeNewIsReadBackThroughItsOwnDescriptor) {
  ScratchDir scratch;
  const Descriptor file =
      OrThrow(OpenFile("made.dat", Opening::kCreateNew), "cannot create", "made.dat").file;
  ASSERT_TRUE(WriteAll(file.get(), "0123456789"));
  char bytes[16];
  const auto read = [&](std::size_t size, std::uint64_t offset) {
    const SystemResult<std::size_t> got = ReadSomeAt(file.get(), bytes, size, offset);
    EXPECT_TRUE(got) << got.error;
    return std::string(bytes, got ? *got : 0);
  };
  EXPECT_EQ(read(sizeof bytes, 0), "0123456789");
  EXPECT_EQ(read(4, 3), "3456");
  EXPECT_EQ(read(sizeof bytes, 8), "89");
  EXPECT_EQ(read(sizeof bytes, 20), "");
}

}  // namespace
}  // namespace kesdol
