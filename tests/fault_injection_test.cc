// Whole runs against damaged data, files in the way and failing writes. Whatever the fault, a run
// ends through the error exit with status 1 and one reason line, the user file keeps its bytes,
// the bulletins of the run before stay whole (or the new ones are complete), and nothing is left
// but the work files that the error exit keeps; nor does any fault hold a run forever. The faults
// hold for root, as CI runs: none of them rests on permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "testing/bulletin_sizes.h"
#include "testing/configuration_file.h"
#include "testing/held_fifo.h"
#include "testing/held_terminal.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::AnsiBulletinSize;
using testing::BackgroundKesdol;
using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::HeldFifo;
using testing::ListDirectory;
using testing::MonoBulletinSize;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunOptions;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WriteBytes;

using Contents = std::map<std::string, std::string>;

// ExpectFault compares the whole standard output with this string, so an error run that prints
// anything before or after this screen fails the test.
const std::string kErrorScreen =
    std::string(12, '\n') + std::string(18, ' ') + "ERROR: Exiting the Kestrelwandorlix program.\n";
// The two texts differ from each other and from what a run writes, so a bulletin that was
// truncated, replaced or swapped shows up when the directory is compared.
const std::string kEarlierMono = "the MONO bulletin of last night\r\n";
const std::string kEarlierAnsi = "the ANSI bulletin of last night\r\n";

// The board: five users. A damaged record's name fills its whole field, with no NUL to end it.
UserFileBuilder Board(std::optional<int> damaged_record = std::nullopt) {
  // The figures run against each other: calls fall as i grows while the other three counts rise.
  // Caller 1 has 19, 1, 2 and 3, Caller 5 has 15, 5, 10 and 15, so the order by calls is the
  // reverse of the order by the other counts. ColumnFilesOfTheFirst repeats these formulas, and a
  // change here must be made there too.
  UserFileBuilder users;
  for (int i = 1; i <= 5; ++i) {
    TestUser user{
        "Caller " + std::to_string(i), "Alias " + std::to_string(i), 20 - i, i, 2 * i, 3 * i};
    // 31 bytes is the full width of the name field, so no room is left for the NUL. Records count
    // from 1, as i does, so the number given here is the one the reason line names.
    if (damaged_record == i) user.name = std::string(31, 'Z');
    users.Add(user);
  }
  return users;
}

struct Bulletins {
  std::string mono;
  std::string ansi;
};

// The bulletins of the board run alone in a directory of its own.
const Bulletins& BoardBulletins() {
  // The static is set up once per process, by the first caller, and later calls get the same bytes
  // without another run. The check on the exit status is an EXPECT because an ASSERT cannot stand
  // in a function that returns a value; should that run fail, the failure is reported in whichever
  // test called first.
  static const Bulletins bulletins = [] {
    ScratchDir scratch;
    ConfigurationFile{}.WriteTo(scratch.path());
    Board().WriteTo(scratch / "users.dat");
    EXPECT_EQ(RunKesdol(scratch.path()).exit_status, 0);
    return Bulletins{ReadBytes(scratch / "topusers.bbs"), ReadBytes(scratch / "topusers.ans")};
  }();
  return bulletins;
}

std::vector<std::string> AllWorkFiles() {
  // The order of WorkFiles() is kept, and the ranked-file case below relies on it: dropping the
  // last entry has to drop ksdmsor.dat.
  const auto files = WorkFiles();
  return {files.begin(), files.end()};
}

