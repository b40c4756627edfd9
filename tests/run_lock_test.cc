// Two runs in one directory at once: the second is refused before it touches any file, and the
// first goes on to exact bulletins. The first run is held while it writes its MONO bulletin into
// a FIFO that the test lets fill up: every work file is written then, and nothing changes.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/held_fifo.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::BackgroundKesdol;
using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::HeldFifo;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::UserFileBuilder;

const char* const kFifo = "mono.fifo";

// A board whose MONO bulletin outgrows the FIFO: a long board name and six users.
ConfigurationFile HeldBoard() {
  ConfigurationFile configuration;
  configuration.board_name = "The Long Night Board " + std::string(3000, '*');
  configuration.mono_bulletin_path = kFifo;
  return configuration;
}

void WriteBoard(const ScratchDir& scratch, const ConfigurationFile& configuration) {
  configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int i = 1; i <= 6; ++i) users.Add({"Caller " + std::to_string(i), "", 10 * i, i, 2 * i, i});
  users.WriteTo(scratch / configuration.user_file_path);
}

struct Bulletins {
  std::string mono;
  std::string ansi;
};

// What a run of the board alone, with both bulletins in plain files, writes.
Bulletins AloneBulletins(ConfigurationFile configuration) {
  ScratchDir scratch;
  configuration.mono_bulletin_path = "topusers.bbs";
  WriteBoard(scratch, configuration);
  EXPECT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  return {ReadBytes(scratch / "topusers.bbs"), ReadBytes(scratch / "topusers.ans")};
}

// The lock belongs to the directory: a kesdol.cfg saved under a new inode meanwhile, as editors
// and "cp kesdol.cfg x && mv x kesdol.cfg" save it, does not let the second run in.
TEST(RunLockTest, ASecondRunIsRefusedWhileTheFirstGoesOn) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // in the board directory, while the first run is held
  };
  const Case cases[] = {
      {"kesdol.cfg left alone", [] {}},
      {"kesdol.cfg saved again through a rename",
       [] {
         std::filesystem::copy_file("kesdol.cfg", "kesdol.cfg.new");
         std::filesystem::rename("kesdol.cfg.new", "kesdol.cfg");
       }},
  };
  const ConfigurationFile configuration = HeldBoard();
  const Bulletins alone = AloneBulletins(configuration);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBoard(scratch, configuration);
    HeldFifo mono(scratch / kFifo);

    BackgroundKesdol first(scratch.path());
    ASSERT_TRUE(mono.WaitUntilFull());
    c.meanwhile();
    const auto before = DirectoryContents(scratch.path());
    const testing::ProcessResult second = RunKesdol(scratch.path());
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.errors,
              "kesdol: another run is using the work files of this directory; try again when it "
              "has finished\n");
    EXPECT_NE(second.output.find("ERROR:"), std::string::npos);
    EXPECT_EQ(DirectoryContents(scratch.path()), before);

    EXPECT_EQ(mono.ReadToEnd(), alone.mono);
    const testing::ProcessResult result = first.Wait();
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), alone.ansi);
    // No lock file, and every work file gone.
    EXPECT_EQ(ListDirectory(scratch.path()),
              (std::vector<std::string>{"kesdol.cfg", kFifo, "topusers.ans", "users.dat"}));
  }
}

// Two boards that share one kesdol.cfg through a link keep their work files apart in their own
// directories, so neither holds the other up.
TEST(RunLockTest, RunsInTwoDirectoriesDoNotHoldEachOtherUp) {
  const ConfigurationFile configuration = HeldBoard();
  ScratchDir scratch;
  std::filesystem::create_directory(scratch / "first");
  std::filesystem::create_directory(scratch / "second");
  WriteBoard(scratch, configuration);
  std::filesystem::rename(scratch / "kesdol.cfg", scratch / "first/kesdol.cfg");
  std::filesystem::rename(scratch / "users.dat", scratch / "first/users.dat");
  std::filesystem::create_symlink("../first/kesdol.cfg", scratch / "second/kesdol.cfg");
  std::filesystem::copy_file(scratch / "first/users.dat", scratch / "second/users.dat");
  HeldFifo mono(scratch / "first/" + kFifo);

  BackgroundKesdol first(scratch / "first");
  ASSERT_TRUE(mono.WaitUntilFull());
  const testing::ProcessResult second = RunKesdol(scratch / "second");
  EXPECT_EQ(second.exit_status, 0) << second.errors;
  EXPECT_EQ(ReadBytes(scratch / "second/" + kFifo), mono.ReadToEnd());
  EXPECT_EQ(first.Wait().exit_status, 0);
}

TEST(RunLockTest, ACrashedRunHoldsNoLock) {
  ConfigurationFile configuration = HeldBoard();
  const Bulletins alone = AloneBulletins(configuration);
  ScratchDir scratch;
  WriteBoard(scratch, configuration);
  HeldFifo mono(scratch / kFifo);

  BackgroundKesdol crashed(scratch.path());
  ASSERT_TRUE(mono.WaitUntilFull());
  ASSERT_EQ(::kill(crashed.pid(), SIGKILL), 0);
  EXPECT_EQ(crashed.Wait().exit_status, 128 + SIGKILL);
  mono.Close();

  configuration.mono_bulletin_path = "topusers.bbs";
  configuration.WriteTo(scratch.path());
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), alone.mono);
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), alone.ansi);
  EXPECT_EQ(
      ListDirectory(scratch.path()),
      (std::vector<std::string>{"kesdol.cfg", kFifo, "topusers.ans", "topusers.bbs", "users.dat"}));
}

}  // namespace
}  // namespace kesdol
