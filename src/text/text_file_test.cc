#include "text/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "text/run_error.h"

namespace kesdol {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

std::vector<Text> ReadAllFields(const std::string& bytes) {
  WriteBytes("fields.txt", bytes);
  InputFile file = OpenRead("fields.txt", Sharing::kNotShared);
  std::vector<Text> fields;
  while (!file.AtEnd()) fields.push_back(file.ReadField());
  return fields;
}

struct FieldCase {
  std::string bytes;
  std::vector<Text> fields;
};

TEST(ReadFieldTest, SplitsBytesIntoFields) {
  const FieldCase cases[] = {
      {"  Alpha Beta  ,  \"x, y\"  ,z\r\n", {"Alpha Beta", "x, y", "z"}},
      {"\"ab\"cd,", {"ab", "cd"}},
      {"\"abc", {"abc"}},
      {"a\nb\r\n", {"ab"}},
      {"\t\tx\t\r\n", {"x\t"}},
      {"\r\n", {""}},
      {std::string("12\x1a"
                   "34"),
       {"12"}},
  };
  for (const FieldCase& c : cases) {
    ScratchDir scratch;
    EXPECT_EQ(ReadAllFields(c.bytes), c.fields) << c.bytes;
  }
}

TEST(ReadFieldTest, BlanksOnlyIsAnError) {
  ScratchDir scratch;
  WriteBytes("blank.txt", "   ");
  InputFile file = OpenRead("blank.txt", Sharing::kNotShared);
  EXPECT_FALSE(file.AtEnd());
  EXPECT_THROW(file.ReadField(), RunError);
}

TEST(OpenAppendTest, WritesOverAnEndMarkAmongTheLastBytes) {
  ScratchDir scratch;
  WriteBytes("a.txt", std::string("abc\x1a", 4));
  OutputFile file = OpenAppend("a.txt", Sharing::kNotShared);
  file.WriteText("d");
  file.CloseFile();
  EXPECT_EQ(ReadBytes("a.txt"), "abcd");
}

}  // namespace
}  // namespace kesdol
