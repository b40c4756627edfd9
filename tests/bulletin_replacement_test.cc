// A bulletin is replaced whole or not at all: a run that fails while writing one (a full disk,
// here a file size limit) leaves the previous run's bulletin as the board shows it, and no
// temporary file behind. Nor is a bulletin ever written over the board's own files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "testing/access_acl.h"
#include "testing/bulletin_sizes.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"
#include "testing/top_table_builder.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::AclGranting;
using testing::AnsiBulletinSize;
using testing::ConfigurationFile;
using testing::ExtendedAttribute;
using testing::FillTopTable;
using testing::kAccessAcl;
using testing::ListDirectory;
using testing::MonoBulletinSize;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::ThrowawayAccount;
using testing::UserFileBuilder;
using testing::WriteBytes;

const std::vector<std::string> kWorkFiles = {
    "ksdcall.dat", "ksdcout.dat", "ksdcsor.dat", "ksddnld.dat", "ksddout.dat",
    "ksddsor.dat", "ksdmess.dat", "ksdmout.dat", "ksdmsor.dat", "ksdname.dat",
    "ksdupld.dat", "ksduout.dat", "ksdusor.dat"};

// Twelve users, so that both bulletins are full, while no work file reaches 500 bytes.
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
  const std::size_t mono_size = MonoBulletinSize(configuration.board_name.size(), 12);
  const std::size_t ansi_size = AnsiBulletinSize(configuration.board_name.size(), 12);
  const std::string old_mono = "previous MONO bulletin\r\n" + std::string(4000, 'm');
  const std::string old_ansi = "previous ANSI bulletin\r\n" + std::string(4000, 'a');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_LT(c.file_size_limit, c.mono_replaced ? ansi_size : mono_size);
    ASSERT_TRUE(!c.mono_replaced || c.file_size_limit >= mono_size);
    ScratchDir scratch;
    WriteFullBoard(scratch, configuration);
    WriteBytes(scratch / "topusers.bbs", old_mono);
    WriteBytes(scratch / "topusers.ans", old_ansi);

    const testing::ProcessResult result =
        RunKesdol(scratch.path(), {.file_size_limit = c.file_size_limit});

    EXPECT_NE(result.output.find("ERROR:"), std::string::npos) << result.output;
    EXPECT_NE(result.errors.find("File too large"), std::string::npos) << result.errors;
    EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"),
              c.mono_replaced ? MonoBulletinBytes(configuration.board_name, FullBoardTables())
                              : old_mono);
    EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), old_ansi);
    // The error exit keeps the work files; nothing else is left, no temporary file above all.
    EXPECT_EQ(ListDirectory(scratch.path()),
              WithWorkFiles({"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
  }
}

// An existing bulletin keeps its mode, and bulletins of the board's account, replaced by a
// nightly run from root's cron, stay the board's to read.
TEST(BulletinReplacementTest, ABulletinKeepsItsOwnerGroupAndMode) {
  ScratchDir scratch;
  const ConfigurationFile configuration;
  WriteFullBoard(scratch, configuration);
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    WriteBytes(scratch / bulletin, "old");
    ASSERT_EQ(::chown((scratch / bulletin).c_str(), 65534, 65534), 0) << "the test needs root";
    ASSERT_EQ(::chmod((scratch / bulletin).c_str(), 0640), 0);
  }

  ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    struct stat status {};
    ASSERT_EQ(::stat((scratch / bulletin).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u) << bulletin;
    EXPECT_EQ(status.st_gid, 65534u) << bulletin;
    EXPECT_EQ(status.st_mode & 07777, 0640u) << bulletin;
  }
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"),
            MonoBulletinBytes(configuration.board_name, FullBoardTables()));
}

