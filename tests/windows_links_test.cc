// Links met by kesdol.exe under Wine, which shows this machine's symbolic links to a Windows
// program as the files they lead to: a work file's name that leads elsewhere is refused rather
// than removed (Wine would remove the file it leads to), and a bulletin behind a link is replaced
// where the link points, the link kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

class WindowsLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { SkipWithoutWindowsBinary(); }

  // A board of one user in `directory`, beside a folder "outside" with a file of its own.
  static void MakeBoard(const ScratchDir& scratch) {
    std::filesystem::create_directories(scratch / "board");
    std::filesystem::create_directories(scratch / "outside");
    WriteBytes(scratch / "outside/victim.txt", "not the run's\r\n");
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(scratch / "board/users.dat");
    ConfigurationFile().WriteTo(scratch / "board");
  }
};

TEST_F(WindowsLinksTest, AWorkFilesNameThatLeadsElsewhereIsRefusedAndNothingThereIsTouched) {
  for (const char* target : {"../outside/victim.txt", "../outside/ksdname.dat"}) {
    SCOPED_TRACE(target);
    ScratchDir scratch;
    MakeBoard(scratch);
    WriteBytes(scratch / "outside/ksdname.dat", "not the run's\r\n");
    std::filesystem::create_symlink(target, scratch / "board/ksdname.dat");
    const ProcessResult run = RunKesdolWindows(scratch / "board");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot remove ksdname.dat: Too many levels of symbolic links\r\n");
    EXPECT_EQ(ReadBytes(scratch / "outside/victim.txt"), "not the run's\r\n");
    EXPECT_EQ(ReadBytes(scratch / "outside/ksdname.dat"), "not the run's\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "board/ksdname.dat"));
  }
}

// What a killed replacement would leave beside the bulletin is removed before the next one, but
// not through a link planted under such a name.
TEST_F(WindowsLinksTest, ALinkNamedAsALeftoverIsLeftWithWhatItLeadsTo) {
  ScratchDir scratch;
  MakeBoard(scratch);
  std::filesystem::create_symlink("../outside/victim.txt", scratch / "board/.kesdol-AbC12345");
  WriteBytes(scratch / "board/.kesdol-XyZ78901", "a leftover");
  const ProcessResult run = RunKesdolWindows(scratch / "board");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(scratch / "outside/victim.txt"), "not the run's\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "board/.kesdol-AbC12345"));
  EXPECT_FALSE(FileExists(scratch / "board/.kesdol-XyZ78901"));
}

TEST_F(WindowsLinksTest, ABulletinBehindALinkIsReplacedWhereItPoints) {
  ScratchDir scratch;
  MakeBoard(scratch);
  std::filesystem::create_directories(scratch / "board/real");
  WriteBytes(scratch / "board/real/top.bbs", "the old bulletin\r\n");
  std::filesystem::create_symlink("real/top.bbs", scratch / "board/topusers.bbs");
  ScratchDir linux_board;
  UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo("users.dat");
  ConfigurationFile().WriteTo(".");
  ASSERT_EQ(RunKesdol(linux_board.path()).exit_status, 0);

  const ProcessResult run = RunKesdolWindows(scratch / "board");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "board/topusers.bbs"));
  EXPECT_EQ(ReadBytes(scratch / "board/real/top.bbs"), ReadBytes(linux_board / "topusers.bbs"));
  EXPECT_EQ(ListDirectory(scratch / "board"),
            (std::vector<std::string>{"kesdol.cfg", "real", "topusers.ans", "topusers.bbs",
                                      "users.dat"}));
  EXPECT_EQ(ListDirectory(scratch / "board/real"), std::vector<std::string>{"top.bbs"});
}

}  // namespace
}  // namespace kesdol::testing
