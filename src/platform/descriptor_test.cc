#include "platform/descriptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace kesdol
