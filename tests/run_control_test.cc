// Whole runs of kesdol for the run control: the console's screens off a terminal and on one (read
// through a real terminal emulator), the exit status and the reason of the error exit, the pause
// and its keys, and Ctrl-C and Ctrl-\.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_messages.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_process.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"
#include "testing/virtual_terminal.h"

namespace kesdol {
namespace {

using std::chrono::milliseconds;
using testing::ConfigurationFile;
using testing::KesdolBinary;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunKesdolOnTerminal;
using testing::RunOnTerminal;
using testing::RunOptions;
using testing::ScratchDir;
using testing::StraceArguments;
using testing::StraceBinary;
using testing::TerminalOptions;
using testing::TerminalResult;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::VirtualTerminal;
using testing::WriteBytes;

// A row of the final screen as plain text: the message at its column, trailing blanks dropped.
std::string Row(const ConsoleMessage& message, std::string_view text) {
  std::string row = std::string(message.column - 1, ' ') + std::string(text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}
std::string Row(const ConsoleMessage& message) { return Row(message, message.text); }

// The final screen as plain text, from its rows (1 to 25; missing rows are empty).
std::string Screen(const std::vector<std::pair<int, std::string>>& rows) {
  std::vector<std::string> lines;
  for (const auto& [row, text] : rows) {
    if (lines.size() < static_cast<std::size_t>(row)) lines.resize(row);
    lines[row - 1] = text;
  }
  std::string screen;
  for (const std::string& line : lines) screen += line + "\n";
  return screen;
}

const std::string kErrorScreen =
    Screen({{13, std::string(18, ' ') + "ERROR: Exiting the Kestrelwandorlix program."}});

// A board of two users, with every path inside the run's directory.
void WriteBoard(const ScratchDir& scratch, const ConfigurationFile& configuration) {
  configuration.WriteTo(scratch.path());
  UserFileBuilder()
      .Add(TestUser{"Ada Quill", "Quill", 12, 3, 4, 5})
      .Add(TestUser{"Bo Tern", "Tern", 7, 1, 0, 2})
      .WriteTo(scratch / "users.dat");
}

// The pause's waits in a run on a terminal, as strace shows them: the pause waits in poll, for a
// key on standard input or, while it counts the keys typed before it, for no descriptor; nothing
// else in a run polls either. A test reads from them how the pause ended, by a key or by its
// time, with no clock of its own.
struct PauseWaits {
  std::vector<std::string> calls;  // each wait's line of the trace, with its result

  // The first key the pause saw ended it: the wait that returned it was the last.
  bool EndedByAKey() const {
    const auto key = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.find("revents=POLLIN") != std::string::npos;
    });
    return key != calls.end() && key + 1 == calls.end();
  }
  bool RanItsTime() const { return !calls.empty() && calls.back().ends_with("= 0 (Timeout)"); }
};

// Runs kesdol as RunOnTerminal does, under strace, and gives its result and the pause's waits.
std::pair<TerminalResult, PauseWaits> RunOnTerminalTraced(
    const std::string& directory, const TerminalOptions& options = {},
    const std::vector<std::string>& arguments = {}) {
  const ScratchDir trace;
  std::vector<std::string> command = StraceArguments({"-o", trace / "poll", "-e", "trace=poll"});
  command.push_back(KesdolBinary());
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TerminalResult result = RunOnTerminal(StraceBinary(), command, directory, options);
  PauseWaits waits;
  std::istringstream lines(ReadBytes(trace / "poll"));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("poll(NULL, 0, ") != std::string::npos ||
        line.find("poll([{fd=0, ") != std::string::npos) {
      waits.calls.push_back(line);
    }
  }
  return {result, waits};
}

#define KESDOL_SKIP_WITHOUT_STRACE() \
  if (StraceBinary().empty()) GTEST_SKIP() << "strace is not installed"

TEST(RunControlTest, ASuccessfulRunLeavesItsFinalScreenAndOnlyTheBulletins) {
  ScratchDir scratch;
  WriteBoard(scratch, ConfigurationFile{});
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output, Screen({{1, Row(kTitleMessage)},
                                   {3, Row(kMakerMessage)},
                                   {5, Row(kAuthorshipMessage)},
                                   {10, Row(kRealNameMessage1)},
                                   {11, Row(kRealNameMessage2)},
                                   {13, Row(kSearchMessage)},
                                   {14, std::string(35, ' ') + "100 % Complete"},
                                   {16, Row(kMonoBulletinMessage)},
                                   {17, Row(kAnsiBulletinMessage)},
                                   {19, Row(kFinishedMessage)},
                                   {21, Row(kDonationMessage1)},
                                   {22, Row(kDonationMessage2)}}));
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
}

