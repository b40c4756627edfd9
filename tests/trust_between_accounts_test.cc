// Whole runs on a board set up the usual way among accounts: the board's folder group-writable
// for the board software's account, the nightly run as root, a web folder of another account's.
// Whatever that account puts in the folders it may write, a run as root writes nothing it did not
// mean to, removes nothing it did not make, and says why it stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::FileExists;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::ThrowawayAccount;
using testing::UserFileBuilder;
using testing::WriteBytes;

void WriteUsers(const std::string& path) {
  UserFileBuilder users;
  for (int i = 1; i <= 5; ++i) users.Add({"Caller " + std::to_string(i), "", 20 - i, i, i, i});
  users.WriteTo(path);
}

// A scratch directory that other accounts may enter, holding "board", a folder of root's that
// the account's group may write (mode 2775, as a board's is kept), with root's kesdol.cfg and
// user file in it, and "secret", a folder only root may enter, holding "secret/file".
struct SharedBoard {
  explicit SharedBoard(const ThrowawayAccount& account, const ConfigurationFile& configuration = {})
      : board(scratch / "board"), secret(scratch / "secret") {
    ::chmod(scratch.path().c_str(), 0755);
    std::filesystem::create_directory(board);
    EXPECT_EQ(::chown(board.c_str(), 0, account.gid()), 0);
    ::chmod(board.c_str(), 02775);
    configuration.WriteTo(board);
    WriteUsers(board + "/users.dat");
    std::filesystem::create_directory(secret);
    ::chmod(secret.c_str(), 0700);
    WriteBytes(secret + "/file", "root's own\n");
  }

  ScratchDir scratch;
  std::string board;
  std::string secret;
};

// Makes a symbolic link as `account` would; the test fails if it cannot.
void LinkAs(const ThrowawayAccount& account, const std::string& target, const std::string& link) {
  ASSERT_EQ(account.RunAs([&] { return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0)
      << link;
}

std::string LinkRule(const ThrowawayAccount& account, const std::string& link) {
  return "the symbolic link \"" + link + "\" is owned by " + account.name() + " (uid " +
         std::to_string(account.uid()) +
         "), and a link is followed only when root or the account of the run, root (uid 0), owns "
         "it";
}

TEST(TrustBetweenAccountsTest, RootFollowsNoLinkThatAnotherAccountPlanted) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  struct Case {
    const char* what;
    ConfigurationFile configuration;
    // Plants, in the board folder, the link the run meets; gives its path as the reason names it.
    std::function<std::string(const SharedBoard&)> plant;
    const char* refused;  // the start of the reason
  };
  ConfigurationFile in_folder;
  in_folder.mono_bulletin_path = "display/topusers.bbs";
  ConfigurationFile absolute_user_file;
  const std::vector<Case> cases = {
      {"the MONO bulletin, to a file in a folder only root may enter",
       {},
       [&](const SharedBoard& shared) {
         LinkAs(account, shared.secret + "/file", shared.board + "/topusers.bbs");
         return std::string("topusers.bbs");
       },
       "cannot create \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "},
      {"the ANSI bulletin, to a name not yet there in that folder",
       {},
       [&](const SharedBoard& shared) {
         LinkAs(account, shared.secret + "/new.ans", shared.board + "/topusers.ans");
         return std::string("topusers.ans");
       },
       "cannot create \"topusers.ans\", the ANSI bulletin (line 8 of kesdol.cfg): "},
      {"a folder on the bulletin's path", in_folder,
       [&](const SharedBoard& shared) {
         LinkAs(account, shared.secret, shared.board + "/display");
         return std::string("display");
       },
       "cannot create \"display/topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "},
      {"the user file",
       {},
       [&](const SharedBoard& shared) {
         std::filesystem::remove(shared.board + "/users.dat");
         WriteUsers(shared.secret + "/users.dat");
         LinkAs(account, shared.secret + "/users.dat", shared.board + "/users.dat");
         return std::string("users.dat");
       },
       "cannot open \"users.dat\", the user file (line 6 of kesdol.cfg): "},
      {"kesdol.cfg",
       {},
       [&](const SharedBoard& shared) {
         std::filesystem::rename(shared.board + "/kesdol.cfg", shared.secret + "/kesdol.cfg");
         LinkAs(account, shared.secret + "/kesdol.cfg", shared.board + "/kesdol.cfg");
         return std::string("kesdol.cfg");
       },
       "cannot open kesdol.cfg: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedBoard shared(account, c.configuration);
    const std::string link = c.plant(shared);
    const auto secret = DirectoryContents(shared.secret);
    const ProcessResult run = RunKesdol(shared.board);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "kesdol: " + std::string(c.refused) + LinkRule(account, link) + "\n");
    EXPECT_EQ(DirectoryContents(shared.secret), secret);
  }
}

// The outputs of the command line are written as the bulletins are: through no link that another
// account planted where they go.
TEST(TrustBetweenAccountsTest, RootFollowsNoLinkPlantedWhereAnOutputGoes) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  const SharedBoard shared(account);
  WriteBytes(shared.board + "/art.tpl", "{calls.1.name}\r\n");
  for (const auto& [option, label] :
       {std::pair<std::vector<std::string>, std::string>{
            {"--template", "art.tpl", "top.out"}, "\"top.out\", a template's output (--template)"},
        {{"--json", "top.out"}, "\"top.out\", the JSON output (--json)"}}) {
    SCOPED_TRACE(option[0]);
    std::filesystem::remove(shared.board + "/top.out");
    LinkAs(account, shared.secret + "/file", shared.board + "/top.out");
    const auto secret = DirectoryContents(shared.secret);
    const ProcessResult run = RunBinary(testing::KesdolBinary(), option, shared.board);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot create " + label + ": " + LinkRule(account, "top.out") + "\n");
    EXPECT_EQ(DirectoryContents(shared.secret), secret);
  }
}