// The five column files as the user file pass leaves them after the first `users` records of
// Board(): the names in quotes, then the counts, one line per user.
Contents ColumnFilesOfTheFirst(int users) {
  // All five names are entered even for 0 users, because a run that fails on the very first record
  // has already created the files and leaves them empty.
  Contents columns = {{"ksdname.dat", ""},
                      {"ksdcall.dat", ""},
                      {"ksdupld.dat", ""},
                      {"ksddnld.dat", ""},
                      {"ksdmess.dat", ""}};
  // For two users ksdname.dat gets the quoted names Caller 1 and Caller 2, ksdcall.dat gets 19 and
  // 18, ksdupld.dat 1 and 2, ksddnld.dat 2 and 4, ksdmess.dat 3 and 6. A board damaged at record n
  // is expected to leave the lines of its first n - 1 users.
  for (int i = 1; i <= users; ++i) {
    columns["ksdname.dat"] += "\"Caller " + std::to_string(i) + "\"\r\n";
    columns["ksdcall.dat"] += std::to_string(20 - i) + "\r\n";
    columns["ksdupld.dat"] += std::to_string(i) + "\r\n";
    columns["ksddnld.dat"] += std::to_string(2 * i) + "\r\n";
    columns["ksdmess.dat"] += std::to_string(3 * i) + "\r\n";
  }
  return columns;
}

struct Fault {
  const char* title;
  // Changes to the default settings of ConfigurationFile.
  std::function<void(ConfigurationFile&)> configure = [](ConfigurationFile&) {};
  // Runs in the board directory once the board and the earlier bulletins are in place.
  std::function<void()> arrange = [] {};
  std::string reason;  // "BOARD" standing for the board's directory
  // The work files the error exit leaves, besides any that were there before: those in
  // `work_files_written` with exactly their bytes there, those in `work_files_left` as they are.
  Contents work_files_written{};
  std::vector<std::string> work_files_left{};
  bool mono_written = false;  // the failure came after a complete MONO bulletin
  RunOptions options{};
};

void ExpectFault(const Fault& fault) {
  SCOPED_TRACE(fault.title);
  ScratchDir scratch;
  ConfigurationFile configuration;
  fault.configure(configuration);
  configuration.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  WriteBytes(scratch / "topusers.bbs", kEarlierMono);
  WriteBytes(scratch / "topusers.ans", kEarlierAnsi);
  fault.arrange();
  const Contents before = DirectoryContents(scratch.path());

  const testing::ProcessResult result = RunKesdol(scratch.path(), fault.options);

  EXPECT_EQ(result.exit_status, 1);
  std::string reason = fault.reason;
  if (const std::size_t board = reason.find("BOARD"); board != std::string::npos) {
    reason.replace(board, 5, std::filesystem::current_path().string());
  }
  EXPECT_EQ(result.errors, "kesdol: " + reason + "\n");
  EXPECT_EQ(result.output, kErrorScreen);
  // Every file as it was (the user file, the configuration, the earlier bulletins), but for the
  // work files the run wrote and a MONO bulletin completed before the failure; nothing else.
  const Contents after = DirectoryContents(scratch.path());
  Contents expected = before;
  if (fault.mono_written) expected["topusers.bbs"] = BoardBulletins().mono;
  expected.insert(fault.work_files_written.begin(), fault.work_files_written.end());
  for (const std::string& work_file : fault.work_files_left) {
    expected[work_file] = after.contains(work_file) ? after.at(work_file) : "(missing)";
  }
  EXPECT_EQ(after, expected);
}

std::string NineSettings() {
  const std::string ten = ConfigurationFile{}.Bytes();
  // The search starts three bytes before the end, which steps over the final CR LF and finds the
  // one that ends the ninth setting; the 2 keeps that line end. With "a\r\nb\r\n", 6 bytes long,
  // it starts at 3, finds 1 and returns the first 3 bytes, "a\r\n".
  return ten.substr(0, ten.rfind("\r\n", ten.size() - 3) + 2);
}

// A directory that no run can remove or write over: it holds a file.
void MakeFullDirectory(const std::string& name) {
  std::filesystem::create_directory(name);
  // An empty directory would not do, since a removal that falls back on rmdir would succeed on it.
  WriteBytes(name + "/kept", "a file of someone else's");
}

