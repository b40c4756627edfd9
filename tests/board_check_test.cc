// Whole runs of kesdol for what a sysop setting up a board meets: `kesdol --check`, which tells
// what a run would do and touches nothing; -C, which takes the run to the board's folder; and the
// notes a successful run leaves on standard error for settings that most likely do not say what
// the sysop meant.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/run_lock.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_process.h"
#include "testing/throwaway_account.h"
#include "testing/user_file_builder.h"
#include "testing/virtual_terminal.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WriteBytes;

void WriteUsers(const std::string& path) {
  UserFileBuilder()
      .Add(TestUser{"Ada Quill", "Quill", 12, 3, 4, 5})
      .Add(TestUser{"Bo Tern", "Tern", 7, 1, 0, 2})
      .Add(TestUser{"Sysop", "Sysop", 90, 9, 9, 9})
      .WriteTo(path);
}

// A board in `directory`: its kesdol.cfg's bytes, the three users and an earlier MONO bulletin.
void WriteBoard(const std::string& directory, const std::string& configuration) {
  std::filesystem::create_directories(directory);
  WriteBytes(directory + "/kesdol.cfg", configuration);
  WriteUsers(directory + "/users.dat");
  WriteBytes(directory + "/topusers.bbs", "an earlier bulletin\r\n");
}

ProcessResult RunCheck(const std::string& directory) {
  return RunBinary(testing::KesdolBinary(), {"--check"}, directory);
}

TEST(CheckTest, TellsWhatARunWouldDoAndTouchesNothing) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.include_all = "N";
  WriteBoard(scratch.path(), configuration.Bytes());
  const auto before = DirectoryContents(scratch.path());
  const ProcessResult check = RunCheck(scratch.path());
  EXPECT_EQ(check.exit_status, 0) << check.errors;
  EXPECT_EQ(check.output,
            "kesdol.cfg:\n"
            "1   board name          \"The Test Board\"\n"
            "2   excluded name       \"Sysop\"\n"
            "3   excluded name       \"Guest\"\n"
            "4   excluded name       \"New User\"\n"
            "5   excluded name       \"Test Account\"\n"
            "6   user file           \"users.dat\"\n"
            "7   MONO bulletin       \"topusers.bbs\"\n"
            "8   ANSI bulletin       \"topusers.ans\"\n"
            "9   name source         \"R\"\n"
            "10  rank excluded names \"N\"\n"
            "The user file holds 3 records, listed by their real names, the names of lines 2 to 5 "
            "left out.\n"
            "The MONO bulletin \"topusers.bbs\" would be replaced whole.\n"
            "The ANSI bulletin \"topusers.ans\" would be made.\n");
  EXPECT_EQ(check.errors, "");
  EXPECT_EQ(DirectoryContents(scratch.path()), before);
}

// Each board a run fails on: the check fails with the very reason the run gives, and leaves the
// board as it found it.
TEST(CheckTest, FailsWithTheReasonARunWouldGive) {
  struct FailingBoard {
    const char* what;
    ConfigurationFile configuration;
    std::string users;  // the user file's bytes, when not the three users
  };
  const auto with = [](auto change) {
    ConfigurationFile configuration;
    change(configuration);
    return configuration;
  };
  std::string unended(256, '\0');
  unended.replace(0, 31, std::string(31, 'A'));
  const FailingBoard boards[] = {
      {"no user file", with([](auto& c) { c.user_file_path = "missing.dat"; }), ""},
      {"a damaged record", ConfigurationFile{}, unended},
      {"a bulletin in a folder that is not there",
       with([](auto& c) { c.mono_bulletin_path = "bulletins/topusers.bbs"; }), ""},
      {"a bulletin under a file", with([](auto& c) { c.ansi_bulletin_path = "users.dat/top.ans"; }),
       ""},
      {"a bulletin that is the user file",
       with([](auto& c) { c.ansi_bulletin_path = "users.dat"; }), ""},
      {"a bulletin that is a folder", with([](auto& c) { c.mono_bulletin_path = "."; }), ""},
  };
  for (const FailingBoard& board : boards) {
    SCOPED_TRACE(board.what);
    ScratchDir scratch;
    for (const char* copy : {"check", "run"}) {
      WriteBoard(scratch / copy, board.configuration.Bytes());
      if (!board.users.empty()) WriteBytes(scratch / copy + "/users.dat", board.users);
    }
    const auto before = DirectoryContents(scratch / "check");
    const ProcessResult check = RunCheck(scratch / "check");
    const ProcessResult run = RunKesdol(scratch / "run");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.errors, run.errors);
    EXPECT_EQ(check.output, "");
    EXPECT_EQ(DirectoryContents(scratch / "check"), before);
  }
}

