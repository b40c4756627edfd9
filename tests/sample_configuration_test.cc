// The sample "kesdol.cfg" installed for the sysop is a working configuration: its lines end with
// CR LF, its quoted board name keeps its comma, and the notes written after its tenth value are
// never read.
#include <gtest/gtest.h>

#include <string>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kSourceDir = KESDOL_SOURCE_DIR;

// The bytes after the first line: everything but the title, which holds the board's name.
std::string AfterFirstLine(const std::string& bulletin) {
  return bulletin.substr(bulletin.find("\r\n") + 2);
}

TEST(SampleConfigurationTest, EveryLineEndsWithCrLf) {
  const std::string configuration = ReadBytes(kSourceDir + "/docs/kesdol.cfg.example");
  ASSERT_TRUE(configuration.ends_with("\r\n"));
  for (std::size_t at = configuration.find('\n'); at != std::string::npos;
       at = configuration.find('\n', at + 1)) {
    EXPECT_EQ(configuration[at - 1], '\r') << "a line feed alone at byte " << at;
  }
}

// Run beside the sample board's user file, the sample configuration differs from the board's own
// only in the board's name, which has a comma.
TEST(SampleConfigurationTest, RunsTheSampleBoardWithItsQuotedName) {
  ScratchDir sample;
  WriteBytes(sample / "kesdol.cfg", ReadBytes(kSourceDir + "/docs/kesdol.cfg.example"));
  WriteBytes(sample / "users.dat", ReadBytes(kSourceDir + "/examples/users.dat"));
  const ProcessResult sample_run = RunKesdol(sample.path());
  ScratchDir board;
  WriteBytes(board / "kesdol.cfg", ReadBytes(kSourceDir + "/examples/kesdol.cfg"));
  WriteBytes(board / "users.dat", ReadBytes(kSourceDir + "/examples/users.dat"));
  ASSERT_EQ(RunKesdol(board.path()).exit_status, 0);

  ASSERT_EQ(sample_run.exit_status, 0) << sample_run.errors;
  const std::string mono = ReadBytes(sample / "topusers.bbs");
  EXPECT_TRUE(mono.starts_with(" The Kestrel's Aerie, Est. 1989 - Top Users Statistics!\r\n"));
  EXPECT_EQ(AfterFirstLine(mono), AfterFirstLine(ReadBytes(board / "topusers.bbs")));
  const std::string ansi = ReadBytes(sample / "topusers.ans");
  EXPECT_NE(ansi.find("The Kestrel's Aerie, Est. 1989\x1b[1;37m - Top Users Statistics!\r\n"),
            std::string::npos);
  EXPECT_EQ(AfterFirstLine(ansi), AfterFirstLine(ReadBytes(board / "topusers.ans")));
}

// The sample saved with LF line ends, as a sysop's editor may save it: its notes hold commas, so
// ten values are found across its lines, and the run fails on the sixth; the reason ends with the
// hint that its lines must end with CR LF.
TEST(SampleConfigurationTest, SavedWithLineFeedsAloneItFailsWithTheHint) {
  ScratchDir sample;
  std::string configuration = ReadBytes(kSourceDir + "/docs/kesdol.cfg.example");
  std::erase(configuration, '\r');
  WriteBytes(sample / "kesdol.cfg", configuration);
  WriteBytes(sample / "users.dat", ReadBytes(kSourceDir + "/examples/users.dat"));
  const ProcessResult run = RunKesdol(sample.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.errors.starts_with("kesdol: cannot open \"")) << run.errors;
  EXPECT_TRUE(
      run.errors.ends_with("; kesdol.cfg's lines end with LF alone, and must end with CR LF\n"))
      << run.errors;
}

}  // namespace
}  // namespace kesdol