TEST(FaultInjectionTest, EachFaultEndsThroughTheErrorExitWithNothingLost) {
  const std::vector<std::string> all_but_last = [] {
    std::vector<std::string> files = AllWorkFiles();
    files.pop_back();
    return files;
  }();
  const Fault faults[] = {
      {.title = "no kesdol.cfg",
       .arrange = [] { std::filesystem::remove("kesdol.cfg"); },
       .reason = "cannot open kesdol.cfg in \"BOARD\": No such file or directory"},
      {.title = "kesdol.cfg is a directory",
       .arrange =
           [] {
             std::filesystem::remove("kesdol.cfg");
             MakeFullDirectory("kesdol.cfg");
           },
       .reason = "cannot read kesdol.cfg: Is a directory"},
      {.title = "kesdol.cfg is a FIFO that nobody writes",
       .arrange =
           [] {
             std::filesystem::remove("kesdol.cfg");
             ::mkfifo("kesdol.cfg", 0644);
           },
       .reason = "kesdol.cfg ends after 0 of its 10 settings"},
      {.title = "kesdol.cfg an endless input, a link to /dev/zero",
       .arrange =
           [] {
             std::filesystem::remove("kesdol.cfg");
             std::filesystem::create_symlink("/dev/zero", "kesdol.cfg");
           },
       .reason = "a field of kesdol.cfg is longer than 32767 bytes"},
      {.title = "nine settings",
       .arrange = [] { WriteBytes("kesdol.cfg", NineSettings()); },
       .reason = "kesdol.cfg ends after 9 of its 10 settings"},
      {.title = "no user file",
       .arrange = [] { std::filesystem::remove("users.dat"); },
       .reason = "cannot open \"users.dat\", the user file (line 6 of kesdol.cfg): No such file or "
                 "directory"},
      {.title = "the user file is a FIFO that nobody writes",
       .arrange =
           [] {
             std::filesystem::remove("users.dat");
             ::mkfifo("users.dat", 0644);
           },
       .reason = "cannot read \"users.dat\", the user file (line 6 of kesdol.cfg): not a regular "
                 "file"},
      {.title = "the user file is a link to a device, /dev/zero",
       .arrange =
           [] {
             std::filesystem::remove("users.dat");
             std::filesystem::create_symlink("/dev/zero", "users.dat");
           },
       .reason = "cannot read \"users.dat\", the user file (line 6 of kesdol.cfg): not a regular "
                 "file"},
      {.title = "an unquoted comma in the board's name, an empty line 5 shifted into line 6",
       .configure =
           [](ConfigurationFile& c) {
             c.board_name = "The Aerie, Est. 1989";
             c.excluded_names[3] = "";
           },
       .reason =
           "cannot open \"\", the user file (line 6 of kesdol.cfg): No such file or directory"},
      {.title = "kesdol.cfg with LF line ends",
       .arrange =
           [] {
             std::string settings = ConfigurationFile{}.Bytes();
             std::erase(settings, '\r');
             WriteBytes("kesdol.cfg", settings);
           },
       .reason = "kesdol.cfg ends after 1 of its 10 settings: its lines end with LF alone, and "
                 "must end with CR LF"},
      {.title = "the user file in a missing directory",
       .configure = [](ConfigurationFile& c) { c.user_file_path = "data/users.dat"; },
       .reason =
           "cannot open \"data/users.dat\", the user file (line 6 of kesdol.cfg): No such file "
           "or directory"},
      {.title = "the user file path is a directory",
       .configure = [](ConfigurationFile& c) { c.user_file_path = "boards"; },
       .arrange = [] { MakeFullDirectory("boards"); },
       .reason = "cannot read \"boards\", the user file (line 6 of kesdol.cfg): Is a directory"},
      {.title = "a user file one byte beyond what can be tabled, a failed run's column file beside",
       .arrange =
           [] {
             UserFileBuilder users;
             for (int i = 0; i < 2339; ++i) users.Add({.name = "Caller", .calls = i});
             users.AddBytes(std::string(128, 'X')).WriteTo("users.dat");
             WriteBytes("ksdname.dat", "\"left by a failed run\"\r\n");  // never touched
           },
       .reason = "\"users.dat\", the user file (line 6 of kesdol.cfg) holds 598912 bytes; at most "
                 "598911 bytes (2339 users) can be tabled"},
      {.title = "the user file under the name of a work file",
       .configure = [](ConfigurationFile& c) { c.user_file_path = "ksdcall.dat"; },
       .arrange = [] { Board().WriteTo("ksdcall.dat"); },
       .reason =
           "cannot read \"ksdcall.dat\", the user file (line 6 of kesdol.cfg): it is the work "
           "file ksdcall.dat, which the run rewrites and deletes"},
      {.title = "no NUL in the first record's name",
       .arrange = [] { Board(1).WriteTo("users.dat"); },
       .reason =
           "\"users.dat\", the user file (line 6 of kesdol.cfg) is damaged: the name of record "
           "1 does not end within its 31 bytes",
       .work_files_written = ColumnFilesOfTheFirst(0)},
      {.title = "no NUL in a middle record's name",
       .arrange = [] { Board(3).WriteTo("users.dat"); },
       .reason =
           "\"users.dat\", the user file (line 6 of kesdol.cfg) is damaged: the name of record "
           "3 does not end within its 31 bytes",
       .work_files_written = ColumnFilesOfTheFirst(2)},
      {.title = "no NUL in the last record's name",
       .arrange = [] { Board(5).WriteTo("users.dat"); },
       .reason =
           "\"users.dat\", the user file (line 6 of kesdol.cfg) is damaged: the name of record "
           "5 does not end within its 31 bytes",
       .work_files_written = ColumnFilesOfTheFirst(4)},
      {.title = "the MONO bulletin in a missing directory",
       .configure = [](ConfigurationFile& c) { c.mono_bulletin_path = "missing/topusers.bbs"; },
       .reason =
           "cannot create \"missing/topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "
           "No such file or directory",
       .work_files_left = AllWorkFiles()},
      {.title = "the ANSI bulletin in a missing directory",
       .configure = [](ConfigurationFile& c) { c.ansi_bulletin_path = "missing/topusers.ans"; },
       .reason =
           "cannot create \"missing/topusers.ans\", the ANSI bulletin (line 8 of kesdol.cfg): "
           "No such file or directory",
       .work_files_left = AllWorkFiles(),
       .mono_written = true},
      {.title = "an empty MONO bulletin path",
       .configure = [](ConfigurationFile& c) { c.mono_bulletin_path = ""; },
       .reason = "cannot create \"\", the MONO bulletin (line 7 of kesdol.cfg): No such file or "
                 "directory",
       .work_files_left = AllWorkFiles()},
      {.title = "the disk full while the MONO bulletin is written",
       .reason =
           "cannot write \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): File too "
           "large",
       .work_files_left = AllWorkFiles(),
       .options = {.file_size_limit = 1000}},
      {.title = "the disk full while the ANSI bulletin is written",
       .reason =
           "cannot write \"topusers.ans\", the ANSI bulletin (line 8 of kesdol.cfg): File too "
           "large",
       .work_files_left = AllWorkFiles(),
       .mono_written = true,
       .options = {.file_size_limit = 1600}},
      {.title = "a column file left as a directory that cannot be removed",
       .arrange = [] { MakeFullDirectory("ksdname.dat"); },
       .reason = "cannot remove ksdname.dat: Is a directory"},
      {.title = "a ranked file left as a directory that cannot be removed",
       .arrange = [] { MakeFullDirectory("ksdmsor.dat"); },
       .reason = "cannot remove ksdmsor.dat: Is a directory",
       .work_files_left = all_but_last},
      {.title = "control bytes in a path, in the reason",
       .configure =
           [](ConfigurationFile& c) {
             c.mono_bulletin_path = "\"new\x1b[2J\nnight/topusers.bbs\"";
           },
       .reason = "cannot create \"new?[2J?night/topusers.bbs\", the MONO bulletin (line 7 of "
                 "kesdol.cfg): No such file or directory",
       .work_files_left = AllWorkFiles()},
  };
  for (const Fault& fault : faults) ExpectFault(fault);
}