// The board's account, whose board folder holds a folder of root's for the bulletins: the check
// finds, as the run does, that no new file can be made there, for a bulletin that is there (its
// own, which it may write) and for one that is not.
TEST(CheckTest, AFolderThatTakesNoNewFileFailsAsTheRunFails) {
  KESDOL_SKIP_UNLESS_ROOT();
  testing::ThrowawayAccount account;
  for (const bool bulletin_there : {true, false}) {
    SCOPED_TRACE(bulletin_there ? "a bulletin there" : "no bulletin yet");
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.mono_bulletin_path = "bull/topusers.bbs";
    for (const char* copy : {"check", "run"}) {
      const std::string board = scratch / copy;
      WriteBoard(board, configuration.Bytes());
      std::filesystem::create_directory(board + "/bull");
      ASSERT_EQ(::chown(board.c_str(), account.uid(), account.gid()), 0);
      if (bulletin_there) {
        const std::string bulletin = board + "/bull/topusers.bbs";
        WriteBytes(bulletin, "the account's bulletin\r\n");
        ASSERT_EQ(::chown(bulletin.c_str(), account.uid(), account.gid()), 0);
      }
    }
    testing::RunOptions options;
    options.account = account.identity();
    const ProcessResult check =
        RunBinary(testing::KesdolBinary(), {"--check"}, scratch / "check", options);
    const ProcessResult run = RunKesdol(scratch / "run", options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("bull"), std::string::npos) << run.errors;
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.errors, run.errors);
  }
}

TEST(CheckTest, TakesTheRunsLock) {
  ScratchDir scratch;
  WriteBoard(scratch.path(), ConfigurationFile{}.Bytes());
  const int held = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const ProcessResult check = RunCheck(scratch.path());
  ::close(held);
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.errors, std::string("kesdol: ") + kRunLockHeld + "\n");
}

// -C in each spelling works in the board's folder as a run started there does, and leaves
// nothing in the folder it was started in.
TEST(DirectoryOptionTest, ARunInTheBoardsFolderFromElsewhere) {
  ScratchDir scratch;
  WriteBoard(scratch / "there", ConfigurationFile{}.Bytes());
  ASSERT_EQ(RunKesdol(scratch / "there").exit_status, 0);
  const auto expected = DirectoryContents(scratch / "there");
  const std::vector<std::vector<std::string>> spellings = {
      {"-C", "board"}, {"--directory", "board"}, {"--directory=board"}, {"-C", ".", "-C", "board"}};
  for (const std::vector<std::string>& arguments : spellings) {
    SCOPED_TRACE(arguments.front());
    std::filesystem::remove_all(scratch / "board");
    WriteBoard(scratch / "board", ConfigurationFile{}.Bytes());
    const ProcessResult run = RunBinary(testing::KesdolBinary(), arguments, scratch.path());
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(DirectoryContents(scratch / "board"), expected);
    EXPECT_EQ(testing::ListDirectory(scratch.path()), (std::vector<std::string>{"board", "there"}));
  }
}