TEST(RunControlTest, TheNameSourceChoosesRowsTenAndEleven) {
  struct NameSourceCase {
    std::string setting;
    std::string row10;
    std::string row11;
  };
  const NameSourceCase cases[] = {
      {"R", Row(kRealNameMessage1), Row(kRealNameMessage2)},
      {"r", Row(kRealNameMessage1), Row(kRealNameMessage2)},
      {"  r  ", Row(kRealNameMessage1), Row(kRealNameMessage2)},
      {"A", Row(kAliasMessage1), Row(kAliasMessage2)},
      {"a", Row(kAliasMessage1), Row(kAliasMessage2)},
      {"", "", ""},
      {"X", "", ""},
      {"Real", "", ""},
      {"Alias", "", ""},
  };
  for (const NameSourceCase& c : cases) {
    SCOPED_TRACE("NameSource \"" + c.setting + "\"");
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.name_source = c.setting;
    WriteBoard(scratch, configuration);
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < result.output.size();) {
      const std::size_t end = result.output.find('\n', start);
      rows.push_back(result.output.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows[9], c.row10);
    EXPECT_EQ(rows[10], c.row11);
  }
}

TEST(RunControlTest, AFailureEndsThroughTheErrorScreenWithItsReason) {
  struct FailureCase {
    const char* what;
    std::optional<std::string> configuration;  // none: no "kesdol.cfg" at all
    std::string reason;
  };
  const std::string nine_lines =
      "Board\r\nA\r\nB\r\nC\r\nD\r\nusers.dat\r\ntop.bbs\r\ntop.ans\r\nR\r\n";
  std::string lf_only = ConfigurationFile{}.Bytes();
  std::erase(lf_only, '\r');
  const FailureCase cases[] = {
      {"no configuration", std::nullopt,
       "kesdol: cannot open kesdol.cfg in \"FOLDER\": No such file or directory\n"},
      {"nine lines", nine_lines, "kesdol: kesdol.cfg ends after 9 of its 10 settings\n"},
      {"lines ending in LF alone", lf_only,
       "kesdol: kesdol.cfg ends after 1 of its 10 settings: its lines end with LF alone, and must "
       "end with CR LF\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    if (c.configuration) WriteBytes("kesdol.cfg", *c.configuration);
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output, kErrorScreen);
    std::string reason = c.reason;
    if (const std::size_t folder = reason.find("FOLDER"); folder != std::string::npos) {
      reason.replace(folder, 6, std::filesystem::current_path().string());
    }
    EXPECT_EQ(result.errors, reason);
    EXPECT_EQ(ListDirectory(scratch.path()), before);
  }
}

// A file size limit as a shell's "ulimit -f" sets it, SIGXFSZ at its default action: the write
// of the MONO bulletin that crosses it fails the run, which is not killed by the signal.
TEST(RunControlTest, AFileSizeLimitFailsTheRunWithItsReasonInsteadOfKillingIt) {
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  // Twelve users fill both bulletins (the MONO one over 2500 bytes); no work file reaches 1500.
  UserFileBuilder users;
  for (int i = 1; i <= 12; ++i) users.Add({"User " + std::to_string(i), "", 100 - i, i, i, i});
  users.WriteTo(scratch / "users.dat");
  const std::string earlier_mono = "the MONO bulletin of an earlier run\r\n";
  const std::string earlier_ansi = "the ANSI bulletin of an earlier run\r\n";
  WriteBytes("topusers.bbs", earlier_mono);
  WriteBytes("topusers.ans", earlier_ansi);
  RunOptions options;
  options.file_size_limit = 1500;
  options.file_size_signal_default = true;

  const testing::ProcessResult result = RunKesdol(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.output, kErrorScreen);
  EXPECT_EQ(result.errors,
            "kesdol: cannot write \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): File "
            "too large\n");
  EXPECT_EQ(ReadBytes("topusers.bbs"), earlier_mono);
  EXPECT_EQ(ReadBytes("topusers.ans"), earlier_ansi);
  for (const std::string& name : ListDirectory(scratch.path())) {
    EXPECT_FALSE(name.starts_with('.')) << "a temporary file is left: " << name;
  }
}

// The reason is one line on a UTF-8 terminal too: the two bytes of a C1 control there (here
// C2 9B, the introducer of a control sequence) are shown as one "?".
TEST(RunControlTest, AReasonShowsAC1ControlOfAPathAsOneQuestionMark) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.mono_bulletin_path =
      "missing/\xC2\x9B"
      "2J.bbs";
  WriteBoard(scratch, configuration);
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.output, kErrorScreen);
  EXPECT_EQ(
      result.errors,
      "kesdol: cannot create \"missing/?2J.bbs\", the MONO bulletin (line 7 of kesdol.cfg): No "
      "such file or directory\n");
}

// --- On a terminal ---