// A bulletin of root's that an ACL lets the board's account read, replaced by a run from root's
// cron, keeps its ACL and its other extended attributes, so the board can still show it. The
// board's account replacing its own bulletins keeps what it may set and goes on without what it
// may not (an attribute root gave them in the security namespace).
TEST(BulletinReplacementTest, ABulletinKeepsItsAclAndExtendedAttributes) {
  KESDOL_SKIP_UNLESS_ROOT();
  const ThrowawayAccount board;
  ScratchDir scratch;
  const ConfigurationFile configuration;
  WriteFullBoard(scratch, configuration);
  ASSERT_EQ(::chown(scratch.path().c_str(), board.uid(), board.gid()), 0);
  const std::string acl = AclGranting(0640, board.uid(), 04);
  const std::string bulletins[] = {"topusers.bbs", "topusers.ans"};
  for (const std::string& bulletin : bulletins) {
    const std::string path = scratch / bulletin;
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::setxattr(path.c_str(), kAccessAcl, acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
  }
  const std::string expected[] = {MonoBulletinBytes(configuration.board_name, FullBoardTables()),
                                  AnsiBulletinBytes(configuration.board_name, FullBoardTables())};
  // 0 when the board's account reads the bulletin's new bytes, 1 when it may not open it.
  const auto board_reads = [&](int i) {
    return board.RunAs([&] {
      const int file = ::open((scratch / bulletins[i]).c_str(), O_RDONLY);
      if (file < 0) return 1;
      ::close(file);
      return ReadBytes(scratch / bulletins[i]) == expected[i] ? 0 : 2;
    });
  };

  const testing::ProcessResult by_root = RunKesdol(scratch.path());
  EXPECT_EQ(by_root.exit_status, 0) << by_root.errors;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(bulletins[i] + " replaced by root");
    const std::string path = scratch / bulletins[i];
    EXPECT_EQ(ReadBytes(path), expected[i]);
    EXPECT_EQ(ExtendedAttribute(path, kAccessAcl), acl);
    EXPECT_EQ(ExtendedAttribute(path, "user.note"), "kept");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(board_reads(i), 0);
  }

  for (const std::string& bulletin : bulletins) {
    const std::string path = scratch / bulletin;
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), board.uid(), board.gid()), 0);
    ASSERT_EQ(::setxattr(path.c_str(), "security.kesdol-test", "root's", 6, 0), 0);
  }
  testing::RunOptions as_board;
  as_board.account = board.identity();
  const testing::ProcessResult by_board = RunKesdol(scratch.path(), as_board);
  EXPECT_EQ(by_board.exit_status, 0) << by_board.errors;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(bulletins[i] + " replaced by the board's account");
    const std::string path = scratch / bulletins[i];
    EXPECT_EQ(ReadBytes(path), expected[i]);
    EXPECT_EQ(ExtendedAttribute(path, kAccessAcl), acl);
    EXPECT_EQ(ExtendedAttribute(path, "user.note"), "kept");
    EXPECT_EQ(ExtendedAttribute(path, "security.kesdol-test"), "<none>");
  }
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
}

// A link to a bulletin not yet made: the bulletin appears where the link points when complete,
// and a run that fails while writing it leaves nothing there.
TEST(BulletinReplacementTest, ADanglingLinkGetsItsBulletinOnlyWhenComplete) {
  ScratchDir scratch;
  const ConfigurationFile configuration;
  WriteFullBoard(scratch, configuration);
  std::filesystem::create_directory(scratch / "store");
  std::filesystem::create_symlink("store/topusers.bbs", scratch / "topusers.bbs");

  const testing::ProcessResult failed = RunKesdol(scratch.path(), {.file_size_limit = 1500});
  EXPECT_EQ(failed.errors,
            "kesdol: cannot write \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): File "
            "too large\n");
  EXPECT_EQ(ListDirectory(scratch / "store"), std::vector<std::string>{});

  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "topusers.bbs"));
  EXPECT_EQ(ReadBytes(scratch / "store/topusers.bbs"),
            MonoBulletinBytes(configuration.board_name, FullBoardTables()));
  EXPECT_EQ(ListDirectory(scratch / "store"), std::vector<std::string>{"topusers.bbs"});
}

// The system calls of a strace trace, one a line, each without the process number first and with
// the blanks that align the results squeezed to one.
std::vector<std::string> TracedCalls(const std::string& trace) {
  std::vector<std::string> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::string call = line.substr(line.find_first_not_of(' ', line.find(' ')));
    call.erase(
        std::unique(call.begin(), call.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        call.end());
    calls.push_back(call);
  }
  return calls;
}

// The index of the first call from `from` on that begins with `start` and holds `part`;
// calls.size() for none.
std::size_t FindCall(const std::vector<std::string>& calls, std::size_t from,
                     const std::string& start, const std::string& part = "") {
  while (from < calls.size() &&
         (!calls[from].starts_with(start) || calls[from].find(part) == std::string::npos)) {
    ++from;
  }
  return from;
}

// The descriptor an openat call gave, as strace -y names it.
std::string Descriptor(const std::string& call) { return call.substr(call.rfind("= ") + 2); }

