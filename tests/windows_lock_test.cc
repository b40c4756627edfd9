// The run lock of kesdol.exe under Wine: while another run holds a directory's lock, a run there
// is refused, runs in other directories go on, and a holder that is killed holds nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

// hold_run_lock.exe, which the windows preset builds beside kesdol.exe, running under Wine in a
// directory with the run lock held until it is ended.
class LockHolder {
 public:
  explicit LockHolder(const std::string& directory) {
    const std::string holder =
        (std::filesystem::path(KesdolWindowsBinary()).parent_path() / "testing/hold_run_lock.exe")
            .string();
    int input[2];
    int output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) return;
    const std::string runner = KESDOL_WINE_RUNNER;
    const std::vector<std::string> arguments = {holder};
    const std::vector<char*> argv = ExecArguments(runner, arguments);
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(input[0], STDIN_FILENO);
      ::dup2(output[1], STDOUT_FILENO);
      ::close(input[1]);
      ::close(output[0]);
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      ::execv(runner.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    // Its word that it holds the lock; an end of its output first means it could not.
    char said[5] = {};
    held_ = ::read(output[0], said, 4) == 4 && std::string(said) == "held";
    ::close(output[0]);
  }
  ~LockHolder() { End(SIGKILL); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }

  // Ends the holder: by the end of its input, as it gives up the lock itself, or by a signal
  // that kills it where it stands.
  void End(int signal = 0) {
    if (child_ <= 0) return;
    if (signal != 0) ::kill(child_, signal);
    ::close(input_);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int input_ = -1;
  bool held_ = false;
};

constexpr const char* kRefused =
    "kesdol: another run is using the work files of this directory; try again when it has "
    "finished\n";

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
