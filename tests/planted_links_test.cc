// Whole runs in a board directory where someone who may write there (a group-writable directory,
// a nightly run from root's cron) has left links and other files at the work files' names. The
// run writes its work files as files of its own: nothing outside the board and none of the
// board's files is ever written through such a name, and the bulletins come out as they would
// have without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

UserFileBuilder Board() {
  UserFileBuilder users;
  for (int i = 1; i <= 6; ++i) users.Add({"Caller " + std::to_string(i), "", 30 - i, i, 2 * i, i});
  return users;
}

struct Bulletins {
  std::string mono;
  std::string ansi;
};

// The bulletins of the board run in a directory where nothing was planted.
Bulletins CleanBulletins() {
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  EXPECT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  return {ReadBytes(scratch / "topusers.bbs"), ReadBytes(scratch / "topusers.ans")};
}

TEST(PlantedLinkTest, NoWorkFileIsWrittenThroughWhatStandsAtItsName) {
  struct Case {
    const char* what;
    // Runs in the board directory, beside which "../outside" holds a file of someone else's.
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a symbolic link to a file outside the board",
       [] { EXPECT_EQ(::symlink("../outside/victim.txt", "ksdcsor.dat"), 0); }},
      {"a symbolic link to a file not yet there",
       [] { EXPECT_EQ(::symlink("../outside/planted.txt", "ksdname.dat"), 0); }},
      {"a hard link to kesdol.cfg", [] { EXPECT_EQ(::link("kesdol.cfg", "ksdmsor.dat"), 0); }},
      {"a hard link to a file outside the board",
       [] { EXPECT_EQ(::link("../outside/victim.txt", "ksdcout.dat"), 0); }},
      {"a FIFO that nobody reads", [] { ::mkfifo("ksddout.dat", 0644); }},
      {"a link to /dev/null", [] { EXPECT_EQ(::symlink("/dev/null", "ksdmess.dat"), 0); }},
  };
  const Bulletins clean = CleanBulletins();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    std::filesystem::create_directory(scratch / "outside");
    WriteBytes(scratch / "outside/victim.txt", "someone else's file\r\n");
    std::filesystem::create_directory(scratch / "board");
    std::filesystem::current_path(scratch / "board");
    ConfigurationFile{}.WriteTo(".");
    Board().WriteTo("users.dat");
    c.plant();
    const auto outside = DirectoryContents(scratch / "outside");

    const testing::ProcessResult result = RunKesdol(scratch / "board");
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(DirectoryContents(scratch / "outside"), outside);
    EXPECT_EQ(ReadBytes("kesdol.cfg"), ConfigurationFile{}.Bytes());
    EXPECT_EQ(ReadBytes("users.dat"), Board().bytes());
    EXPECT_EQ(ReadBytes("topusers.bbs"), clean.mono);
    EXPECT_EQ(ReadBytes("topusers.ans"), clean.ansi);
    EXPECT_EQ(ListDirectory("."), (std::vector<std::string>{"kesdol.cfg", "topusers.ans",
                                                            "topusers.bbs", "users.dat"}));
    std::filesystem::current_path(scratch.path());
  }
}

}  // namespace
}  // namespace kesdol
