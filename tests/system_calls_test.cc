// What a run asks of the system beyond its files' work: nothing that only looks again at what it
// has looked at, or sets what is set already. Each run is traced whole and the calls that would
// have no effect on any file are counted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::FileExists;
using testing::ReadBytes;
using testing::RunKesdolTraced;
using testing::ScratchDir;
using testing::TraceLinesWith;
using testing::UserFileBuilder;

struct Count {
  const char* what;
  std::vector<std::string> parts;  // what a line of the trace holds
  int first_run;                   // on a board without bulletins yet
  int next_run;                    // on the same board again, its bulletins there
};

TEST(SystemCallsTest, ARunMakesNoCallWithoutAnEffectOnItsFiles) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  const Count counts[] = {
      // A new bulletin gets its mode from the process's mask as it is made, and an old one's
      // comes through the mask whole here: neither needs giving, nor does the run's own owner.
      {"the mask asked", {" umask("}, 0, 0},
      {"a mode given", {" fchmod("}, 0, 0},
      {"an owner given", {" fchown("}, 0, 0},
      // A work file is made where nothing stands; the thirteen removals are the run's last.
      {"a removal", {" unlink("}, 13, 13},
      // The user file may be a work file only by a work file's name or as a file of other names.
      {"a work file looked up", {"stat", "\"ksd"}, 0, 0},
      // A file read is opened as it is read; only a link in its place is looked at for itself.
      {"kesdol.cfg opened only for finding it", {"O_PATH", "\"kesdol.cfg\""}, 0, 0},
      {"the user file opened only for finding it", {"O_PATH", "\"users.dat\""}, 0, 0},
      // A work file is read back through the descriptor it was written with.
      {"a work file opened again", {"open", "\"ksd", "O_RDONLY"}, 0, 0},
      // kesdol.cfg is opened at once; only a failed opening looks for it (the next run's
      // check of the bulletins' paths compares them with it).
      {"kesdol.cfg looked up", {"stat", "\"kesdol.cfg\""}, 0, 1},
  };
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int i = 1; i <= 12; ++i) users.Add({.name = "Caller " + std::to_string(i), .calls = i});
  users.WriteTo(scratch / "users.dat");
  // Kept in the run's own directory, where no other test writes.
  const std::string trace_file = scratch / "calls.trace";
  for (const bool next : {false, true}) {
    SCOPED_TRACE(next ? "the next run" : "the first run");
    ASSERT_EQ(RunKesdolTraced(scratch.path(), {"-o", trace_file}).exit_status, 0);
    const std::string trace = ReadBytes(trace_file);
    for (const Count& count : counts) {
      EXPECT_EQ(TraceLinesWith(trace, count.parts), next ? count.next_run : count.first_run)
          << count.what;
    }
    // The heap the run's phases free is kept for the next: it grows a few times at most, rather
    // than growing and shrinking again around each work file's buffers.
    EXPECT_LE(TraceLinesWith(trace, {" brk("}), 4);
  }
  // What a run before left at two work files' names, a file and a link, is removed, and only
  // there: the two work files made again, as the others are made at the first try.
  testing::WriteBytes(scratch / "ksdname.dat", "\"left by a run before\"\r\n");
  ASSERT_EQ(::symlink("kesdol.cfg", (scratch / "ksdmsor.dat").c_str()), 0);
  ASSERT_EQ(RunKesdolTraced(scratch.path(), {"-o", trace_file}).exit_status, 0);
  const std::string trace = ReadBytes(trace_file);
  EXPECT_EQ(TraceLinesWith(trace, {" unlink(\"ksdname.dat\")"}), 2);
  EXPECT_EQ(TraceLinesWith(trace, {" unlink(\"ksdmsor.dat\")"}), 2);
  EXPECT_EQ(TraceLinesWith(trace, {" unlink("}), 15);
  EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"), ConfigurationFile{}.Bytes());
}

// A folder that bulletins are written in is read once for what killed runs left, however many
// are replaced in it and whatever path leads to it, and held open for them: the board's folder
// through the run lock's own descriptor of it. Every folder written in is cleared, and each
// bulletin's path is still followed for itself.
TEST(SystemCallsTest, EachFolderWrittenInIsClearedOnce) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  struct Case {
    const char* what;
    std::string mono;
    std::string ansi;    // "@" stands for the board's folder as an absolute path
    int readings;        // listings of a folder, each of two getdents64 calls
    int news_opened;     // openings of the folder "news" on the bulletins' paths
    bool board_cleared;  // of what a killed run left there
    bool news_cleared;
  };
  const Case cases[] = {
      {"both in the board's folder", "top.bbs", "top.ans", 1, 0, true, false},
      {"both at one path", "top.bbs", "top.bbs", 1, 0, true, false},
      {"both in another folder", "news/top.bbs", "news/top.ans", 1, 2, false, true},
      {"one in each", "news/top.bbs", "top.ans", 2, 1, true, true},
      {"another folder by two paths", "news/top.bbs", "./news/../news/top.ans", 1, 3, false, true},
      {"the board's folder by two paths", "top.bbs", "@/top.ans", 1, 0, true, false},
  };
  UserFileBuilder users;
  for (int i = 1; i <= 12; ++i) users.Add({.name = "Caller " + std::to_string(i), .calls = i});
  // The bulletins as a run at the usual paths writes them, for every case to match.
  ScratchDir usual;
  ConfigurationFile{.mono_bulletin_path = "top.bbs", .ansi_bulletin_path = "top.ans"}.WriteTo(
      usual.path());
  users.WriteTo(usual / "users.dat");
  ASSERT_EQ(testing::RunKesdol(usual.path()).exit_status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    ASSERT_EQ(::mkdir((scratch / "news").c_str(), 0777), 0);
    const std::string ansi = c.ansi.starts_with('@') ? scratch.path() + c.ansi.substr(1) : c.ansi;
    ConfigurationFile{.mono_bulletin_path = c.mono, .ansi_bulletin_path = ansi}.WriteTo(
        scratch.path());
    users.WriteTo(scratch / "users.dat");
    for (const char* left : {".kesdol-Left0ver", "news/.kesdol-Left0ver"}) {
      testing::WriteBytes(scratch / left, "half a bulletin");
    }
    const std::string trace_file = scratch / "calls.trace";
    ASSERT_EQ(RunKesdolTraced(scratch.path(), {"-o", trace_file}).exit_status, 0);
    const std::string trace = ReadBytes(trace_file);
    EXPECT_EQ(TraceLinesWith(trace, {" getdents64("}), 2 * c.readings);
    EXPECT_EQ(TraceLinesWith(trace, {" openat(AT_FDCWD, \".\","}), 1) << "the run lock's alone";
    EXPECT_EQ(TraceLinesWith(trace, {" openat(", "\"news\""}), c.news_opened);
    if (c.mono != c.ansi) {
      EXPECT_EQ(ReadBytes(scratch / c.mono), ReadBytes(usual / "top.bbs"));
    }
    EXPECT_EQ(ReadBytes(ansi.starts_with('/') ? ansi : scratch / ansi),
              ReadBytes(usual / "top.ans"));
    EXPECT_NE(FileExists(scratch / ".kesdol-Left0ver"), c.board_cleared);
    EXPECT_NE(FileExists(scratch / "news/.kesdol-Left0ver"), c.news_cleared);
  }
}

}  // namespace
}  // namespace kesdol
