// Whole runs of kesdol for the run control: the console's screens off a terminal and on one (read
// through a real terminal emulator), the exit status and the reason of the error exit, the pause
// and its keys, and Ctrl-C and Ctrl-\.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/console_messages.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_process.h"
#include "testing/user_file_builder.h"
#include "testing/virtual_terminal.h"

namespace kesdol {
namespace {

using std::chrono::milliseconds;
using testing::ConfigurationFile;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunKesdolOnTerminal;
using testing::RunOptions;
using testing::ScratchDir;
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
                                   {16, Row(kMonoScreenMessage)},
                                   {17, Row(kAnsiScreenMessage)},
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
       "kesdol: cannot open kesdol.cfg: No such file or directory\n"},
      {"nine lines", nine_lines, "kesdol: kesdol.cfg ends after 9 of its 10 settings\n"},
      {"lines ending in LF alone", lf_only, "kesdol: kesdol.cfg ends after 1 of its 10 settings\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    if (c.configuration) WriteBytes("kesdol.cfg", *c.configuration);
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output, kErrorScreen);
    EXPECT_EQ(result.errors, c.reason);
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
  EXPECT_EQ(result.errors, "kesdol: cannot write topusers.bbs: File too large\n");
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
  EXPECT_EQ(result.errors, "kesdol: cannot create missing/?2J.bbs: No such file or directory\n");
}

// --- On a terminal ---

bool ModeRestored(const termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

TEST(TerminalRunTest, TheTerminalShowsTheMessagesInTheirColoursOnBlack) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.include_all = "n";
  WriteBoard(scratch, configuration);
  const TerminalResult result = RunKesdolOnTerminal(scratch.path());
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
                            CellCase{kCompleteMessage, 11}, CellCase{kMonoScreenMessage, 7},
                            CellCase{kAnsiScreenMessage, 9}, CellCase{kFinishedMessage, 14}}) {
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
  EXPECT_EQ(terminal.cursor_row(), 20);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(ModeRestored(result.final_mode));
  EXPECT_LT(result.elapsed, milliseconds(4000)) << "no pause, of four seconds, after a success";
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

// The error screen as the terminal shows it, and what the run handed back.
void ExpectErrorScreen(const TerminalResult& result) {
  VirtualTerminal terminal;
  terminal.Feed(result.output);
  for (int row = 1; row <= 25; ++row) {
    if (row == 13) continue;
    EXPECT_EQ(terminal.RowText(row), "") << "row " << row;
  }
  EXPECT_EQ(terminal.RowText(13), Row(kErrorMessage) + " " + std::string(kExitingMessage.text));
  EXPECT_EQ(terminal.Foreground(13, 19), 12) << "ERROR: in light red";
  EXPECT_EQ(terminal.Foreground(13, 26), 15);
  EXPECT_EQ(terminal.Background(13, 19), 0);
  EXPECT_TRUE(terminal.AttributesReset());
  EXPECT_EQ(terminal.cursor_row(), 14);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_TRUE(ModeRestored(result.final_mode));
}

TEST(TerminalRunTest, AKeyPressedDuringThePauseEndsItAndStaysUnread) {
  ScratchDir scratch;  // no kesdol.cfg
  TerminalOptions options;
  options.keys = {{milliseconds(1000), "k", "program."}};
  const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  ExpectErrorScreen(result);
  EXPECT_EQ(result.output.find("kesdol:"), std::string::npos)
      << "with both outputs on the terminal the error screen stays as it is drawn";
  // Not echoed: the key came while the pause listened, after the error screen was drawn.
  EXPECT_EQ(result.output.find('k'), std::string::npos) << "the key is not echoed";
  EXPECT_EQ(result.unread_input, 1);
  // The pause began before the key, at most a second before it (the key waits for a second from
  // the start and for the screen), so a pause that ran its four seconds would end at least three
  // seconds after the key.
  ASSERT_EQ(result.typed_at.size(), 1u);
  EXPECT_LT(result.elapsed - result.typed_at[0], milliseconds(2000)) << "the key ends the pause";
}

TEST(TerminalRunTest, KeysTypedBeforeThePauseDoNotEndIt) {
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
  const TerminalResult result = RunKesdolOnTerminal(scratch.path(), options);
  EXPECT_EQ(result.exit_status, 1);
  ASSERT_EQ(result.typed_at.size(), 2u);
  const milliseconds after_closing = result.elapsed - result.typed_at[1];
  EXPECT_GE(after_closing, milliseconds(4000)) << "the pause lasts its four seconds";
  EXPECT_LT(after_closing, milliseconds(8000)) << "and ends then";
  ExpectErrorScreen(result);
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

}  // namespace
}  // namespace kesdol
