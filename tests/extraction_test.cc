// A whole run whose disk fills up while the user file pass spreads the board over the column
// files: what it leaves behind, and that it never changes the user file. The user files that a
// run refuses, and a damaged record, are among the faults of fault_injection_test.cc.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <array>
#include <filesystem>
#include <string>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunOptions;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

constexpr std::array<const char*, 5> kColumnFiles = {"ksdname.dat", "ksdcall.dat", "ksdupld.dat",
                                                     "ksddnld.dat", "ksdmess.dat"};

void WriteConfiguration(const std::string& user_file_path) {
  WriteBytes("kesdol.cfg", "The Kestrel's Aerie\r\nSysop\r\nGuest\r\nNew User\r\nCo-Sysop\r\n" +
                               user_file_path + "\r\nmono.bbs\r\nansi.bbs\r\nR\r\nY\r\n");
}

std::array<std::string, 5> ColumnBytes() {
  std::array<std::string, 5> bytes;
  for (std::size_t i = 0; i < kColumnFiles.size(); ++i) bytes[i] = ReadBytes(kColumnFiles[i]);
  return bytes;
}

// A board of `records` users.
UserFileBuilder Board(int records) {
  UserFileBuilder board;
  for (int i = 1; i <= records; ++i) {
    board.Add({.name = "User " + std::to_string(i), .calls = i, .messages = 2 * i});
  }
  return board;
}

// A small file system of its own, mounted over `directory` while the object lives, so that a
// run there meets a real full disk: every file shares the room. Mounting needs the superuser;
// where it is refused, mounted() is false and the test says so and skips.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& directory, const char* size) : directory_(directory) {
    std::filesystem::create_directory(directory);
    mounted_ =
        ::mount("tmpfs", directory.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }

 private:
  std::string directory_;
  bool mounted_ = false;
};

// A disk that fills up during the pass fails the run with the reason, and each column file holds
// the bytes written to it before the failure: a beginning of the file a run with room writes,
// never bytes of its own. The board's own files stay as they were.
TEST(ExtractionRunTest, AFullDiskFailsThePassAndKeepsWhatWasWritten) {
  ScratchDir scratch;
  const UserFileBuilder board = Board(2000);
  board.WriteTo("users.dat");
  // What the column files hold when there is room: a run that fails only at its MONO bulletin,
  // which a directory stands in the way of, keeps them.
  std::filesystem::create_directories("roomy/mono.bbs");
  std::filesystem::current_path("roomy");
  WriteConfiguration("../users.dat");
  ASSERT_EQ(RunKesdol(".").exit_status, 1);
  const std::array<std::string, 5> whole = ColumnBytes();
  std::filesystem::current_path(scratch.path());

  struct Case {
    const char* what;
    std::string reason;
  };
  const Case cases[] = {
      {"a file size limit", "File too large"},
      {"a file system that fills up", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool limited = c.reason == "File too large";
    // Room for kesdol.cfg and some 20 KB of work files: the name file alone needs 28 KB.
    std::filesystem::create_directory(scratch / "limited");
    SmallFileSystem disk(scratch / "full", "24k");
    if (!limited && !disk.mounted()) {
      GTEST_SKIP() << "a small file system cannot be mounted here (the test needs root)";
    }
    std::filesystem::current_path(limited ? scratch / "limited" : scratch / "full");
    WriteConfiguration("../users.dat");
    const std::string configuration = ReadBytes("kesdol.cfg");
    RunOptions options;
    if (limited) options.file_size_limit = 20000;

    const testing::ProcessResult result = RunKesdol(".", options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(result.errors.starts_with("kesdol: cannot write ksd") &&
                result.errors.ends_with(".dat: " + c.reason + "\n"))
        << result.errors;
    const std::array<std::string, 5> left = ColumnBytes();
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i], whole[i].substr(0, left[i].size())) << kColumnFiles[i];
    }
    EXPECT_LT(left[0].size(), whole[0].size());
    EXPECT_EQ(ReadBytes("kesdol.cfg"), configuration);
    EXPECT_EQ(ReadBytes("../users.dat"), board.bytes());
    std::filesystem::current_path(scratch.path());
  }
}

}  // namespace
}  // namespace kesdol