bool ModeRestored(const termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

TEST(TerminalRunTest, TheTerminalShowsTheMessagesInTheirColoursOnBlack) {
  KESDOL_SKIP_WITHOUT_STRACE();
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.include_all = "n";
  WriteBoard(scratch, configuration);
  const auto [result, pause] = RunOnTerminalTraced(scratch.path());
  EXPECT_EQ(result.exit_status, 0);

  VirtualTerminal terminal;
  // Everything up to where the MONO message is drawn over the sorting message, which blinks.
  const std::size_t covered = result.output.rfind("\x1b[16;29H");
  ASSERT_NE(covered, std::string::npos);
  terminal.Feed(std::string_view(result.output).substr(0, covered));
  EXPECT_EQ(terminal.TextAt(16, 29, 28), kSortingMessage.text);
  EXPECT_EQ(terminal.Foreground(16, 29), 13);
  EXPECT_TRUE(terminal.Blinks(16, 29));

  terminal.Feed(std::string_view(result.output).substr(covered));
  struct CellCase {
    const ConsoleMessage& message;
    int colour;
  };
  for (const CellCase& c : {CellCase{kTitleMessage, 15}, CellCase{kAuthorshipMessage, 10},
                            CellCase{kRealNameMessage1, 11}, CellCase{kRealNameMessage2, 12},
                            CellCase{kCompleteMessage, 11}, CellCase{kMonoBulletinMessage, 7},
                            CellCase{kAnsiBulletinMessage, 9}, CellCase{kFinishedMessage, 14}}) {
    const ConsoleMessage& m = c.message;
    SCOPED_TRACE(std::string(m.text));
    EXPECT_EQ(terminal.TextAt(m.row, m.column, static_cast<int>(m.text.size())), m.text);
    for (int column = m.column; column < m.column + static_cast<int>(m.text.size()); ++column) {
      if (m.text[column - m.column] == ' ') continue;
      EXPECT_EQ(terminal.Foreground(m.row, column), c.colour) << "column " << column;
      EXPECT_FALSE(terminal.Blinks(m.row, column));
    }
  }
  EXPECT_EQ(terminal.TextAt(14, 35, 5), " 100 ");
  EXPECT_EQ(terminal.Foreground(14, 36), 12) << "the progress figure in light red";
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(terminal.Background(row, column), 0) << "row " << row << ", column " << column;
    }
  }
  EXPECT_TRUE(terminal.AttributesReset());
  // Below the donation lines of rows 21 and 22, where the shell's prompt overwrites nothing.
  EXPECT_EQ(terminal.RowText(22), Row(kDonationMessage2));
  EXPECT_EQ(terminal.cursor_row(), 23);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(ModeRestored(result.final_mode));
  EXPECT_EQ(pause.calls, std::vector<std::string>{}) << "no pause after a success";
}

TEST(TerminalRunTest, OnlyTheExcludingPathShowsTheSortingMessage) {
  struct IncludeAllCase {
    std::string setting;
    bool sorting_shown;
  };
  for (const IncludeAllCase& c :
       {IncludeAllCase{"N", true}, IncludeAllCase{"n", true}, IncludeAllCase{"Y", false},
        IncludeAllCase{"y", false}, IncludeAllCase{"", false}, IncludeAllCase{"No", false}}) {
    SCOPED_TRACE("IncludeAll \"" + c.setting + "\"");
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.include_all = c.setting;
    WriteBoard(scratch, configuration);
    const TerminalResult result = RunKesdolOnTerminal(scratch.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.find(kSortingMessage.text) != std::string::npos, c.sorting_shown);
  }
}

// A board whose kesdol.cfg holds nine settings, and the reason a run there fails with.
void WriteNineSettings() {
  WriteBytes("kesdol.cfg", "Board\r\nA\r\nB\r\nC\r\nD\r\nusers.dat\r\ntop.bbs\r\ntop.ans\r\nR\r\n");
}
const std::string kNineSettings = "kesdol.cfg ends after 9 of its 10 settings";

// The error screen as the terminal shows it, the reason on the row under the error message, and
// what the run handed back. Standard error on the same terminal adds nothing: the reason stands
// there once. Captured on its own, standard error has the line "kesdol: REASON".
void ExpectErrorScreen(const TerminalResult& result, const std::string& reason,
                       bool errors_on_terminal) {
  VirtualTerminal terminal;
  terminal.Feed(result.output);
  for (int row = 1; row <= 25; ++row) {
    if (row == 13 || row == 14) continue;
    EXPECT_EQ(terminal.RowText(row), "") << "row " << row;
  }
  EXPECT_EQ(terminal.RowText(13), Row(kErrorMessage) + " " + std::string(kExitingMessage.text));
  EXPECT_EQ(terminal.Foreground(13, 19), 12) << "ERROR: in light red";
  EXPECT_EQ(terminal.Foreground(13, 26), 15);
  EXPECT_EQ(terminal.Background(13, 19), 0);
  EXPECT_EQ(terminal.RowText(14), Row(kReasonMessage, reason));
  EXPECT_EQ(terminal.Foreground(14, 19), 7);
  if (errors_on_terminal) {
    EXPECT_EQ(result.output.find("kesdol: "), std::string::npos) << "the reason a second time";
  } else {
    EXPECT_EQ(result.errors, "kesdol: " + reason + "\n");
  }
  EXPECT_TRUE(terminal.AttributesReset());
  EXPECT_EQ(terminal.cursor_row(), 15);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(ModeRestored(result.final_mode));
}

