// kesdol-view's failures: a file it cannot show (missing, a folder, too large), a picture that
// cannot be written, a command line it cannot use. Each is one line on standard error and exit
// status 1, and nothing is written, not even the pages that could have been.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::KesdolViewBinary;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteBytes;
using testing::WriteSampleBulletins;

TEST(ViewErrorsTest, ReportsEachFailureInOneLine) {
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
  } cases[] = {
      {{"missing.ans"}, "kesdol-view: cannot open missing.ans: No such file or directory\n"},
      {{"topusers.ans", "missing.bbs", "--png", "top"},
       "kesdol-view: cannot open missing.bbs: No such file or directory\n"},
      // The controls of a name, C0 and UTF-8 C1 alike, would reach the terminal.
      {{"new\x1b[2J\xC2\x9B"
        "2J.ans"},
       "kesdol-view: cannot open new?[2J?2J.ans: No such file or directory\n"},
      {{"topusers.bbs", "folder"}, "kesdol-view: cannot read folder: Is a directory\n"},
      {{"huge.txt", "topusers.ans"},
       "kesdol-view: huge.txt is not shown: it is larger than 1024 KB\n"},
      {{"--png", "missing/top", "topusers.ans"},
       "kesdol-view: cannot create missing/top-1.png: No such file or directory\n"},
      {{"--png", "taken", "topusers.ans"},
       "kesdol-view: cannot create taken-2.png: Is a directory\n"},
      {{}, "kesdol-view: no bulletin file given (kesdol-view --help tells how to use it)\n"},
      {{"--colour", "topusers.ans"},
       "kesdol-view: unknown option --colour (kesdol-view --help tells how to use it)\n"},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    WriteSampleBulletins(scratch.path());
    // A folder, a file one byte over the limit, and a second page's picture taken by a folder.
    ::mkdir("folder", 0777);
    WriteBytes("huge.txt", std::string(1024 * 1024 + 1, 'x'));
    ::mkdir("taken-2.png", 0777);
    const std::vector<std::string> before = ListDirectory(scratch.path());

    const ProcessResult result = RunBinary(KesdolViewBinary(), c.arguments, scratch.path());
    EXPECT_EQ(result.exit_status, 1) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(ListDirectory(scratch.path()), before) << c.errors;
  }
}

TEST(ViewErrorsTest, HelpAndVersionTouchNoFile) {
  const struct {
    std::vector<std::string> arguments;
    std::string output_start;
  } cases[] = {
      {{"--help"}, "Usage: kesdol-view [--png PREFIX] FILE...\n"},
      {{"-h"}, "Usage: kesdol-view [--png PREFIX] FILE...\n"},
      {{"-h", "missing.ans"}, "Usage: kesdol-view [--png PREFIX] FILE...\n"},
      {{"--version"}, "kesdol-view 1.0\n"},
      {{"-V"}, "kesdol-view 1.0\n"},
      {{"--png", "top", "-V", "missing.ans"}, "kesdol-view 1.0\n"},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    const ProcessResult result = RunBinary(KesdolViewBinary(), c.arguments, scratch.path());
    EXPECT_EQ(result.exit_status, 0) << c.arguments[0];
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.output.starts_with(c.output_start)) << result.output;
    if (c.output_start.starts_with("kesdol-view ")) {
      EXPECT_EQ(result.output, c.output_start);
    }
    EXPECT_TRUE(ListDirectory(scratch.path()).empty());
  }
}

}  // namespace
}  // namespace kesdol