// A log pipe closed before the run ends takes the console's final screen away, and nothing else.
TEST(FaultInjectionTest, AClosedOutputPipeChangesNoOutcome) {
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  RunOptions unread;
  // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default, or else
  // fails with EPIPE. Neither may show in the exit status or on the error stream.
  unread.output_unread = true;

  const testing::ProcessResult success = RunKesdol(scratch.path(), unread);
  EXPECT_EQ(success.exit_status, 0);
  EXPECT_EQ(success.errors, "");
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), BoardBulletins().mono);
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), BoardBulletins().ansi);

  // The same directory with record 3 damaged, to see that the error exit, whose screen is lost
  // too, still reports status 1 and its reason.
  Board(3).WriteTo(scratch / "users.dat");
  const testing::ProcessResult failure = RunKesdol(scratch.path(), unread);
  EXPECT_EQ(failure.exit_status, 1);
  EXPECT_EQ(failure.errors,
            "kesdol: \"users.dat\", the user file (line 6 of kesdol.cfg) is damaged: the name of "
            "record 3 "
            "does not end within its 31 bytes\n");
}

// A terminal named as the MONO bulletin whose output is held by XOFF (Ctrl-S, or a serial line's
// flow control) takes nothing: the run fails within the bound that kesdol(1) states, never
// hangs. The wait for the terminal is strace's to end at once, as if the bound had passed.
TEST(FaultInjectionTest, AHeldTerminalFailsTheRunWithinTheBound) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  const testing::HeldTerminal held;
  const std::string& terminal = held.path();

  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = terminal;
  configuration.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  const testing::ProcessResult run = testing::RunKesdolTraced(
      scratch.path(),
      {"-o", scratch / "trace", "-e", "trace=poll", "-e", "inject=poll:retval=0:when=1"});

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "kesdol: cannot write \"" + terminal +
                            "\", the MONO bulletin (line 7 of kesdol.cfg): the device took no "
                            "byte for 10 seconds\n");
  EXPECT_NE(ReadBytes(scratch / "trace").find(", events=POLLOUT}], 1, 10000) = 0"),
            std::string::npos)
      << ReadBytes(scratch / "trace");
}