TEST(TerminalRunTest, AKeyPressedDuringThePauseEndsItAndStaysUnread) {
  KESDOL_SKIP_WITHOUT_STRACE();
  ScratchDir scratch;
  WriteNineSettings();
  TerminalOptions options;
  // The key waits for the end of the reason on the screen: the reason is drawn before the pause,
  // which the key then ends.
  options.keys = {{milliseconds(1000), "k", "settings"}};
  const auto [result, pause] = RunOnTerminalTraced(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  ExpectErrorScreen(result, kNineSettings, true);
  // Not echoed: the key came while the pause listened, after the error screen was drawn.
  EXPECT_EQ(result.output.find('k', result.output.rfind("settings")), std::string::npos)
      << "the key is not echoed";
  EXPECT_EQ(result.unread_input, 1);
  ASSERT_EQ(result.typed_at.size(), 1u);
  EXPECT_TRUE(pause.EndedByAKey()) << "the key ends the pause";
  EXPECT_FALSE(pause.RanItsTime());
}

// A reason longer than the row from column 19 starts at column 1 and wraps at blanks; a word
// longer than a row (a long path) starts a row and is broken at the screen's edge, and a reason
// longer than rows 14 to 22 hold is cut there with "...". A terminal of 80 x 23 or 80 x 24 shows
// it as one of 80 x 25 does. Drawn whole, it stands once on a terminal that is standard error
// too; cut, standard error has it whole.
TEST(TerminalRunTest, ALongReasonWrapsAtBlanksWithinRowsFourteenToTwentyTwo) {
  const std::string tail = " the user file (line 6 of kesdol.cfg): No such file or directory";
  // The quoted path of each reason with its comma: one word.
  const auto quoted = [](int directories) {
    std::string word = "\"nowhere/";
    for (int i = 0; i < directories; ++i) word += "d/";
    return word + "users.dat\",";
  };
  // The first `count` rows of a word broken at the screen's edge.
  const auto broken = [](const std::string& word, int count) {
    std::vector<std::string> rows = {"cannot open"};
    for (int i = 0; i < count; ++i) rows.push_back(word.substr(80 * i, 80));
    return rows;
  };
  const std::string long_word = quoted(40);        // 100 bytes
  const std::string nine_rows_word = quoted(274);  // 568 bytes: 7 rows and 8 bytes
  const std::string longest_word = quoted(400);    // 820 bytes
  std::vector<std::string> nine_rows = broken(nine_rows_word, 7);
  nine_rows.push_back(nine_rows_word.substr(560) + tail);
  std::vector<std::string> cut_rows = broken(longest_word, 7);
  cut_rows.push_back(longest_word.substr(560, 77) + "...");
  struct LongReasonCase {
    const char* what;
    std::string user_file_path;
    std::vector<std::string> rows;  // from row 14 on
    int terminal_rows;
    bool errors_on_terminal;
  };
  const LongReasonCase cases[] = {
      {"two rows, on an 80 x 24 terminal",
       "nowhere/the board's users.dat",
       {"cannot open \"nowhere/the board's users.dat\", the user file (line 6 of",
        "kesdol.cfg): No such file or directory"},
       24,
       true},
      {"a path longer than a row",
       long_word.substr(1, long_word.size() - 3),
       {"cannot open", long_word.substr(0, 80),
        long_word.substr(80) + " the user file (line 6 of kesdol.cfg): No such file or",
        "directory"},
       25,
       true},
      {"rows 14 to 22 whole, on an 80 x 23 terminal",
       nine_rows_word.substr(1, nine_rows_word.size() - 3), nine_rows, 23, true},
      {"cut at row 22, on an 80 x 23 terminal", longest_word.substr(1, longest_word.size() - 3),
       cut_rows, 23, false},
  };
  for (const LongReasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.user_file_path = c.user_file_path;
    configuration.WriteTo(scratch.path());
    const std::string reason = "cannot open \"" + c.user_file_path + "\"," + tail;
    TerminalOptions options;
    options.rows = c.terminal_rows;
    options.errors_on_terminal = c.errors_on_terminal;
    // The key ends the pause, a second after the start and once the reason's end is drawn (its
    // blanks are not sent, on cells already blank).
    options.keys = {{milliseconds(1000), "k", c.rows.back().substr(c.rows.back().size() - 3)}};
    const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
    EXPECT_EQ(result.exit_status, 1);
    if (c.errors_on_terminal) {
      EXPECT_EQ(result.output.find("kesdol: "), std::string::npos) << "the reason a second time";
    } else {
      EXPECT_EQ(result.errors, "kesdol: " + reason + "\n");
    }
    VirtualTerminal terminal(c.terminal_rows, 80);
    terminal.Feed(result.output);
    EXPECT_EQ(terminal.RowText(13), Row(kErrorMessage) + " " + std::string(kExitingMessage.text));
    const int last_row = 13 + static_cast<int>(c.rows.size());
    for (int row = 14; row <= last_row; ++row) {
      EXPECT_EQ(terminal.RowText(row), c.rows[row - 14]) << "row " << row;
    }
    for (int row = last_row + 1; row <= c.terminal_rows; ++row) {
      EXPECT_EQ(terminal.RowText(row), "") << "row " << row;
    }
    EXPECT_EQ(terminal.cursor_row(), last_row + 1);
    EXPECT_EQ(terminal.cursor_column(), 1);
  }
}

// A cut reason follows the screen whole on a terminal that is standard error too.
TEST(TerminalRunTest, AReasonCutOnTheScreenFollowsItWhole) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.user_file_path = "nowhere/";
  for (int i = 0; i < 400; ++i) configuration.user_file_path += "d/";
  configuration.WriteTo(scratch.path());
  TerminalOptions options;
  options.keys = {{milliseconds(1000), "k", "directory"}};
  const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  const std::size_t cut = result.output.find("...");
  ASSERT_NE(cut, std::string::npos) << "the reason cut on the screen";
  EXPECT_NE(result.output.find("kesdol: cannot open \"" + configuration.user_file_path +
                                   "\", the user file (line 6 of kesdol.cfg): No such file or "
                                   "directory\r\n",
                               cut),
            std::string::npos);
}

