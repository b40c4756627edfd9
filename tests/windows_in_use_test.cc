// Files that another program has open, or that are read-only, met by kesdol.exe under Wine: a
// bulletin that a node is showing (hold_file.exe holds it open) is replaced once it is closed, or,
// held for longer than the run waits, kept with a reason that says it is in use; a work file held
// open is named as in use; a read-only work file is removed as on Linux, and a file of other names
// behind it stays read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board/work_file_names.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

class WindowsInUseTest : public ::testing::Test {
 protected:
  void SetUp() override { SkipWithoutWindowsBinary(); }

  // A board of one user in `directory`, with the bulletins of an earlier run.
  static void MakeBoard(const std::string& directory) {
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(directory + "/users.dat");
    ConfigurationFile().WriteTo(directory);
    WriteBytes(directory + "/topusers.bbs", "an old MONO bulletin");
    WriteBytes(directory + "/topusers.ans", "an old ANSI bulletin");
  }

  // The MONO bulletin as kesdol writes it on the same board.
  static std::string LinuxMonoBulletin() {
    ScratchDir linux_board;
    MakeBoard(linux_board.path());
    EXPECT_EQ(RunKesdol(linux_board.path()).exit_status, 0);
    return ReadBytes(linux_board / "topusers.bbs");
  }
};

// hold_file.exe holding the file `path` of `directory` open, shared as `sharing` says.
class FileHolder : public WineHolder {
 public:
  FileHolder(const std::string& directory, const std::string& path, const std::string& sharing)
      : WineHolder({"testing/hold_file.exe", path, sharing}, directory) {}
};

// The files of a directory besides the work files a failed run leaves.
std::vector<std::string> FilesBesideWorkFiles(const std::string& directory) {
  std::vector<std::string> names = ListDirectory(directory);
  for (const char* work_file : WorkFiles()) std::erase(names, work_file);
  return names;
}

const std::vector<std::string> kBoardFiles = {"kesdol.cfg", "topusers.ans", "topusers.bbs",
                                              "users.dat"};

// Held open however the holder shares it, for reading only, also for writing, even for deleting,
// the bulletin is tried for the run's whole wait and then kept; the holders wait side by side.
TEST_F(WindowsInUseTest, ABulletinHeldOpenThroughTheWaitIsKept) {
  const std::vector<std::string> sharings = {"-", "r", "rw", "rwd"};
  ScratchDir scratch;
  std::vector<std::string> boards;
  std::vector<ProcessResult> runs(sharings.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < sharings.size(); ++i) {
    boards.push_back(scratch / ("board-" + sharings[i]));
    std::filesystem::create_directory(boards[i]);
    MakeBoard(boards[i]);
  }
  for (std::size_t i = 0; i < sharings.size(); ++i) {
    threads.emplace_back([&, i] {
      FileHolder holder(boards[i], "topusers.bbs", sharings[i]);
      if (!holder.held()) return;
      runs[i] = RunKesdolWindows(boards[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < sharings.size(); ++i) {
    SCOPED_TRACE("shared as " + sharings[i]);
    EXPECT_EQ(runs[i].exit_status, 1);
    EXPECT_EQ(runs[i].errors,
              "kesdol: cannot replace \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "
              "the file is in use by another program, still after 30 seconds; the old one is "
              "kept\r\n");
    EXPECT_EQ(ReadBytes(boards[i] + "/topusers.bbs"), "an old MONO bulletin");
    EXPECT_EQ(FilesBesideWorkFiles(boards[i]), kBoardFiles);
  }
}

// The holder closes the bulletin while the run waits: the run replaces it and ends as on Linux.
TEST_F(WindowsInUseTest, ABulletinClosedDuringTheWaitIsReplaced) {
  ScratchDir scratch;
  MakeBoard(scratch.path());
  FileHolder holder(scratch.path(), "topusers.bbs", "rwd");
  ASSERT_TRUE(holder.held());
  ProcessResult run;
  std::thread runner([&] { run = RunKesdolWindows(scratch.path()); });
  // Closed once the new bulletin waits beside the old one, and a try of it has met the holder.
  const auto waiting = [&] {
    for (const std::string& name : ListDirectory(scratch.path())) {
      if (name.starts_with(".kesdol-")) return true;
    }
    return false;
  };
  while (!waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  holder.End();
  runner.join();
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), LinuxMonoBulletin());
  EXPECT_EQ(ListDirectory(scratch.path()), kBoardFiles);
}

TEST_F(WindowsInUseTest, AWorkFileHeldOpenIsNamedAsInUse) {
  for (const char* sharing : {"r", "rwd"}) {
    SCOPED_TRACE(sharing);
    ScratchDir scratch;
    MakeBoard(scratch.path());
    WriteBytes(scratch / "ksdname.dat", "a leftover\r\n");
    FileHolder holder(scratch.path(), "ksdname.dat", sharing);
    ASSERT_TRUE(holder.held());
    const ProcessResult run = RunKesdolWindows(scratch.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot remove ksdname.dat: the file is in use by another program\r\n");
    EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), "an old MONO bulletin");
  }
}

// A read-only leftover, and a read-only file of the board's other folder linked hard at a work
// file's name: both names are removed as on Linux, and the file of two names keeps its bytes and
// stays read-only under the other.
TEST_F(WindowsInUseTest, AReadOnlyWorkFileIsRemoved) {
  ScratchDir scratch;
  std::filesystem::create_directories(scratch / "board");
  std::filesystem::create_directories(scratch / "outside");
  MakeBoard(scratch / "board");
  WriteBytes(scratch / "board/ksdname.dat", "a leftover\r\n");
  WriteBytes(scratch / "outside/kept.dat", "not the run's\r\n");
  std::filesystem::create_hard_link(scratch / "outside/kept.dat", scratch / "board/ksdcsor.dat");
  for (const char* file : {"board/ksdname.dat", "outside/kept.dat"}) {
    ASSERT_EQ(::chmod((scratch / file).c_str(), 0444), 0);
  }
  const ProcessResult run = RunKesdolWindows(scratch / "board");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(scratch / "board/topusers.bbs"), LinuxMonoBulletin());
  EXPECT_EQ(ListDirectory(scratch / "board"), kBoardFiles);
  EXPECT_EQ(ReadBytes(scratch / "outside/kept.dat"), "not the run's\r\n");
  struct stat status;
  ASSERT_EQ(::stat((scratch / "outside/kept.dat").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0444u);
}

}  // namespace
}  // namespace kesdol::testing
