// A bulletin is replaced whole or not at all: a run that fails while writing one (a full disk,
// here a file size limit) leaves the previous run's bulletin as the board shows it, and no
// temporary file behind. Nor is a bulletin ever written over the board's own files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/ansi_screen.h"
#include "screens/mono_screen.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::FillTopTable;
using testing::ListDirectory;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

const std::vector<std::string> kWorkFiles = {
    "ksdcall.dat", "ksdcout.dat", "ksdcsor.dat", "ksddnld.dat", "ksddout.dat",
    "ksddsor.dat", "ksdmess.dat", "ksdmout.dat", "ksdmsor.dat", "ksdname.dat",
    "ksdupld.dat", "ksduout.dat", "ksdusor.dat"};

// Twelve users, so that both bulletins are full: 2525 and 3058 bytes with this board's name,
// while no work file reaches 500 bytes.
void WriteFullBoard(const ScratchDir& scratch, const ConfigurationFile& configuration) {
  configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int i = 1; i <= 12; ++i) users.Add({"User " + std::to_string(i), "", 100 - i, i, i, i});
  users.WriteTo(scratch / configuration.user_file_path);
}

TopTables FullBoardTables() {
  TopTables tables;
  std::vector<std::string> by_calls;
  std::vector<std::string> by_others;
  for (int i = 1; i <= 12; ++i) {
    by_calls.push_back(RankedLine("User " + std::to_string(i), 100 - i));
    by_others.push_back(RankedLine("User " + std::to_string(13 - i), 13 - i));
  }
  FillTopTable(tables[Category::kCalls], by_calls);
  for (const Category category : {Category::kUploads, Category::kDownloads, Category::kMessages}) {
    FillTopTable(tables[category], by_others);
  }
  return tables;
}

std::vector<std::string> WithWorkFiles(std::vector<std::string> names) {
  names.insert(names.end(), kWorkFiles.begin(), kWorkFiles.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BulletinReplacementTest, WriteFailureLeavesThePreviousBulletinWhole) {
  struct Case {
    const char* title;
    rlim_t file_size_limit;
    bool mono_replaced;
  };
  const Case cases[] = {
      {"the MONO bulletin does not fit", 1500, false},
      {"the MONO bulletin fits, the ANSI one does not", 2800, true},
  };
  const ConfigurationFile configuration;
  const std::string old_mono = "previous MONO bulletin\r\n" + std::string(4000, 'm');
  const std::string old_ansi = "previous ANSI bulletin\r\n" + std::string(4000, 'a');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDir scratch;
    WriteFullBoard(scratch, configuration);
    WriteBytes(scratch / "topusers.bbs", old_mono);
    WriteBytes(scratch / "topusers.ans", old_ansi);

    const testing::ProcessResult result =
        RunKesdol(scratch.path(), {.file_size_limit = c.file_size_limit});

    EXPECT_NE(result.output.find("ERROR:"), std::string::npos) << result.output;
    EXPECT_NE(result.errors.find("File too large"), std::string::npos) << result.errors;
    EXPECT_EQ(
        ReadBytes(scratch / "topusers.bbs"),
        c.mono_replaced ? MonoScreenBytes(configuration.board_name, FullBoardTables()) : old_mono);
    EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), old_ansi);
    // The error exit keeps the work files; nothing else is left, no temporary file above all.
    EXPECT_EQ(ListDirectory(scratch.path()),
              WithWorkFiles({"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
  }
}

TEST(BulletinReplacementTest, ExistingBulletinKeepsItsPermissions) {
  ScratchDir scratch;
  const ConfigurationFile configuration;
  WriteFullBoard(scratch, configuration);
  WriteBytes(scratch / "topusers.bbs", "old");
  ASSERT_EQ(::chmod((scratch / "topusers.bbs").c_str(), 0640), 0);

  ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  struct stat status {};
  ASSERT_EQ(::stat((scratch / "topusers.bbs").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"),
            MonoScreenBytes(configuration.board_name, FullBoardTables()));
}

TEST(BulletinReplacementTest, LinkedBulletinIsReplacedWhereTheLinkPoints) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_screen_path = "display/topusers.bbs";
  WriteFullBoard(scratch, configuration);
  std::filesystem::create_directory(scratch / "display");
  std::filesystem::create_directory(scratch / "store");
  WriteBytes(scratch / "store/topusers.bbs", "old");
  std::filesystem::create_symlink("../store/topusers.bbs", scratch / "display/topusers.bbs");

  ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "display/topusers.bbs"));
  EXPECT_EQ(ReadBytes(scratch / "store/topusers.bbs"),
            MonoScreenBytes(configuration.board_name, FullBoardTables()));
  EXPECT_EQ(ListDirectory(scratch / "store"), std::vector<std::string>{"topusers.bbs"});
  EXPECT_EQ(ListDirectory(scratch / "display"), std::vector<std::string>{"topusers.bbs"});
}

TEST(BulletinReplacementTest, DeviceIsWrittenNotReplaced) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.ansi_screen_path = "/dev/null";
  WriteFullBoard(scratch, configuration);

  ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.bbs", "users.dat"}));
}

TEST(BulletinReplacementTest, BulletinPathOverTheBoardsFilesIsRefused) {
  struct Case {
    const char* mono;
    const char* ansi;
  };
  const Case cases[] = {{"users.dat", "topusers.ans"},
                        {"topusers.bbs", "kesdol.cfg"},
                        {"ksdname.dat", "topusers.ans"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mono) + ", " + c.ansi);
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.mono_screen_path = c.mono;
    configuration.ansi_screen_path = c.ansi;
    WriteFullBoard(scratch, configuration);
    const std::string users = ReadBytes(scratch / "users.dat");

    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_NE(result.errors.find("cannot write the"), std::string::npos) << result.errors;
    EXPECT_EQ(ReadBytes(scratch / "users.dat"), users);
    EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"), configuration.Bytes());
    EXPECT_EQ(ListDirectory(scratch.path()), WithWorkFiles({"kesdol.cfg", "users.dat"}));
  }
}

}  // namespace
}  // namespace kesdol