TEST(FaultInjectionTest, TheLargestBoardThatCanBeTabledGivesFullBulletins) {
  ScratchDir scratch;
  const ConfigurationFile configuration;
  configuration.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int i = 0; i < 2339; ++i) users.Add({.name = "Caller " + std::to_string(i), .calls = i});
  // 127 bytes on top of 598784 give 598911, exactly the limit. They are less than a whole record,
  // and the run must succeed in spite of them.
  users.AddBytes(std::string(127, 'X')).WriteTo(scratch / "users.dat");

  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ReadBytes(scratch / "users.dat"), users.bytes());
  const std::size_t b = configuration.board_name.size();
  // The second argument is the number of users listed: 12 here, though the board has 2339, and 5
  // for the board of five in the next test.
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs").size(), MonoBulletinSize(b, 12));
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans").size(), AnsiBulletinSize(b, 12));
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
}

// Someone removes a work file while the run writes its bulletins: the deletions stop there, the
// files before it gone and those after it kept, and the bulletins are complete.
TEST(FaultInjectionTest, AWorkFileRemovedBeforeTheDeletionsStopsThem) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  // The name is 3021 bytes long, to make the MONO bulletin larger than the FIFO can hold, so that
  // the run blocks while writing it.
  configuration.board_name = "The Long Night Board " + std::string(3000, '*');
  configuration.mono_bulletin_path = "mono.fifo";
  configuration.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  // The FIFO has to exist before the run starts, as it stands at the path the run opens for its
  // MONO bulletin.
  HeldFifo mono(scratch / "mono.fifo");

  // The run has to go on in the background, because this test is what empties the FIFO; waiting
  // for the run here would never end.
  BackgroundKesdol run(scratch.path());
  // Once the FIFO is full the run is held in the middle of the MONO bulletin, with its work files
  // made and their deletion still to come. That makes the removal below independent of timing.
  ASSERT_TRUE(mono.WaitUntilFull());
  ASSERT_TRUE(std::filesystem::remove(scratch / "ksdcout.dat"));
  // Reading lets the run go on, so it must come before Wait, or each side would wait for the
  // other.
  EXPECT_EQ(mono.ReadToEnd().size(), MonoBulletinSize(configuration.board_name.size(), 5));
  const testing::ProcessResult result = run.Wait();

  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "kesdol: cannot delete ksdcout.dat: No such file or directory\n");
  EXPECT_EQ(ReadBytes(scratch / "users.dat"), Board().bytes());
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans").size(),
            AnsiBulletinSize(configuration.board_name.size(), 5));
  // The five column files, deleted before ksdcout.dat, are gone, and the seven ranked files whose
  // turn comes after it remain. A change in the order of the deletions changes this list.
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "ksdcsor.dat", "ksddout.dat", "ksddsor.dat",
                                      "ksdmout.dat", "ksdmsor.dat", "ksduout.dat", "ksdusor.dat",
                                      "mono.fifo", "topusers.ans", "users.dat"}));
}

