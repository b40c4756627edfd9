// kesdol-view's failures: a file it cannot show (missing, a folder, too large), a picture that
// cannot be written, each one line on standard error and exit status 1; a command line it cannot
// use, one line in kesdol's words and status 2, as kesdol. Nothing is written, not even the pages
// that could have been.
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
  const std::string unknown_code =
      " is not shown: line 2, column 4 holds \"|UN\", a pipe code that kesdol-view cannot show "
      "(it shows |00 to |23, |CL, |PA and |CR)\n";
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
    std::string input = ".";  // what standard input is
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
      {{"-"}, "kesdol-view: cannot read standard input: Is a directory\n"},
      // A pipe code that cannot be shown, in each form, and from standard input.
      {{"--codes", "pipe", "topusers.bbs", "unknown.txt"},
       "kesdol-view: unknown.txt" + unknown_code},
      {{"--codes", "pipe", "--png", "top", "unknown.txt"},
       "kesdol-view: unknown.txt" + unknown_code},
      {{"--codes", "pipe", "--html", "top.html", "unknown.txt"},
       "kesdol-view: unknown.txt" + unknown_code},
      {{"--codes", "pipe", "-"}, "kesdol-view: standard input" + unknown_code, "unknown.txt"},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    WriteSampleBulletins(scratch.path());
    // A folder, a file one byte over the limit, and a second page's picture taken by a folder.
    ::mkdir("folder", 0777);
    WriteBytes("huge.txt", std::string(1024 * 1024 + 1, 'x'));
    ::mkdir("taken-2.png", 0777);
    // Known codes, "|" as text, then a code of the caller's name that kesdol-view cannot fill.
    WriteBytes("unknown.txt", "|CL|14Top |07| callers|CR\r\nBy |UN, |15|PA");
    const std::vector<std::string> before = ListDirectory(scratch.path());

    // Standard input the board's folder, for "-", unless the case names a file.
    std::vector<std::string> shell = {"-c", "exec \"$@\" <" + c.input, "sh", KesdolViewBinary()};
    shell.insert(shell.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunBinary("/bin/sh", shell, scratch.path());
    EXPECT_EQ(result.exit_status, 1) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(ListDirectory(scratch.path()), before) << c.errors;
  }
}

// A command line it cannot use ends it as one ends kesdol: status 2, and one line in kesdol's
// words, the problem and where to look, whatever else the line holds.
TEST(ViewErrorsTest, ACommandLineItCannotUseEndsItWithStatusTwo) {
  const std::string end = "; kesdol-view --help tells how to use it\n";
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
  } cases[] = {
      {{}, "kesdol-view: no bulletin file given" + end},
      {{"--png", "top"}, "kesdol-view: no bulletin file given" + end},
      {{"--colour", "topusers.ans"}, "kesdol-view: unknown argument \"--colour\"" + end},
      {{"-v", "topusers.ans"}, "kesdol-view: unknown argument \"-v\"" + end},
      {{"topusers.ans", "--png"},
       "kesdol-view: --png needs a prefix for the names of its files" + end},
      {{"--html=", "topusers.ans"},
       "kesdol-view: --html needs the name of the file to write" + end},
      {{"--png", "top", "--html", "top.html", "topusers.ans"},
       "kesdol-view: --png and --html cannot be given together" + end},
      // Checked before any file is read: a missing one is not reported instead.
      {{"missing.ans", "--verbose"}, "kesdol-view: unknown argument \"--verbose\"" + end},
      {{"--x\x1b[2J", "topusers.ans"}, "kesdol-view: unknown argument \"--x?[2J\"" + end},
      {{"--codes", "colour", "topusers.ans"},
       "kesdol-view: --codes takes ansi or pipe, not \"colour\"" + end},
      {{"topusers.ans", "--codes"}, "kesdol-view: --codes needs ansi or pipe" + end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ScratchDir scratch;
    WriteSampleBulletins(scratch.path());
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const ProcessResult result = RunBinary(KesdolViewBinary(), c.arguments, scratch.path());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(ListDirectory(scratch.path()), before);
  }
  // Word for word what kesdol says of an argument it does not know, but for the program's name.
  for (const std::string argument : {"--verbose", "-v"}) {
    ScratchDir scratch;
    const ProcessResult kesdol = RunBinary(testing::KesdolBinary(), {argument}, scratch.path());
    const ProcessResult view =
        RunBinary(KesdolViewBinary(), {argument, "topusers.ans"}, scratch.path());
    EXPECT_EQ(view.exit_status, kesdol.exit_status);
    std::string expected = kesdol.errors;
    for (std::size_t at = 0; (at = expected.find("kesdol", at)) != std::string::npos; at += 11) {
      expected.replace(at, 6, "kesdol-view");
    }
    EXPECT_EQ(view.errors, expected);
  }
}

// Every line of the help fits a terminal of 80 columns with room for the cursor, and it tells
// what "-" reads and the exit statuses.
TEST(ViewErrorsTest, TheHelpFitsSeventyNineColumns) {
  ScratchDir scratch;
  const ProcessResult result = RunBinary(KesdolViewBinary(), {"--help"}, scratch.path());
  ASSERT_EQ(result.exit_status, 0);
  ASSERT_TRUE(result.output.ends_with("\n"));
  for (std::size_t at = 0; at < result.output.size();) {
    const std::size_t end = result.output.find('\n', at);
    EXPECT_LE(end - at, 79u) << result.output.substr(at, end - at);
    at = end + 1;
  }
  for (const char* told : {"A FILE of - is standard input", "--codes CODES", "0 when", "1 when",
                           "2 for", "man kesdol-view"}) {
    EXPECT_NE(result.output.find(told), std::string::npos) << told;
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
