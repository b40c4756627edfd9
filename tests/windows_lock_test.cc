// The run lock of kesdol.exe under Wine: while another run holds a directory's lock, a run there
// is refused, runs in other directories go on, and a holder that is killed holds nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

// hold_run_lock.exe, which the windows preset builds beside kesdol.exe, holding a directory's run
// lock until it is ended.
class LockHolder : public WineHolder {
 public:
  explicit LockHolder(const std::string& directory)
      : WineHolder({"testing/hold_run_lock.exe"}, directory) {}
};

constexpr const char* kRefused =
    "kesdol: another run is using the work files of this directory; try again when it has "
    "finished\r\n";

class WindowsLockTest : public ::testing::Test {
 protected:
  void SetUp() override { SkipWithoutWindowsBinary(); }

  // A board in a directory of its own.
  static void MakeBoard(const std::string& directory) {
    std::filesystem::create_directories(directory);
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(directory + "/users.dat");
    ConfigurationFile().WriteTo(directory);
  }
};

TEST_F(WindowsLockTest, ARunIsRefusedWhileAnotherHoldsItsDirectory) {
  ScratchDir scratch;
  MakeBoard(scratch / "board");
  MakeBoard(scratch / "other");
  LockHolder holder(scratch / "board");
  ASSERT_TRUE(holder.held());

  const ProcessResult refused = RunKesdolWindows(scratch / "board");
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.errors, kRefused);
  EXPECT_FALSE(FileExists(scratch / "board/topusers.bbs"));
  EXPECT_EQ(RunKesdolWindows(scratch / "other").exit_status, 0);

  holder.End();
  EXPECT_EQ(RunKesdolWindows(scratch / "board").exit_status, 0);
  EXPECT_TRUE(FileExists(scratch / "board/topusers.bbs"));
}

TEST_F(WindowsLockTest, AKilledRunHoldsNoLock) {
  ScratchDir scratch;
  MakeBoard(scratch / "board");
  LockHolder holder(scratch / "board");
  ASSERT_TRUE(holder.held());
  holder.End(SIGKILL);
  const ProcessResult run = RunKesdolWindows(scratch / "board");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
}

}  // namespace
}  // namespace kesdol::testing