// Status 0 means both bulletins are on the disk: each new file is synced before it is renamed in
// place, and its directory is synced after the rename, or a power loss could bring back the old
// bulletin, or none.
TEST(BulletinReplacementTest, ASuccessfulRunHasSyncedEachBulletinAndItsDirectory) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = "bulletins/topusers.bbs";
  std::filesystem::create_directory(scratch / "board");
  std::filesystem::create_directory(scratch / "board/bulletins");
  configuration.WriteTo(scratch / "board");
  UserFileBuilder users;
  for (int i = 1; i <= 12; ++i) users.Add({"User " + std::to_string(i), "", 100 - i, i, i, i});
  users.WriteTo(scratch / "board/users.dat");

  // -y names each descriptor's file: "5</tmp/.../board/bulletins>".
  const testing::ProcessResult result = testing::RunKesdolTraced(
      scratch / "board", {"-y", "-e", "trace=openat,fsync,renameat", "-o", scratch / "run.trace"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  const std::vector<std::string> calls = TracedCalls(ReadBytes(scratch / "run.trace"));
  const std::string board = std::filesystem::canonical(scratch / "board").string();
  for (const auto& [directory, name] :
       {std::pair{board + "/bulletins", "topusers.bbs"}, std::pair{board, "topusers.ans"}}) {
    SCOPED_TRACE(name);
    // The temporary file is made, renamed and its directory synced through one open directory.
    const std::size_t created = FindCall(calls, 0, "openat(", "<" + directory + ">, \".kesdol-");
    ASSERT_LT(created, calls.size());
    const std::string held = calls[created].substr(7, calls[created].find(", ") - 7);
    const std::size_t synced =
        FindCall(calls, created, "fsync(" + Descriptor(calls[created]) + ") = 0");
    const std::size_t renamed = FindCall(calls, synced, "renameat(" + held + ", \".kesdol-");
    ASSERT_LT(renamed, calls.size());
    EXPECT_TRUE(calls[renamed].ends_with(", " + held + ", \"" + name + "\") = 0"))
        << calls[renamed];
    EXPECT_LT(FindCall(calls, renamed, "fsync(" + held + ") = 0"), calls.size());
  }
}

TEST(BulletinReplacementTest, LinkedBulletinIsReplacedWhereTheLinkPoints) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = "display/topusers.bbs";
  WriteFullBoard(scratch, configuration);
  std::filesystem::create_directory(scratch / "display");
  std::filesystem::create_directory(scratch / "store");
  WriteBytes(scratch / "store/topusers.bbs", "old");
  std::filesystem::create_symlink("../store/topusers.bbs", scratch / "display/topusers.bbs");

  ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "display/topusers.bbs"));
  EXPECT_EQ(ReadBytes(scratch / "store/topusers.bbs"),
            MonoBulletinBytes(configuration.board_name, FullBoardTables()));
  EXPECT_EQ(ListDirectory(scratch / "store"), std::vector<std::string>{"topusers.bbs"});
  EXPECT_EQ(ListDirectory(scratch / "display"), std::vector<std::string>{"topusers.bbs"});
}

TEST(BulletinReplacementTest, DeviceIsWrittenNotReplaced) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.ansi_bulletin_path = "/dev/null";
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
    std::string reason;
  };
  const Case cases[] = {
      {"users.dat", "topusers.ans",
       "cannot write \"users.dat\", the MONO bulletin (line 7 of kesdol.cfg): it is \"users.dat\", "
       "the user file (line 6 of kesdol.cfg)"},
      {"topusers.bbs", "kesdol.cfg",
       "cannot write \"kesdol.cfg\", the ANSI bulletin (line 8 of kesdol.cfg): it is kesdol.cfg"},
      {"ksdname.dat", "topusers.ans",
       "cannot write \"ksdname.dat\", the MONO bulletin (line 7 of kesdol.cfg): it is the work "
       "file ksdname.dat, which the run deletes at its end"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mono) + ", " + c.ansi);
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.mono_bulletin_path = c.mono;
    configuration.ansi_bulletin_path = c.ansi;
    WriteFullBoard(scratch, configuration);
    const std::string users = ReadBytes(scratch / "users.dat");

    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.errors, "kesdol: " + c.reason + "\n");
    EXPECT_EQ(ReadBytes(scratch / "users.dat"), users);
    EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"), configuration.Bytes());
    EXPECT_EQ(ListDirectory(scratch.path()), WithWorkFiles({"kesdol.cfg", "users.dat"}));
  }
}

}  // namespace
}  // namespace kesdol
