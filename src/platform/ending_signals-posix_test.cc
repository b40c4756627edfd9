#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "platform/ending_signals.h"
#include "platform/replacement.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Where the child's restore function tells the test that it ran.
int restore_report = -1;

void ReportRestore() { WriteAll(restore_report, "restored"); }

// Runs `child` in a child process (with no core dump, which would be one more file in the
// directory) and gives its wait status.
template <typename Child>
int WaitStatusOf(const Child& child) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    child();
    ::_exit(3);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return status;
}

TEST(EndOnSignalsTest, EndsByTheSignalOnceRestoredAndWithoutATemporaryFile) {
  for (const int signal : kEndingSignals) {
    SCOPED_TRACE(signal);
    ScratchDir scratch;
    WriteBytes("page.png", "the previous page");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const int status = WaitStatusOf([&] {
      restore_report = report[1];
      EndOnSignals(ReportRestore);
      // Two pending at once: the handler removes both.
      ClearedFolders folders;
      Replacement first("page.png", "page.png", folders);
      Replacement second("new.png", "new.png", folders);
      WriteAll(first.TakeFile().get(), "half of a new pa");
      ::raise(signal);
    });
    ::close(report[1]);
    char reported[16] = {};
    const ssize_t got = ::read(report[0], reported, sizeof reported);
    ::close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(std::string(reported, got > 0 ? got : 0), "restored");
    EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{"page.png"});
    EXPECT_EQ(ReadBytes("page.png"), "the previous page");
  }
}

TEST(EndOnSignalsTest, ASignalTheCallerIgnoresStaysIgnored) {
  for (const int signal : kEndingSignals) {
    SCOPED_TRACE(signal);
    const int status = WaitStatusOf([signal] {
      ::signal(signal, SIG_IGN);
      EndOnSignals(nullptr);
      ::raise(signal);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
  }
}

}  // namespace
}  // namespace kesdol
