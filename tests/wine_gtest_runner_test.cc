// The windows build's test runner, cmake/wine-gtest.sh, makes a GoogleTest program's run again,
// once, when Wine failed to start it (status 1, nothing said), and hands on every other run as it
// ended. Here a stand-in for wine.sh plays Wine, counting its starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteBytes;

struct RunnerCase {
  const char* name;
  // What the stand-in does at its start number $start (1, 2, ...).
  const char* wine;
  int exit_status;
  const char* output;
  const char* errors;
  int starts;
};

class WineGtestRunnerTest : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(WineGtestRunnerTest, MakesASilentFailureAgainOnceAndHandsOnWhatTheRunSaid) {
  const RunnerCase& c = GetParam();
  ScratchDir scratch;
  WriteBytes(scratch / "wine-gtest.sh", ReadBytes(KESDOL_SOURCE_DIR "/cmake/wine-gtest.sh"));
  WriteBytes(scratch / "wine.sh",
             std::string("#!/bin/sh\necho >>starts\nstart=$(wc -l <starts)\n") + c.wine + "\n");
  ASSERT_EQ(::chmod((scratch / "wine.sh").c_str(), 0755), 0);
  const ProcessResult run = RunBinary(
      "/bin/sh", {scratch / "wine-gtest.sh", "test.exe", "--gtest_list_tests"}, scratch.path());
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_EQ(ReadBytes(scratch / "starts").size(), static_cast<std::size_t>(c.starts));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WineGtestRunnerTest,
    ::testing::Values(
        RunnerCase{"Passes", "echo \"$@\"; echo said >&2", 0, "test.exe --gtest_list_tests\n",
                   "said\n", 1},
        RunnerCase{"FailsSilentlyOnceThenRuns", "[ $start = 1 ] && exit 1; echo \"$@\"; exit 0", 0,
                   "test.exe --gtest_list_tests\n", "", 2},
        RunnerCase{"FailsSilentlyTwice", "exit 1", 1, "", "", 2},
        RunnerCase{"FailsSayingWhy", "echo '[  FAILED  ] 1 test'; exit 1", 1,
                   "[  FAILED  ] 1 test\n", "", 1},
        RunnerCase{"FailsOnStandardErrorAlone", "echo crashed >&2; exit 1", 1, "", "crashed\n", 1},
        RunnerCase{"EndsSilentlyWithAnotherStatus", "exit 3", 3, "", "", 1}),
    [](const ::testing::TestParamInfo<RunnerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kesdol