// Standard error redirected to a file, with the screen on the terminal: the file gets the reason,
// and the screen shows it once.
TEST(TerminalRunTest, StandardErrorInAFileStillGetsTheReason) {
  ScratchDir scratch;
  WriteNineSettings();
  TerminalOptions options;
  options.keys = {{milliseconds(1000), "k", "settings"}};
  const TerminalResult result = RunOnTerminal(
      "/bin/sh", {"-c", "exec \"$0\" 2>kesdol.log", KesdolBinary()}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  ExpectErrorScreen(result, kNineSettings, true);
  EXPECT_EQ(ReadBytes("kesdol.log"), "kesdol: " + kNineSettings + "\n");
}

TEST(TerminalRunTest, KeysTypedBeforeThePauseDoNotEndIt) {
  KESDOL_SKIP_WITHOUT_STRACE();
  ScratchDir scratch;
  // The run waits for its configuration from a pipe while the keys are typed. Once the terminal
  // has echoed them, they wait in its input queue; only then does the pipe close, empty, and the
  // error exit begin.
  ASSERT_EQ(::mkfifo("kesdol.cfg", 0600), 0);
  const int configuration = ::open("kesdol.cfg", O_RDWR | O_CLOEXEC);
  TerminalOptions options;
  options.keys = {{milliseconds(0), "xy"},
                  {milliseconds(0), "", "xy", [configuration] { ::close(configuration); }}};
  options.errors_on_terminal = false;
  const auto [result, pause] = RunOnTerminalTraced(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  ASSERT_EQ(result.typed_at.size(), 2u);
  // The one run of the tests that waits out the pause's real four seconds.
  EXPECT_GE(result.elapsed - result.typed_at[1], milliseconds(4000))
      << "the pause lasts its four seconds";
  EXPECT_TRUE(pause.RanItsTime()) << "and ends then";
  for (const std::string& wait : pause.calls) {
    EXPECT_NE(wait.find("poll(NULL, 0, "), std::string::npos) << "keys counted, not awaited";
  }
  ExpectErrorScreen(result, "kesdol.cfg ends after 0 of its 10 settings", false);
  EXPECT_EQ(result.unread_input, 2);
}

// The keys that end a run by their signal, as the terminal sends it.
struct EndingKey {
  const char* name;
  std::string bytes;
  int signal;
};
const EndingKey kEndingKeys[] = {{"Ctrl-C", "\x03", SIGINT}, {"Ctrl-\\", "\x1c", SIGQUIT}};

TEST(TerminalRunTest, CtrlCOrCtrlBackslashEndsTheRunByItsSignalAndDeletesNothing) {
  for (const EndingKey& key : kEndingKeys) {
    SCOPED_TRACE(key.name);
    ScratchDir scratch;
    WriteBytes("ksdname.dat", "\"left by an earlier run\"\r\n");
    // The run waits for its configuration from a pipe that stays empty.
    ASSERT_EQ(::mkfifo("kesdol.cfg", 0600), 0);
    const int configuration = ::open("kesdol.cfg", O_RDWR);
    TerminalOptions options;
    options.keys = {{milliseconds(300), key.bytes, std::string(kDonationMessage2.text)}};
    const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
    ::close(configuration);
    EXPECT_EQ(result.exit_status, 128 + key.signal);
    VirtualTerminal terminal;
    terminal.Feed(result.output);
    EXPECT_EQ(terminal.TextAt(1, 17, 16), "Kestrelwandoolix") << "no error screen";
    EXPECT_EQ(terminal.RowText(13), "");
    EXPECT_TRUE(terminal.AttributesReset());
    EXPECT_TRUE(ModeRestored(result.final_mode));
    EXPECT_EQ(ListDirectory(scratch.path()),
              (std::vector<std::string>{"kesdol.cfg", "ksdname.dat"}));
  }
}

TEST(TerminalRunTest, CtrlCOrCtrlBackslashDuringThePauseRestoresTheTerminalsMode) {
  for (const EndingKey& key : kEndingKeys) {
    SCOPED_TRACE(key.name);
    ScratchDir scratch;
    TerminalOptions options;
    options.keys = {{milliseconds(500), key.bytes, "program."}};
    const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
    // Ended by the signal, not by the error exit after its pause: the key came during the pause.
    EXPECT_EQ(result.exit_status, 128 + key.signal);
    VirtualTerminal terminal;
    terminal.Feed(result.output);
    EXPECT_TRUE(terminal.AttributesReset());
    EXPECT_TRUE(ModeRestored(result.final_mode));
  }
}

// Whether every control sequence in `bytes` only moves the cursor (H) or erases (J).
bool OnlyCursorMovesAndErasing(const std::string& bytes) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string::npos;
       at = bytes.find('\x1b', at + 1)) {
    const std::size_t final_byte = bytes.find_first_not_of("0123456789;", at + 2);
    if (bytes[at + 1] != '[' || final_byte == std::string::npos ||
        (bytes[final_byte] != 'H' && bytes[final_byte] != 'J')) {
      return false;
    }
  }
  return true;
}