// The run after a failed one reads none of the failed run's lines: its bulletins are those of the
// board alone, and it leaves no work file.
TEST(FaultInjectionTest, StaleWorkFilesOfAFailedRunChangeNothing) {
  struct FailedRun {
    const char* title;
    std::function<void()> fail;  // a run that fails and leaves work files
    std::function<void()> repair;
  };
  // The two failures leave different remains: the first just the column files, with the lines of
  // two users, the second the full set of work files.
  const FailedRun failed_runs[] = {
      {"failed in the middle of the records", [] { Board(3).WriteTo("users.dat"); },
       [] { Board().WriteTo("users.dat"); }},
      {"failed at the MONO bulletin",
       [] {
         ConfigurationFile configuration;
         configuration.mono_bulletin_path = "missing/topusers.bbs";
         configuration.WriteTo(".");
       },
       [] { ConfigurationFile{}.WriteTo("."); }},
  };
  for (const FailedRun& failed_run : failed_runs) {
    SCOPED_TRACE(failed_run.title);
    ScratchDir scratch;
    ConfigurationFile{}.WriteTo(scratch.path());
    Board().WriteTo(scratch / "users.dat");
    failed_run.fail();
    // These two ASSERTs check the setup: without a failed run and a column file left by it, the
    // second run would meet nothing stale and the test would prove nothing.
    ASSERT_EQ(RunKesdol(scratch.path()).exit_status, 1);
    ASSERT_TRUE(testing::FileExists(scratch / "ksdname.dat"));
    // The repair restores the input alone and leaves the stale work files for the next run to deal
    // with.
    failed_run.repair();

    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), BoardBulletins().mono);
    EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), BoardBulletins().ansi);
    EXPECT_EQ(
        ListDirectory(scratch.path()),
        (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
  }
}

TEST(FaultInjectionTest, TheSameRunTwiceGivesTheSameBulletins) {
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  Board().WriteTo(scratch / "users.dat");
  // The second pass finds the bulletins of the first in place and must replace them, not add to
  // them.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    // Comparing names and bytes of the whole directory also shows that neither run changed its
    // input or left a work file.
    EXPECT_EQ(DirectoryContents(scratch.path()),
              (Contents{{"kesdol.cfg", ConfigurationFile{}.Bytes()},
                        {"topusers.ans", BoardBulletins().ansi},
                        {"topusers.bbs", BoardBulletins().mono},
                        {"users.dat", Board().bytes()}}));
  }
}

}  // namespace
}  // namespace kesdol
