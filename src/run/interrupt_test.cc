#include "run/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "text/text_file.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ScratchDir;
using testing::WriteBytes;

// Interrupts a child process while it writes a bulletin that replaces an older one.
TEST(InterruptTest, EndsByTheSignalAndRemovesAHalfWrittenBulletin) {
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM}) {
    ScratchDir scratch;
    WriteBytes("top.ans", "the previous bulletin");
    WriteBytes("ksdname.dat", "\"a work file\"\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
      // SIGQUIT's default action dumps core, which would be one more file in the directory.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      HandleSignals(false);
      ClearedFolders folders;
      OutputFile bulletin = OpenReplace("top.ans", folders);
      bulletin.WriteText("half of a new bul");
      bulletin.WriteText(std::string(100000, 'x'));  // past the buffer, so bytes are on disk
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(ListDirectory(scratch.path()), (std::vector<std::string>{"ksdname.dat", "top.ans"}));
    EXPECT_EQ(testing::ReadBytes("top.ans"), "the previous bulletin");
  }
}

}  // namespace
}  // namespace kesdol