// The final screen as a terminal receives plain text, each LF as CR LF.
std::string OnTerminal(const std::string& text) {
  std::string bytes;
  for (const char byte : text) bytes += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  return bytes;
}

// A terminal that cannot show the screen's rows 1 to 22 with the cursor's row below them (smaller
// than 80 x 23) gets the final screen as plain text at the end, as a log does, and not one escape
// sequence; a terminal of 80 x 23 or larger gets the screen drawn. NO_COLOR draws it without
// colour.
TEST(TerminalRunTest, ThePresentationFollowsTheTerminalsKindAndSize) {
  enum class Shown { kText, kColour, kPlain };
  struct PresentationCase {
    const char* what;
    int rows;
    int columns;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    Shown shown;
  };
  const PresentationCase cases[] = {
      {"60 x 20", 20, 60, {}, Shown::kText},
      {"80 x 22", 22, 80, {}, Shown::kText},
      {"79 x 25", 25, 79, {}, Shown::kText},
      {"79 x 24", 24, 79, {}, Shown::kText},
      {"TERM=dumb", 25, 80, {{"TERM", "dumb"}}, Shown::kText},
      {"TERM unset", 25, 80, {{"TERM", std::nullopt}}, Shown::kText},
      {"TERM empty", 25, 80, {{"TERM", ""}}, Shown::kText},
      {"80 x 23", 23, 80, {}, Shown::kColour},
      {"80 x 24", 24, 80, {}, Shown::kColour},
      {"80 x 25", 25, 80, {}, Shown::kColour},
      {"132 x 43", 43, 132, {}, Shown::kColour},
      {"NO_COLOR=1", 25, 80, {{"NO_COLOR", "1"}}, Shown::kPlain},
      {"NO_COLOR empty", 25, 80, {{"NO_COLOR", ""}}, Shown::kColour},
      {"NO_COLOR=1 and TERM=dumb", 25, 80, {{"NO_COLOR", "1"}, {"TERM", "dumb"}}, Shown::kText},
  };
  ScratchDir board;
  WriteBoard(board, ConfigurationFile{});
  const testing::ProcessResult logged = RunKesdol(board.path());
  ASSERT_EQ(logged.exit_status, 0);
  for (const PresentationCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBoard(scratch, ConfigurationFile{});
    TerminalOptions options;
    options.rows = c.rows;
    options.columns = c.columns;
    options.environment = c.environment;
    const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(ReadBytes("topusers.bbs"), ReadBytes(board / "topusers.bbs"));
    EXPECT_EQ(ReadBytes("topusers.ans"), ReadBytes(board / "topusers.ans"));
    switch (c.shown) {
      case Shown::kText:
        EXPECT_EQ(result.output, OnTerminal(logged.output));
        break;
      case Shown::kColour:
      case Shown::kPlain: {
        EXPECT_NE(result.output.find("\x1b["), std::string::npos) << "drawn";
        EXPECT_EQ(OnlyCursorMovesAndErasing(result.output), c.shown == Shown::kPlain);
        VirtualTerminal terminal(c.rows, c.columns);
        terminal.Feed(result.output);
        for (const ConsoleMessage& m : {kTitleMessage, kFinishedMessage, kDonationMessage2}) {
          EXPECT_EQ(terminal.TextAt(m.row, m.column, static_cast<int>(m.text.size())), m.text);
          EXPECT_EQ(terminal.Foreground(m.row, m.column), c.shown == Shown::kPlain ? 7 : m.colour);
        }
        EXPECT_EQ(terminal.cursor_row(), 23);
        EXPECT_EQ(terminal.cursor_column(), 1);
        EXPECT_TRUE(terminal.AttributesReset());
        break;
      }
    }
  }
}