// The sysop's own links, and root's, are followed as before.
TEST(TrustBetweenAccountsTest, ALinkOfRootsIsFollowed) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  const SharedBoard shared(account);
  std::filesystem::create_directory(shared.scratch / "store");
  ASSERT_EQ(::symlink("../store/top.bbs", (shared.board + "/topusers.bbs").c_str()), 0);
  const ProcessResult run = RunKesdol(shared.board);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(FileExists(shared.scratch / "store/top.bbs"));
  EXPECT_TRUE(std::filesystem::is_symlink(shared.board + "/topusers.bbs"));
}

// A bulletin path that leads to a block device is refused; a character device is written.
TEST(TrustBetweenAccountsTest, ABlockDeviceIsNeverWritten) {
  KESDOL_SKIP_UNLESS_ROOT();
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.ansi_bulletin_path = "/dev/null";
  configuration.WriteTo(scratch.path());
  WriteUsers(scratch / "users.dat");
  // A device number that no device of this machine need answer to: nothing is ever opened.
  ASSERT_EQ(::mknod((scratch / "disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)), 0);
  ASSERT_EQ(::symlink("disk", (scratch / "topusers.bbs").c_str()), 0);
  const ProcessResult run = RunKesdol(scratch.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "kesdol: cannot write \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): it "
            "is a block device, which is never written\n");

  std::filesystem::remove(scratch / "topusers.bbs");
  const ProcessResult written = RunKesdol(scratch.path());
  EXPECT_EQ(written.exit_status, 0) << written.errors;
}

// kesdol-view's pages go where the sysop said, not where a link of the web folder's owner leads.
TEST(TrustBetweenAccountsTest, KesdolViewFollowsNoLinkOfAnotherAccountInAWebFolder) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  const SharedBoard shared(account);
  ASSERT_EQ(RunKesdol(shared.board).exit_status, 0);
  const std::string web = shared.scratch / "www";
  std::filesystem::create_directory(web);
  EXPECT_EQ(::chown(web.c_str(), account.uid(), account.gid()), 0);
  LinkAs(account, shared.secret + "/file", web + "/top.html");
  LinkAs(account, shared.secret + "/page", web + "/top-1.png");
  const auto secret = DirectoryContents(shared.secret);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--html", web + "/top.html", shared.board + "/topusers.ans"},
        std::vector<std::string>{"--png", web + "/top", shared.board + "/topusers.ans"}}) {
    SCOPED_TRACE(arguments[0]);
    const ProcessResult run = RunBinary(testing::KesdolViewBinary(), arguments, shared.board);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("is owned by " + account.name()), std::string::npos) << run.errors;
    EXPECT_EQ(DirectoryContents(shared.secret), secret);
  }
}