// Without -C, a board's folder that holds no kesdol.cfg is named in the reason: a scheduler
// that starts kesdol in a folder of its own shows where kesdol looked.
TEST(DirectoryOptionTest, AMissingConfigurationNamesTheFolderItWasLookedFor) {
  ScratchDir scratch;
  const ProcessResult run = RunKesdol(scratch.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "kesdol: cannot open kesdol.cfg in \"" +
                            std::filesystem::current_path().string() +
                            "\": No such file or directory\n");
}

// The settings a run takes but that most likely do not say what the sysop meant: the run does
// what they say, ends with status 0, and says so on standard error, a line each.
TEST(SettingNotesTest, ASuccessfulRunNotesEachSettingThatSelectsNothing) {
  struct NoteCase {
    const char* what;
    std::string configuration;
    std::string notes;
  };
  const auto with = [](auto change) {
    ConfigurationFile configuration;
    change(configuration);
    return configuration.Bytes();
  };
  // A board name that an editor broke in two with a line feed alone: still ten values.
  std::string line_feed_alone = ConfigurationFile{}.Bytes();
  line_feed_alone.replace(line_feed_alone.find(' '), 1, "\n");
  const NoteCase cases[] = {
      {"settings as they should be", ConfigurationFile{}.Bytes(), ""},
      {"setting 10 N", with([](auto& c) { c.include_all = "n"; }), ""},
      {"setting 9 a word", with([](auto& c) { c.name_source = "Real"; }),
       "kesdol: note: line 9 of kesdol.cfg, the name source, is \"Real\", neither R (real names) "
       "nor A (aliases): every name in the bulletins is empty\n"},
      {"setting 9 with its explanation", with([](auto& c) {
         c.name_source = "R (real names)";
         c.include_all = "No";
       }),
       "kesdol: note: line 9 of kesdol.cfg, the name source, is \"R (real names)\", neither R "
       "(real names) nor A (aliases): every name in the bulletins is empty\n"
       "kesdol: note: line 10 of kesdol.cfg is \"No\", neither Y nor N: the bulletins rank every "
       "user, the four names of lines 2 to 5 too\n"},
      {"a Windows path", with([](auto& c) { c.mono_bulletin_path = "bull\\top.bbs"; }),
       "kesdol: note: line 7 of kesdol.cfg, the MONO bulletin, is \"bull\\top.bbs\", whose "
       "backslash is part of a file's name here, not a folder's end: a run writes the file of "
       "that whole name\n"},
      {"a line ending with LF alone", line_feed_alone,
       "kesdol: note: kesdol.cfg's lines end with LF alone, and must end with CR LF: the run read "
       "its ten values across the line ends\n"},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBoard(scratch.path(), c.configuration);
    const ProcessResult check = RunCheck(scratch.path());
    const ProcessResult run = RunKesdol(scratch.path());
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, c.notes);
    EXPECT_EQ(check.exit_status, 0) << check.errors;
    EXPECT_EQ(check.errors, c.notes);
  }
}

// On a terminal the notes stand below the final screen, which they leave whole.
TEST(SettingNotesTest, OnATerminalTheNotesStandBelowTheFinalScreen) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.name_source = "Real";
  WriteBoard(scratch.path(), configuration.Bytes());
  const testing::TerminalResult result = testing::RunKesdolOnTerminal(scratch.path());
  EXPECT_EQ(result.exit_status, 0);
  testing::VirtualTerminal terminal;
  testing::VirtualTerminal without_notes;
  terminal.Feed(result.output);
  without_notes.Feed(result.output.substr(0, result.output.find("kesdol: note: ")));
  const int cursor_row = without_notes.cursor_row();
  for (int row = 1; row < cursor_row; ++row) {
    EXPECT_EQ(terminal.RowText(row), without_notes.RowText(row)) << "row " << row;
  }
  EXPECT_EQ(terminal.TextAt(cursor_row, 1, 80) + terminal.RowText(cursor_row + 1),
            "kesdol: note: line 9 of kesdol.cfg, the name source, is \"Real\", neither R (real "
            "names) nor A (aliases): every name in the bulletins is empty");
}

}  // namespace
}  // namespace kesdol