// A failed run on a dumb terminal prints the error screen as text and the reason, and pauses:
// the sysop is at the terminal, however it shows the screen. A key ends the pause.
TEST(TerminalRunTest, OnADumbTerminalAFailureIsTextAndStillPauses) {
  KESDOL_SKIP_WITHOUT_STRACE();
  ScratchDir scratch;
  WriteNineSettings();
  TerminalOptions options;
  options.environment = {{"TERM", "dumb"}};
  options.errors_on_terminal = false;
  options.keys = {{milliseconds(1000), "k", "program."}};
  const auto [result, pause] = RunOnTerminalTraced(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.output, OnTerminal(kErrorScreen));
  EXPECT_EQ(result.errors, "kesdol: " + kNineSettings + "\n");
  EXPECT_EQ(result.unread_input, 1) << "the pause listened for the key";
  ASSERT_EQ(result.typed_at.size(), 1u);
  EXPECT_TRUE(pause.EndedByAKey()) << "the key ends the pause";
  EXPECT_TRUE(ModeRestored(result.final_mode));
}

// Where the screen is not drawn the error screen holds no reason: standard error on the terminal
// writes it there, under the error screen's text.
TEST(TerminalRunTest, OnATerminalThatIsNotDrawnOnStandardErrorWritesTheReason) {
  struct UndrawnCase {
    const char* what;
    int rows;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  };
  const UndrawnCase cases[] = {{"80 x 22", 22, {}}, {"TERM=dumb", 25, {{"TERM", "dumb"}}}};
  for (const UndrawnCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteNineSettings();
    TerminalOptions options;
    options.rows = c.rows;
    options.environment = c.environment;
    options.keys = {{milliseconds(1000), "k", "settings"}};
    const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output, OnTerminal(kErrorScreen + "kesdol: " + kNineSettings + "\n"));
  }
}

// --- Arguments ---

const std::string kUsageStart =
    "Usage: kesdol [-C DIR] [--check] [--template TEMPLATE OUTPUT]...\n";

