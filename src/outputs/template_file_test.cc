/*
 * Writes template files to disk, reads them back through ReadTemplate, and compares either the
 * rendered output or the reason of the RunError. Each test makes its ScratchDir before touching
 * "top.tpl", because that relative name must mean the same file to the writer and the reader.
 */
#include "outputs/template_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

constexpr std::string_view kLabel = "\"top.tpl\", a template (--template)";

ShownTables Tables() {
  ShownTables tables{.board_name = "Aerie",
                     .date = "2027-01-01",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  tables.entries[IndexOf(Category::kCalls)] = {{"Mara", "12", 12}};
  return tables;
}

// The reason reading the template at "top.tpl" is refused with, or "" when it is not.
std::string Refusal() {
  try {
    ReadTemplate("top.tpl", kLabel);
  } catch (const RunError& error) {
    return error.what();
  }
  return "";
}

TEST(ReadTemplateTest, ReadsTheArtBeforeTheEndMarkOrTheSauceRecord) {
  // The board's name and the caller's fill their widths exactly, while the value "12" is set right
  // in 3, hence the two spaces before it in the outputs.
  const std::string art = "\x1b[0m{board:5} {calls.1.name:4} {calls.1.value:3}\r\n";
  // 7 + 121 = 128 bytes, the full length of a SAUCE record; one byte fewer would be taken as art.
  const std::string record = "SAUCE00" + std::string(121, ' ');
  struct Case {
    std::string bytes;
    std::string output;
  };
  const Case cases[] = {
      {art, "\x1b[0mAerie Mara  12\r\n"},
      {art + record, "\x1b[0mAerie Mara  12\r\n"},
      {art + "\x1a" + record, "\x1b[0mAerie Mara  12\r\n"},
      // Before a 0x1A, bytes that look like a record are art: only the mark ends it then.
      {art + record + "\x1a" + record, "\x1b[0mAerie Mara  12\r\n" + record},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    WriteBytes("top.tpl", c.bytes);
    EXPECT_EQ(ReadTemplate("top.tpl", kLabel).Render(Tables()), c.output) << c.bytes;
  }
}

TEST(ReadTemplateTest, NamesTheTemplateInEveryReason) {
  ScratchDir scratch;
  // No file has been written yet, so opening it is what fails.
  EXPECT_EQ(Refusal(), "cannot open " + std::string(kLabel) + ": No such file or directory");
  WriteBytes("top.tpl", "top\r\n{calls.1.nam}\r\n");
  EXPECT_EQ(Refusal().substr(0, kLabel.size() + 39),
            std::string(kLabel) + ", line 2, column 1: unknown placeholder");
}

TEST(ReadTemplateTest, RefusesAFileLargerThanSixteenMebibytes) {
  ScratchDir scratch;
  WriteBytes("top.tpl", "{board}");
  // Growing the file pads it with zero bytes, which count as art; a size exactly at the limit is
  // still accepted.
  std::filesystem::resize_file("top.tpl", kLargestTemplate);
  EXPECT_EQ(Refusal(), "");
  std::filesystem::resize_file("top.tpl", kLargestTemplate + 1);
  EXPECT_EQ(Refusal(), std::string(kLabel) +
                           " holds 16777217 bytes, more than the 16 MiB a template may hold");
}

}  // namespace
}  // namespace kesdol