// A successful run as root removes only what kesdol made: the sysop's files named after a
// bulletin, and another account's files, whatever their names, stay.
TEST(TrustBetweenAccountsTest, NothingKesdolDidNotMakeIsRemoved) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  const SharedBoard shared(account);
  const std::vector<std::string> others = {".topusers.bbs.backup", ".topusers.bbs.201412",
                                           ".topusers.ans.Xy12Ab", ".kesdol-Xy12Ab34"};
  for (const std::string& name : others) {
    const std::string path = shared.board + "/" + name;
    ASSERT_EQ(account.RunAs([&] {
      std::ofstream(path) << "not kesdol's";
      return 0;
    }),
              0);
  }
  WriteBytes(shared.board + "/.topusers.bbs.mine", "the sysop's");
  const ProcessResult run = RunKesdol(shared.board);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  for (const std::string& name : others) EXPECT_TRUE(FileExists(shared.board + "/" + name)) << name;
  EXPECT_TRUE(FileExists(shared.board + "/.topusers.bbs.mine"));
}

// A run of kesdol in `directory` under strace, stopped (SIGSTOP) as it makes its first fsync,
// which syncs its first temporary file, the MONO bulletin's; Continue lets it end. The trace
// goes to `directory` + ".strace": a traced process stops at every system call, so only the
// fsync's line in the trace tells that the stop is the one injected after it.
class RunStoppedAtFirstSync {
 public:
  explicit RunStoppedAtFirstSync(const std::string& directory)
      : trace_(directory + ".strace"), run_(directory, {}, testing::StraceBinary(), [&] {
          std::vector<std::string> arguments = testing::StraceArguments(
              {"-o", trace_, "-e", "trace=fsync", "-e", "inject=fsync:signal=SIGSTOP:when=1"});
          arguments.push_back(testing::KesdolBinary());
          return arguments;
        }()) {
    while (stopped_ < 0) {
      const char strace = State(run_.pid());
      if (strace == 'Z' || strace == 'X') {
        const ProcessResult ended = run_.Wait();
        ADD_FAILURE() << "the run ended before it stopped: " << ended.exit_status << " "
                      << ended.errors;
        return;
      }
      std::ifstream children("/proc/" + std::to_string(run_.pid()) + "/task/" +
                             std::to_string(run_.pid()) + "/children");
      pid_t child = -1;
      if (children >> child && (State(child) == 't' || State(child) == 'T') && Synced()) {
        stopped_ = child;
      }
      if (stopped_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ProcessResult Continue() {
    // A tracing stop looks like the stop itself: continued until it has ended.
    while (stopped_ >= 0 && State(stopped_) != 'X') {
      ::kill(stopped_, SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return run_.Wait();
  }

 private:
  // The state letter of `pid` in /proc, or 'X' when it is gone.
  static char State(pid_t pid) {
    std::string stat;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
    const std::size_t at = stat.rfind(')') + 2;
    return at < stat.size() ? stat[at] : 'X';
  }

  bool Synced() const {
    std::stringstream trace;
    trace << std::ifstream(trace_).rdbuf();
    return trace.str().find("fsync(") != std::string::npos;
  }

  std::string trace_;
  testing::BackgroundKesdol run_;
  pid_t stopped_ = -1;
};

// Two boards whose kesdol.cfg names the same bulletins (one kesdol.cfg shared through a link):
// the second run's clearing of leftovers passes over the temporary file the first is writing,
// and both succeed.
TEST(TrustBetweenAccountsTest, TwoBoardsSharingBulletinPathsBothSucceed) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  std::filesystem::create_directory(scratch / "bulletins");
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = scratch / "bulletins/topusers.bbs";
  configuration.ansi_bulletin_path = scratch / "bulletins/topusers.ans";
  for (const char* board : {"first", "second"}) {
    std::filesystem::create_directory(scratch / board);
    configuration.WriteTo(scratch / board);
    WriteUsers(scratch / board + "/users.dat");
  }
  // The first run stops as it syncs its first temporary file, the MONO bulletin's.
  RunStoppedAtFirstSync first(scratch / "first");
  const ProcessResult second = RunKesdol(scratch / "second");
  EXPECT_EQ(second.exit_status, 0) << second.errors;
  const ProcessResult first_run = first.Continue();
  EXPECT_EQ(first_run.exit_status, 0) << first_run.errors;
  EXPECT_EQ(ListDirectory(scratch / "bulletins"),
            (std::vector<std::string>{"topusers.ans", "topusers.bbs"}));
}

// A folder link switched while a bulletin is written (the usual atomic deploy, "current" from
// one release to the next): the bulletin being written goes whole into the folder it was begun
// in, the next into the folder the link now names, and no temporary file is left.
TEST(TrustBetweenAccountsTest, AFolderLinkSwitchedDuringTheRunLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  std::filesystem::create_directory(scratch / "rel1");
  std::filesystem::create_directory(scratch / "rel2");
  std::filesystem::create_directory_symlink("rel1", scratch / "current");
  std::filesystem::create_directory(scratch / "board");
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = scratch / "current/topusers.bbs";
  configuration.ansi_bulletin_path = scratch / "current/topusers.ans";
  configuration.WriteTo(scratch / "board");
  WriteUsers(scratch / "board/users.dat");
  RunStoppedAtFirstSync run(scratch / "board");
  std::filesystem::create_directory_symlink("rel2", scratch / "current.new");
  std::filesystem::rename(scratch / "current.new", scratch / "current");
  const ProcessResult ended = run.Continue();
  EXPECT_EQ(ended.exit_status, 0) << ended.errors;
  EXPECT_EQ(ListDirectory(scratch / "rel1"), std::vector<std::string>{"topusers.bbs"});
  EXPECT_EQ(ListDirectory(scratch / "rel2"), std::vector<std::string>{"topusers.ans"});
}

// A bulletin path that names the run's own standard output goes there after what it holds: a log
// appended to keeps its lines, and a pipe gets the bulletin.
TEST(TrustBetweenAccountsTest, TheRunsOwnStreamIsWrittenAsAStream) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = "/dev/stdout";
  configuration.WriteTo(scratch.path());
  WriteUsers(scratch / "users.dat");
  WriteBytes(scratch / "kesdol.log", "last night's run\n");
  ProcessResult logged = RunBinary(
      "/bin/sh", {"-c", "exec " + testing::KesdolBinary() + " >>kesdol.log"}, scratch.path());
  EXPECT_EQ(logged.exit_status, 0) << logged.errors;
  const std::string log = ReadBytes(scratch / "kesdol.log");
  EXPECT_TRUE(log.starts_with("last night's run\n")) << log;

  const ProcessResult piped = RunKesdol(scratch.path());
  EXPECT_EQ(piped.exit_status, 0) << piped.errors;
  // The MONO bulletin goes into the pipe among the console's lines, and into the log alike.
  const std::string mono = " The Test Board - Top Users Statistics!\r\n\xCD";  // its first line
  EXPECT_NE(piped.output.find(mono), std::string::npos);
  EXPECT_NE(log.find(mono), std::string::npos);

  const ProcessResult page = RunBinary("/bin/sh",
                                       {"-c", "exec " + testing::KesdolViewBinary() +
                                                  " --html /dev/stdout topusers.ans >>kesdol.log"},
                                       scratch.path());
  EXPECT_EQ(page.exit_status, 0) << page.errors;
  const std::string with_page = ReadBytes(scratch / "kesdol.log");
  EXPECT_TRUE(with_page.starts_with(log));
  EXPECT_NE(with_page.find("<!DOCTYPE html>", log.size()), std::string::npos);
}

// Reasons that say what stands in the way.
TEST(TrustBetweenAccountsTest, AReasonSaysWhatStandsInTheWay) {
  KESDOL_SKIP_UNLESS_ROOT();
  ThrowawayAccount account;
  const auto as_account = testing::RunOptions{.account = account.identity()};
  {
    SCOPED_TRACE("a bulletin the account may write in a folder it may not write");
    ScratchDir scratch;
    ::chmod(scratch.path().c_str(), 0755);
    const std::string board = scratch / "board";
    std::filesystem::create_directory(board);
    ConfigurationFile configuration;
    configuration.mono_bulletin_path = "../display/topusers.bbs";
    configuration.WriteTo(board);
    WriteUsers(board + "/users.dat");
    EXPECT_EQ(::chown(board.c_str(), account.uid(), account.gid()), 0);
    for (const char* name : {"kesdol.cfg", "users.dat"}) {
      EXPECT_EQ(::chown((board + "/" + name).c_str(), account.uid(), account.gid()), 0);
    }
    std::filesystem::create_directory(scratch / "display");
    WriteBytes(scratch / "display/topusers.bbs", "old");
    EXPECT_EQ(::chown((scratch / "display/topusers.bbs").c_str(), account.uid(), account.gid()), 0);
    const ProcessResult run = RunKesdol(board, as_account);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot replace \"../display/topusers.bbs\", the MONO bulletin (line 7 of "
              "kesdol.cfg): a file is replaced whole through a new file beside it, and the folder "
              "\"../display/\" does not let " +
                  account.name() + " make one (Permission denied)\n");
    EXPECT_EQ(ReadBytes(scratch / "display/topusers.bbs"), "old");
  }
  {
    SCOPED_TRACE("a board folder that the account may not read");
    ScratchDir scratch;
    ::chmod(scratch.path().c_str(), 0755);
    const std::string board = scratch / "board";
    std::filesystem::create_directory(board);
    ConfigurationFile{}.WriteTo(board);
    EXPECT_EQ(::chown(board.c_str(), account.uid(), account.gid()), 0);
    ::chmod(board.c_str(), 0311);
    const ProcessResult run = RunKesdol(board, as_account);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot lock the board's folder, the current directory: kesdol locks it so "
              "that no second run there overlaps this one, and needs to read it for that "
              "(Permission denied)\n");
  }
  {
    SCOPED_TRACE("a bulletin that is a mount point");
    ScratchDir scratch;
    ConfigurationFile{}.WriteTo(scratch.path());
    WriteUsers(scratch / "users.dat");
    WriteBytes(scratch / "shown.bbs", "the bulletin the board shows");
    WriteBytes(scratch / "topusers.bbs", "old");
    if (::mount((scratch / "shown.bbs").c_str(), (scratch / "topusers.bbs").c_str(), nullptr,
                MS_BIND, nullptr) != 0) {
      GTEST_SKIP() << "a file cannot be bind-mounted here";
    }
    const ProcessResult run = RunKesdol(scratch.path());
    ::umount((scratch / "topusers.bbs").c_str());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "kesdol: cannot replace \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "
              "it is a mount point, which no rename can replace; mount the folder that holds it "
              "instead\n");
    EXPECT_EQ(ReadBytes(scratch / "shown.bbs"), "the bulletin the board shows");
  }
}

}  // namespace
}  // namespace kesdol