// The arguments only tell about kesdol: none does a run, touches a file or draws the console.
TEST(ArgumentsTest, EachArgumentAnswersAndTouchesNothing) {
  struct ArgumentCase {
    std::vector<std::string> arguments;
    int status;
    std::string output_start;  // the whole output when `whole`
    bool whole;
    std::string errors;
  };
  const std::string unknown_end = "; kesdol --help tells how to use it\n";
  const ArgumentCase cases[] = {
      {{"--help"}, 0, kUsageStart, false, ""},
      {{"-h"}, 0, kUsageStart, false, ""},
      {{"--version"}, 0, "kesdol 1.0\n", true, ""},
      {{"-V"}, 0, "kesdol 1.0\n", true, ""},
      {{"somefile"}, 2, "", true, "kesdol: unknown argument \"somefile\"" + unknown_end},
      {{"--verbose"}, 2, "", true, "kesdol: unknown argument \"--verbose\"" + unknown_end},
      {{"-v"}, 2, "", true, "kesdol: unknown argument \"-v\"" + unknown_end},
      {{""}, 2, "", true, "kesdol: unknown argument \"\"" + unknown_end},
      {{"--help", "extra"}, 2, "", true, "kesdol: unknown argument \"extra\"" + unknown_end},
      {{"-V", "-h"}, 2, "", true, "kesdol: unknown argument \"-h\"" + unknown_end},
      {{"x\x1b[2J"}, 2, "", true, "kesdol: unknown argument \"x?[2J\"" + unknown_end},
      {{"--check", "--help"}, 2, "", true, "kesdol: unknown argument \"--help\"" + unknown_end},
      {{"-C"}, 2, "", true, "kesdol: -C needs a folder" + unknown_end},
      {{"--check", "--directory"}, 2, "", true, "kesdol: --directory needs a folder" + unknown_end},
      {{"--template", "top.tpl"},
       2,
       "",
       true,
       "kesdol: --template needs a template and an output" + unknown_end},
      {{"--json"}, 2, "", true, "kesdol: --json needs an output" + unknown_end},
      {{"--json-rows", "12"}, 2, "", true, "kesdol: --json-rows needs --json" + unknown_end},
      {{"--json=top.json", "--json-rows"},
       2,
       "",
       true,
       "kesdol: --json-rows needs a number of rows" + unknown_end},
      {{"--json=top.json", "--json-rows=0"},
       2,
       "",
       true,
       "kesdol: --json-rows takes 1 to 99 rows, not \"0\"" + unknown_end},
      {{"--json=top.json", "--json-rows=100"},
       2,
       "",
       true,
       "kesdol: --json-rows takes 1 to 99 rows, not \"100\"" + unknown_end},
      {{"--json=top.json", "--json-rows", "12x"},
       2,
       "",
       true,
       "kesdol: --json-rows takes 1 to 99 rows, not \"12x\"" + unknown_end},
      {{"--jsonx"}, 2, "", true, "kesdol: unknown argument \"--jsonx\"" + unknown_end},
      {{"--history"}, 2, "", true, "kesdol: --history needs a folder" + unknown_end},
      {{"--history-days=30"}, 2, "", true, "kesdol: --history-days needs --history" + unknown_end},
      {{"--history=h", "--history-days", "0"},
       2,
       "",
       true,
       "kesdol: --history-days takes 1 to 36500 days, not \"0\"" + unknown_end},
      {{"-C", "missing"},
       2,
       "",
       true,
       "kesdol: cannot enter \"missing\", the board's folder (-C): No such file or directory" +
           unknown_end},
      {{"-C", "users.dat"},
       2,
       "",
       true,
       "kesdol: cannot enter \"users.dat\", the board's folder (-C): Not a directory" +
           unknown_end},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE("kesdol " + (c.arguments.empty() ? "" : c.arguments[0]) +
                 (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    ScratchDir scratch;
    WriteBoard(scratch, ConfigurationFile{});
    WriteBytes("topusers.bbs", "an earlier bulletin\r\n");
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const testing::ProcessResult result =
        testing::RunBinary(testing::KesdolBinary(), c.arguments, scratch.path());
    EXPECT_EQ(result.exit_status, c.status);
    if (c.whole) {
      EXPECT_EQ(result.output, c.output_start);
    } else {
      EXPECT_TRUE(result.output.starts_with(c.output_start)) << result.output;
    }
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(ListDirectory(scratch.path()), before);
    EXPECT_EQ(ReadBytes("topusers.bbs"), "an earlier bulletin\r\n");
  }
}

// The usage says what kesdol does, where it works, its exit statuses and where to read more.
TEST(ArgumentsTest, TheUsageTellsWhereItWorksItsStatusesAndTheManual) {
  ScratchDir scratch;
  const testing::ProcessResult result =
      testing::RunBinary(testing::KesdolBinary(), {"--help"}, scratch.path());
  for (const char* told : {"bulletins", "current directory", "kesdol.cfg", "0 when", "1 when",
                           "2 for", "man kesdol"}) {
    EXPECT_NE(result.output.find(told), std::string::npos) << told;
  }
  for (const std::string& line : [&] {
         std::vector<std::string> lines;
         for (std::size_t at = 0; at < result.output.size();) {
           const std::size_t end = result.output.find('\n', at);
           lines.push_back(result.output.substr(at, end - at));
           at = end + 1;
         }
         return lines;
       }()) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{});
}

// In a directory without kesdol.cfg, on a terminal, --help answers at once: no error screen, no
// pause, no escape sequence.
TEST(ArgumentsTest, OnATerminalTheHelpDrawsNothingAndDoesNotPause) {
  KESDOL_SKIP_WITHOUT_STRACE();
  for (const char* argument : {"--help", "--version", "somefile"}) {
    SCOPED_TRACE(argument);
    ScratchDir scratch;
    const auto [result, pause] = RunOnTerminalTraced(scratch.path(), {}, {argument});
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "nothing drawn";
    EXPECT_EQ(result.output.find("ERROR"), std::string::npos);
    EXPECT_EQ(pause.calls, std::vector<std::string>{}) << "no pause";
    EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kesdol
