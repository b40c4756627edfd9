// The text files' behaviour that only POSIX shows: links, FIFOs, devices, permissions and
// owners, limits on a process, and signals.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"
#include "text/text_file.h"

namespace kesdol {
namespace {

using ::testing::ElementsAre;
using testing::FileExists;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

mode_t PermissionBits(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Runs `work` in a child process and gives the reason of the RunError that ended it, or "" when
// it finished without one. Whatever `work` changes of its process stays in the child.
std::string ReasonInChild(const std::function<void()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return "";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string reason;
    try {
      work();
    } catch (const RunError& error) {
      reason = error.what();
    }
    const bool told =
        ::write(ends[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
    ::_exit(told ? 0 : 1);
  }
  ::close(ends[1]);
  std::string reason;
  char chunk[256];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) reason.append(chunk, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
  return reason;
}

// Lets no file of this process grow past `limit` bytes, with SIGXFSZ ignored, so that a write
// beyond the limit fails the way it does on a full disk. For a child of ReasonInChild.
void LimitFileSize(rlim_t limit) {
  const rlimit file_size{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &file_size);
  ::signal(SIGXFSZ, SIG_IGN);
}

// ----- Reading fields

TEST(TextFileTest, AnEndlessInputEndsTheReading) {
  InputFile fields = OpenRead("/dev/zero");
  EXPECT_THAT([&] { fields.ReadField(); },
              ThrowsMessage<RunError>(StrEq("a field of /dev/zero is longer than 32767 bytes")));
  InputFile lines = OpenRead("/dev/zero");
  EXPECT_THAT([&] { lines.ReadLine(); },
              ThrowsMessage<RunError>(StrEq("a line of /dev/zero is longer than 32767 bytes")));
}

// ----- The reasons a sysop reads

struct ReasonCase {
  std::function<void()> action;
  std::string reason;
};

// Runs as an ordinary account when the tests run as the superuser, to whom nothing is denied.
void BecomeAnOrdinaryAccount() {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
}

// The files are the superuser's, so that the ordinary account meets another account's files.
TEST(RunErrorReasonTest, AccessDeniedNamesTheFile) {
  KESDOL_SKIP_UNLESS_ROOT();
  ScratchDir scratch;
  ::chmod(".", 0755);  // an ordinary account may look into the directory, but not write it
  WriteBytes("secret.txt", "x");
  ::chmod("secret.txt", 0000);
  std::filesystem::create_directory("locked");
  WriteBytes("locked/kept.txt", "x");
  ::chmod("locked", 0555);
  const ReasonCase cases[] = {
      {[] { OpenRead("secret.txt"); }, "cannot open secret.txt: Permission denied"},
      {[] { OpenWrite("secret.txt"); }, "cannot create secret.txt: Permission denied"},
      {[] { OpenWrite("locked/new.txt"); }, "cannot create locked/new.txt: Permission denied"},
      {[] {
         ClearedFolders folders;
         OpenReplace("locked/kept.txt", folders);
       },
       "cannot create locked/kept.txt: Permission denied"},
      {[] { DeleteFile("locked/kept.txt"); }, "cannot delete locked/kept.txt: Permission denied"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(ReasonInChild([&] {
                BecomeAnOrdinaryAccount();
                c.action();
              }),
              c.reason);
  }
  EXPECT_THAT(ListDirectory("locked"), ElementsAre("kept.txt"));
}

TEST(RunErrorReasonTest, NoMoreFilesCanBeOpened) {
  ScratchDir scratch;
  WriteBytes("a.txt", "x");
  const std::string reason = ReasonInChild([] {
    // The limit is lifted again as the RunError leaves: UndefinedBehaviorSanitizer checks the
    // error's type through a pipe of its own when it is caught.
    struct NoMoreFiles {
      rlimit before{};
      NoMoreFiles() {
        ::getrlimit(RLIMIT_NOFILE, &before);
        const rlimit none{0, before.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &none);
      }
      ~NoMoreFiles() { ::setrlimit(RLIMIT_NOFILE, &before); }
    } no_more_files;
    OpenRead("a.txt");
  });
  EXPECT_EQ(reason, "cannot open a.txt: Too many open files");
}

// ----- A full disk

TEST(WriteFailureTest, AFullDiskIsAnErrorAndKeepsWhatFitted) {
  ScratchDir scratch;
  const std::string reason = ReasonInChild([] {
    LimitFileSize(1000);
    OutputFile file = OpenWrite("big.txt");
    file.WriteText(std::string(200000, 'b'));
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot write big.txt: File too large");
  EXPECT_EQ(ReadBytes("big.txt"), std::string(1000, 'b'));
}

TEST(WriteFailureTest, AFailureMayFirstBeSeenWhenClosing) {
  ScratchDir scratch;
  const std::string reason = ReasonInChild([] {
    LimitFileSize(100);
    OutputFile file = CreateWorkFile("small.txt");
    file.WriteText(std::string(500, 's'));
    ::close(::creat("buffered", 0600));  // the bytes are still held: nothing has failed yet
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot write small.txt: File too large");
  EXPECT_TRUE(FileExists("buffered"));
  EXPECT_EQ(ReadBytes("small.txt"), std::string(100, 's'));
}

// ----- Work files

// Whatever stands at a work file's name is removed, never written through: a file outside the
// run keeps its bytes whatever kind of link to it was left there.
TEST(CreateWorkFileTest, WhatStandsAtTheNameIsReplacedNeverWrittenThrough) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"a longer file", [] { WriteBytes("work.dat", std::string(500, 'o')); }},
      {"a symbolic link to a file outside",
       [] { EXPECT_EQ(::symlink("outside/victim.txt", "work.dat"), 0); }},
      {"a symbolic link to a file not yet there",
       [] { EXPECT_EQ(::symlink("outside/new.txt", "work.dat"), 0); }},
      {"a hard link to a file outside",
       [] { EXPECT_EQ(::link("outside/victim.txt", "work.dat"), 0); }},
      {"a FIFO that nobody reads", [] { ::mkfifo("work.dat", 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    std::filesystem::create_directory("outside");
    WriteBytes("outside/victim.txt", "the board's data");
    c.plant();
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteLine("this run's line");
    file.CloseFile();
    struct stat status {};
    ASSERT_EQ(::lstat("work.dat", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_EQ(ReadBytes("work.dat"), "this run's line\r\n");
    EXPECT_EQ(ReadBytes("outside/victim.txt"), "the board's data");
    EXPECT_THAT(ListDirectory("outside"), ElementsAre("victim.txt"));
  }
}

TEST(CreateWorkFileTest, ADirectoryAtTheNameIsAnError) {
  ScratchDir scratch;
  std::filesystem::create_directories("work.dat/inside");
  EXPECT_THAT([] { CreateWorkFile("work.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot remove work.dat: Is a directory")));
  EXPECT_THAT([] { RemoveWorkFile("work.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot remove work.dat: Is a directory")));
  RemoveWorkFile("missing.dat");  // nothing there is fine
}

// A work file is read back through the descriptor it was written with: whatever is put at its
// name meanwhile, a link to another file's lines or nothing, is never read in its place.
TEST(ReadBackTest, AWorkFileIsReadBackWhateverStandsAtItsNameSince) {
  ScratchDir scratch;
  WriteBytes("other.txt", "another file's line\r\n");
  for (const auto& [what, replace] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"a link", [] { EXPECT_EQ(::symlink("other.txt", "work.dat"), 0); }},
           {"nothing", [] {}}}) {
    SCOPED_TRACE(what);
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteLine("its own line");
    file.WriteText("and a last one");
    ASSERT_EQ(::unlink("work.dat"), 0);
    replace();
    InputFile back = std::move(file).ReadBack();
    EXPECT_EQ(back.ReadLine(), "its own line");
    EXPECT_EQ(back.ReadLine(), "and a last one");
    EXPECT_TRUE(back.AtEnd());
    RemoveWorkFile("work.dat");
  }
  EXPECT_EQ(ReadBytes("other.txt"), "another file's line\r\n");
}

// What the writer of a work file knows of its lines holds only for bytes that read back exactly as
// it wrote them: a change through another descriptor of the same file, even of one byte, tells.
TEST(ReadBackTest, TellsWhetherAWorkFileReadsBackAsItWasWritten) {
  struct Case {
    const char* what;
    std::string written;
    std::function<void(int)> change;  // through a descriptor of the same file
    bool as_written;
  };
  const Case cases[] = {
      {"nothing changed", "\"Ann\"\r\n12\r\n", [](int) {}, true},
      {"one byte changed", "\"Ann\"\r\n12\r\n",
       [](int fd) { EXPECT_EQ(::pwrite(fd, "B", 1, 1), 1); }, false},
      {"a byte added", "\"Ann\"\r\n12\r\n", [](int fd) { EXPECT_EQ(::pwrite(fd, "3", 1, 11), 1); },
       false},
      {"cut short", "\"Ann\"\r\n12\r\n", [](int fd) { EXPECT_EQ(::ftruncate(fd, 7), 0); }, false},
      {"a 0x1A written, which ends the content",
       "12\r\n\x1a"
       "13\r\n",
       [](int) {}, false},
      {"nothing written", "", [](int) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteText(c.written);
    InputFile back = std::move(file).ReadBack();
    const int other = ::open("work.dat", O_WRONLY);
    ASSERT_GE(other, 0);
    c.change(other);
    ::close(other);
    EXPECT_EQ(back.AsWritten(), c.as_written);
    // Either way the lines read are the file's.
    EXPECT_EQ(back.Content(), ReadBytes("work.dat").substr(0, ReadBytes("work.dat").find('\x1a')));
  }
  ScratchDir scratch;
  WriteBytes("read.dat", "12\r\n");
  EXPECT_FALSE(OpenRead("read.dat").AsWritten()) << "a file opened to be read was written by none";
}

// A reader of a work file's first lines reads its head first and the rest only when it goes past
// it: the lines are those the whole file gives, wherever a part ends.
TEST(ReadBackTest, AFileReadBackByItsHeadGivesTheLinesOfTheWholeFile) {
  constexpr std::size_t kHead = 4096;
  std::string lines;
  for (int i = 0; lines.size() < 2 * kHead; ++i) {
    lines += " Ranked user " + std::to_string(i) + std::string(20, ' ') + "12\r\n";
  }
  const std::pair<const char*, std::string> cases[] = {
      {"shorter than the head", "first\r\nsecond\r\n"},
      {"lines across the head's end", lines},
      {"CR at the head's last byte, LF after it", std::string(kHead - 1, 'a') + "\r\nnext\r\n"},
      {"the head exactly", std::string(kHead - 2, 'b') + "\r\n"},
      {"a byte past the head", std::string(kHead - 1, 'c') + "\r\n"},
      {"a line longer than the head", std::string(kHead + 900, 'd') + "\r\nlast\r\n"},
      {"a 0x1A inside the head", "kept\r\n\x1a" + lines},
      {"a 0x1A past the head", lines.substr(0, kHead + 100) + "\x1a" + lines},
      {"NUL bytes across the head's end",
       std::string(kHead - 3, 'e') + std::string(6, '\0') + "f\r\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ScratchDir scratch;
    WriteBytes("whole.dat", bytes);
    InputFile whole = OpenRead("whole.dat");
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteText(bytes);
    InputFile head = std::move(file).ReadBackHead(kHead);
    while (!whole.AtEnd()) {
      ASSERT_FALSE(head.AtEnd());
      ASSERT_EQ(head.ReadLine(), whole.ReadLine());
    }
    EXPECT_TRUE(head.AtEnd());
  }
}

TEST(ReadBackTest, AFileReadBackByItsHeadThatHasGrownIsAnError) {
  constexpr std::size_t kHead = 4096;
  for (const std::size_t size : {std::size_t{100}, kHead + 100}) {
    SCOPED_TRACE(size);
    ScratchDir scratch;
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteText(std::string(size - 2, 'a') + "\r\n");
    InputFile head = std::move(file).ReadBackHead(kHead);
    const int other = ::open("work.dat", O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    EXPECT_EQ(::write(other, "more\r\n", 6), 6);
    ::close(other);
    EXPECT_EQ(head.ReadLine(), std::string(size - 2, 'a'));
    EXPECT_THAT([&] { head.ReadLine(); },
                ThrowsMessage<RunError>(
                    StrEq("cannot read work.dat: it has grown since the run wrote it")));
  }
}

// ----- Replacing a file whole

TEST(OpenReplaceTest, AFailedWriteLeavesTheOldFileWhole) {
  // Failing while writing, and failing only when the last bytes are written at the closing.
  for (const std::size_t size : {200000, 2000}) {
    ScratchDir scratch;
    WriteBytes("bulletin.txt", "the previous bulletin\r\n");
    const std::string reason = ReasonInChild([size] {
      LimitFileSize(1000);
      ClearedFolders folders;
      OutputFile file = OpenReplace("bulletin.txt", folders);
      file.WriteText(std::string(size, 'n'));
      file.CloseFile();
    });
    EXPECT_EQ(reason, "cannot write bulletin.txt: File too large") << size;
    EXPECT_EQ(ReadBytes("bulletin.txt"), "the previous bulletin\r\n") << size;
    EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt")) << size;
  }
}

TEST(OpenReplaceTest, PermissionBitsAreKeptOrTakenFromTheMask) {
  ScratchDir scratch;
  WriteBytes("kept.txt", "old");
  ::chmod("kept.txt", 0604);
  const mode_t previous_mask = ::umask(027);
  for (const char* name : {"kept.txt", "new.txt"}) {
    ClearedFolders folders;
    OutputFile file = OpenReplace(name, folders);
    file.WriteText("new");
    file.CloseFile();
  }
  ::umask(previous_mask);
  EXPECT_EQ(PermissionBits("kept.txt"), 0604);
  EXPECT_EQ(PermissionBits("new.txt"), 0640);
  EXPECT_EQ(ReadBytes("new.txt"), "new");
}

// A bulletin of the board's account, replaced by a run as root, stays the board's: otherwise the
// board could no longer read it. A process that may not give a file away keeps its mode.
TEST(OpenReplaceTest, TheOwnerGroupAndModeAreKept) {
  KESDOL_SKIP_UNLESS_ROOT();
  ScratchDir scratch;
  ::chmod(".", 0777);
  WriteBytes("bulletin.txt", "old");
  ASSERT_EQ(::chown("bulletin.txt", 65534, 65534), 0);
  ::chmod("bulletin.txt", 0640);
  ClearedFolders folders;
  OutputFile file = OpenReplace("bulletin.txt", folders);
  file.WriteText("new");
  file.CloseFile();
  struct stat status {};
  ASSERT_EQ(::stat("bulletin.txt", &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes("bulletin.txt"), "new");

  // The superuser's own bulletin, open to everyone, replaced by an ordinary account.
  EXPECT_EQ(::chown("bulletin.txt", 0, 0), 0);
  ::chmod("bulletin.txt", 0666);
  EXPECT_EQ(ReasonInChild([] {
              if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
              ClearedFolders folders;
              OutputFile file = OpenReplace("bulletin.txt", folders);
              file.WriteText("by an ordinary account");
              file.CloseFile();
            }),
            "");
  ASSERT_EQ(::stat("bulletin.txt", &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadBytes("bulletin.txt"), "by an ordinary account");
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
}

// What a replacement killed before its end left beside the target goes with the next
// replacement in that folder: regular files of the account's own with a name that only kesdol
// gives and that no live replacement holds locked. Nothing else is touched, the temporary files
// of other programs named after the target (as rsync names its own) among them.
TEST(OpenReplaceTest, LeftoversOfAKilledReplacementAreRemoved) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", "old");
  for (const char* name :
       {".kesdol-Ab3xZ9cd", ".kesdol-00000000", ".kesdol-Ab3xZ9c", ".kesdol-Ab3xZ9c-",
        "kesdol-Ab3xZ9cd", ".bulletin.txt.Ab3xZ9", ".bulletin.txt.backup", ".bulletin.txt.201412",
        ".kesdol-LiveRun1", ".kesdol-Others12"}) {
    WriteBytes(name, "left");
  }
  EXPECT_EQ(::symlink("bulletin.txt", ".kesdol-link9999"), 0);
  std::filesystem::create_directory(".kesdol-dir99999");
  // A replacement still being written by another run holds its file locked.
  const int live = ::open(".kesdol-LiveRun1", O_RDONLY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(".kesdol-Others12", 65534, 65534), 0);
  }
  ClearedFolders folders;
  OutputFile file = OpenReplace("bulletin.txt", folders);
  file.WriteText("new");
  file.CloseFile();
  ::close(live);
  std::vector<std::string> kept = {
      ".bulletin.txt.201412", ".bulletin.txt.Ab3xZ9", ".bulletin.txt.backup", ".kesdol-Ab3xZ9c",
      ".kesdol-Ab3xZ9c-",     ".kesdol-LiveRun1",     ".kesdol-dir99999",     ".kesdol-link9999",
      "bulletin.txt",         "kesdol-Ab3xZ9cd"};
  // Another account's file is only ever there when the test may give it away.
  if (::geteuid() == 0) kept.insert(kept.begin() + 6, ".kesdol-Others12");
  EXPECT_EQ(ListDirectory("."), kept);
}

// The temporary file's name does not grow with the target's: any name the file system takes
// can be replaced.
// Replacements that share a record of the folders cleared clear each folder once, and each
// writes in the folder its path leads to as it is made: one put in the place of a folder already
// cleared is cleared and written in itself.
TEST(OpenReplaceTest, AFolderClearedOnceIsTheOneThePathLeadsTo) {
  ScratchDir scratch;
  std::filesystem::create_directory("news");
  ClearedFolders folders;
  const auto replace = [&folders](const char* path) {
    OutputFile file = OpenReplace(path, folders);
    file.WriteText(path);
    file.CloseFile();
  };
  replace("news/first.txt");
  // Left after the folder was cleared: the same folder by another path is not read again.
  WriteBytes("news/.kesdol-Left0ver", "left");
  replace("./news/../news/second.txt");
  EXPECT_THAT(ListDirectory("news"), ElementsAre(".kesdol-Left0ver", "first.txt", "second.txt"));
  std::filesystem::rename("news", "old");
  std::filesystem::create_directory("news");
  WriteBytes("news/.kesdol-Left0ver", "left");
  replace("news/third.txt");
  EXPECT_THAT(ListDirectory("news"), ElementsAre("third.txt"));
  EXPECT_EQ(ReadBytes("news/third.txt"), "news/third.txt");
  EXPECT_THAT(ListDirectory("old"), ElementsAre(".kesdol-Left0ver", "first.txt", "second.txt"));
}

TEST(OpenReplaceTest, TheLongestNameCanBeReplaced) {
  ScratchDir scratch;
  const std::string name(255, 'n');
  WriteBytes(name, "old");
  ClearedFolders folders;
  OutputFile file = OpenReplace(name, folders);
  file.WriteText("new");
  file.CloseFile();
  EXPECT_EQ(ReadBytes(name), "new");
  EXPECT_THAT(ListDirectory("."), ElementsAre(name));
}

// A symbolic link to a file not yet there is replaced as any other: the new file appears where
// the link points only when complete, and a failed write leaves nothing there. The reason names
// the file as it was given, not the link's target.
TEST(OpenReplaceTest, ADanglingLinkGetsItsFileOnlyWhenComplete) {
  ScratchDir scratch;
  std::filesystem::create_directory("store");
  std::filesystem::create_symlink("store/bulletin.txt", "link.txt");
  std::filesystem::create_symlink("link.txt", "second.txt");
  EXPECT_EQ(ReasonInChild([] {
              LimitFileSize(1000);
              ClearedFolders folders;
              OutputFile file = OpenReplace("second.txt", folders);
              file.WriteText(std::string(2000, 'n'));
              file.CloseFile();
            }),
            "cannot write second.txt: File too large");
  EXPECT_THAT(ListDirectory("store"), ElementsAre());

  ClearedFolders folders;
  OutputFile file = OpenReplace("second.txt", folders);
  file.WriteText("new");
  EXPECT_THAT(ListDirectory("store"), ElementsAre(::testing::StartsWith(".kesdol-")));
  file.CloseFile();
  EXPECT_EQ(ReadBytes("store/bulletin.txt"), "new");
  EXPECT_THAT(ListDirectory("store"), ElementsAre("bulletin.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink("second.txt"));
}

TEST(OpenReplaceTest, AnEndlessChainOfLinksIsAnError) {
  ScratchDir scratch;
  EXPECT_EQ(::symlink("b.txt", "a.txt"), 0);
  EXPECT_EQ(::symlink("a.txt", "b.txt"), 0);
  EXPECT_THAT(
      [] {
        ClearedFolders folders;
        OpenReplace("a.txt", folders);
      },
      ThrowsMessage<RunError>(StrEq("cannot create a.txt: Too many levels of symbolic links")));
}

TEST(OpenReplaceTest, ASymbolicLinkIsReplacedAtTheFileItPointsTo) {
  ScratchDir scratch;
  std::filesystem::create_directory("boards");
  WriteBytes("boards/real.txt", "old");
  std::filesystem::create_symlink("boards/real.txt", "link.txt");
  ClearedFolders folders;
  OutputFile file = OpenReplace("link.txt", folders);
  file.WriteText("new");
  file.CloseFile();
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_EQ(std::filesystem::read_symlink("link.txt"), "boards/real.txt");
  EXPECT_EQ(ReadBytes("boards/real.txt"), "new");
  EXPECT_THAT(ListDirectory("boards"), ElementsAre("real.txt"));
  EXPECT_THAT(ListDirectory("."), ElementsAre("boards", "link.txt"));
}

TEST(OpenReplaceTest, ADeviceIsWrittenDirectly) {
  ClearedFolders folders;
  OutputFile file = OpenReplace("/dev/null", folders);
  file.WriteText("nothing");
  file.CloseFile();
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(OpenReplaceTest, AFifoIsWrittenDirectly) {
  ScratchDir scratch;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // A reader must hold the FIFO open, or opening it for writing would wait for one.
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ClearedFolders folders;
  OutputFile file = OpenReplace("pipe", folders);
  file.WriteLine("through the pipe");
  file.CloseFile();
  char bytes[64];
  const ssize_t got = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "through the pipe\r\n");
  EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
  EXPECT_THAT(ListDirectory("."), ElementsAre("pipe"));
}

TEST(OpenReplaceTest, AReadOnlyTargetIsRefused) {
  ScratchDir scratch;
  WriteBytes("locked.txt", "old");
  ::chmod("locked.txt", 0444);
  ::chmod(".", 0777);  // so that anyone could rename a new file over it
  const std::string reason = ReasonInChild([] {
    // The superuser may write any file; try it as an ordinary account, as a board's would be.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ClearedFolders folders;
    OutputFile file = OpenReplace("locked.txt", folders);
    file.WriteText("new");
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot create locked.txt: Permission denied");
  EXPECT_EQ(ReadBytes("locked.txt"), "old");
  EXPECT_THAT(ListDirectory("."), ElementsAre("locked.txt"));
}

TEST(OpenReplaceTest, RemoveAllPendingRemovesOnlyTheTemporaryFiles) {
  ScratchDir scratch;
  Replacement::RemoveAllPending();  // none is pending: nothing happens
  WriteBytes("bulletin.txt", "old");
  {
    ClearedFolders folders;
    OutputFile file = OpenReplace("bulletin.txt", folders);
    file.WriteText("new");
    OutputFile second = OpenReplace("second.txt", folders);
    OutputFile third = OpenReplace("third.txt", folders);
    EXPECT_EQ(ListDirectory(".").size(), 4u);
    Replacement::RemoveAllPending();
    EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  }
  EXPECT_EQ(ReadBytes("bulletin.txt"), "old");

  ClearedFolders folders;
  OutputFile file = OpenReplace("bulletin.txt", folders);
  file.WriteText("new");
  file.CloseFile();
  Replacement::RemoveAllPending();
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  EXPECT_EQ(ReadBytes("bulletin.txt"), "new");
}

void RemoveReplacementAndExit(int) {
  Replacement::RemoveAllPending();
  ::_exit(0);
}

TEST(OpenReplaceTest, ASignalHandlerCanRemoveTheTemporaryFile) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", "old");
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGINT, RemoveReplacementAndExit);
    ClearedFolders folders;
    OutputFile file = OpenReplace("bulletin.txt", folders);
    file.WriteText("new");
    ::raise(SIGINT);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  EXPECT_EQ(ReadBytes("bulletin.txt"), "old");
}

}  // namespace
}  // namespace kesdol
