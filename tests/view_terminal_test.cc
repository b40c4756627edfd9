// kesdol-view on a terminal, seen through a real terminal emulator: the sample board's bulletins
// as a caller sees them, each page standing at its pause with the prompt where the macro was, a
// page taller than the screen stopping at each full one, the screen cleared at "@CLS@", q, Q and
// Esc ending the viewing, and the terminal handed back as it was, after Ctrl-C as well. A
// terminal that cannot show the pages gets them as text.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_process.h"
#include "testing/virtual_terminal.h"
#include "view/terminal_view.h"

namespace kesdol {
namespace {

using std::chrono::milliseconds;
using testing::KesdolViewBinary;
using testing::RunBinary;
using testing::RunOnTerminal;
using testing::ScratchDir;
using testing::TerminalOptions;
using testing::TerminalResult;
using testing::VirtualTerminal;
using testing::WriteSampleBulletins;

const std::string kPrompt(kPausePrompt);
const std::string kMore(kMorePrompt);
constexpr int kRows = 25;
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1049l";

// A key typed once the program shows its next pause prompt, or its next more prompt.
testing::TypedKeys KeyAtPrompt(std::string key) { return {milliseconds(0), key, kPrompt}; }
testing::TypedKeys KeyAtMore(std::string key) { return {milliseconds(0), key, kMore}; }

// Runs kesdol-view on the pseudo-terminal, made `columns` wide, with TERM set to `type` (unset
// when it is empty), whatever the environment of the test has; its standard input the terminal,
// or a pipe from the file `piped` when one is named.
TerminalResult RunView(const std::vector<std::string>& arguments, const std::string& directory,
                       const TerminalOptions& options, const std::string& type = "xterm",
                       int columns = 80, const std::string& piped = "") {
  const std::string term = type.empty() ? "-u TERM" : "TERM=" + type;
  const std::string pipe = piped.empty() ? "" : "cat " + piped + " | ";
  std::vector<std::string> shell = {"-c",
                                    "stty cols " + std::to_string(columns) + " && " + pipe +
                                        "exec env " + term + " \"$0\" \"$@\"",
                                    KesdolViewBinary()};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return RunOnTerminal("/bin/sh", shell, directory, options);
}

// The lines of each page as kesdol-view writes them when not on a terminal.
std::vector<std::vector<std::string>> TextPages(const std::string& directory,
                                                const std::string& bulletin) {
  const std::string text = RunBinary(KesdolViewBinary(), {bulletin}, directory).output;
  std::vector<std::vector<std::string>> pages(1);
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (text[start] == '\f') {
      pages.emplace_back();
      ++start;
    }
    pages.back().push_back(text.substr(start, end - start));
  }
  return pages;
}

// Feeds the terminal what the program wrote up to the end of its `count`-th `prompt` (from 1).
void FeedUpToPrompt(VirtualTerminal& terminal, const std::string& output, int count,
                    const std::string& prompt = kPrompt) {
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) {
    end = output.find(prompt, end);
    ASSERT_NE(end, std::string::npos) << "no prompt " << count << ": " << prompt;
    end += prompt.size();
  }
  terminal.Feed(output.substr(0, end));
}

// Every row of the screen: the page's lines from row `first_row`, the prompt at `prompt_row`,
// and nothing else.
void ExpectScreen(const VirtualTerminal& terminal, const std::vector<std::string>& lines,
                  int first_row, int prompt_row, const std::string& prompt = kPrompt) {
  for (int row = 1; row <= kRows; ++row) {
    const std::size_t line = static_cast<std::size_t>(row - first_row);
    std::string expected;
    if (row == prompt_row) {
      expected = prompt;
    } else if (row >= first_row && line < lines.size()) {
      expected = lines[line];
    }
    EXPECT_EQ(terminal.RowText(row), expected) << "row " << row;
  }
}

void ExpectTerminalHandedBack(const TerminalResult& result) {
  EXPECT_EQ(result.final_mode.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
  EXPECT_TRUE(result.output.ends_with(kLeaveScreen));
}

TEST(ViewTerminalTest, ShowsEachPageOfTheAnsiBulletinAtItsPause) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const auto pages = TextPages(scratch.path(), testing::kSampleAnsiBulletin);
  ASSERT_EQ(pages.size(), 2u);
  TerminalOptions options;
  options.keys = {KeyAtPrompt(" "), KeyAtPrompt("\x1b[A")};  // an arrow key counts once
  const TerminalResult result = RunView({testing::kSampleAnsiBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  EXPECT_EQ(result.output.find(kMore), std::string::npos) << "a page of 25 rows needs no stop";
  ExpectTerminalHandedBack(result);

  VirtualTerminal page_1;
  FeedUpToPrompt(page_1, result.output, 1);
  ExpectScreen(page_1, pages[0], 1, 19);
  EXPECT_EQ(page_1.Foreground(1, 2), 14);   // the board's name in yellow
  EXPECT_EQ(page_1.Foreground(1, 22), 15);  // " - Top Users Statistics!" in white
  EXPECT_EQ(page_1.Foreground(2, 1), 7);    // the rules in grey
  EXPECT_EQ(page_1.Background(3, 20), 4);   // the heading on red
  EXPECT_EQ(page_1.Foreground(5, 3), 9);    // odd ranks blue, even ranks white
  EXPECT_EQ(page_1.Foreground(6, 3), 15);
  EXPECT_EQ(page_1.Background(5, 3), 0);

  VirtualTerminal page_2;
  FeedUpToPrompt(page_2, result.output, 2);
  ExpectScreen(page_2, pages[1], 1, 20);
  EXPECT_EQ(page_2.Foreground(18, 2), 14);  // the footer in yellow
}

TEST(ViewTerminalTest, StopsTheMonoBulletinAtEachFullScreen) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const auto pages = TextPages(scratch.path(), testing::kSampleMonoBulletin);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 33u);  // title to footer; then a blank line and the pause
  TerminalOptions options;
  options.keys = {KeyAtMore("x"), KeyAtPrompt("n")};
  const TerminalResult result = RunView({testing::kSampleMonoBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  ExpectTerminalHandedBack(result);

  // The first 24 lines stand above the more prompt, none scrolled away unseen.
  VirtualTerminal first;
  FeedUpToPrompt(first, result.output, 1, kMore);
  ExpectScreen(first, std::vector<std::string>(pages[0].begin(), pages[0].begin() + 24), 1, 25,
               kMore);
  // Then the rest scrolls up to the pause, the first ten lines off the top, as on a caller's 25
  // rows; only one more prompt was needed.
  VirtualTerminal last;
  FeedUpToPrompt(last, result.output, 1);
  ExpectScreen(last, std::vector<std::string>(pages[0].begin() + 10, pages[0].end()), 1, 25);
  EXPECT_EQ(result.output.find(kMore, result.output.find(kMore) + 1), std::string::npos);
}

TEST(ViewTerminalTest, StopsAtEachFullScreenOfALongFile) {
  ScratchDir scratch;
  // 60 numbered lines, LF alone ending each as in a Unix text file, and no pause of its own.
  std::string text;
  for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\n";
  testing::WriteBytes("long.txt", text);
  auto lines = [](int first, int last) {
    std::vector<std::string> lines;
    for (int line = first; line <= last; ++line) lines.push_back("line " + std::to_string(line));
    return lines;
  };
  TerminalOptions options;
  options.keys = {KeyAtMore(" "), KeyAtMore(" "), KeyAtPrompt(" ")};
  const TerminalResult result = RunView({"long.txt"}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  ExpectTerminalHandedBack(result);
  // Each screen holds the 24 lines that came since the last stop; the end of the file waits at a
  // pause, below the last line.
  for (int stop = 1; stop <= 2; ++stop) {
    VirtualTerminal screen;
    FeedUpToPrompt(screen, result.output, stop, kMore);
    ExpectScreen(screen, lines(24 * stop - 23, 24 * stop), 1, 25, kMore);
  }
  VirtualTerminal end;
  FeedUpToPrompt(end, result.output, 1);
  ExpectScreen(end, lines(37, 60), 1, 25);
}

TEST(ViewTerminalTest, QOrEscEndsTheViewing) {
  for (const std::string key : {"q", "Q", "\x1b"}) {
    SCOPED_TRACE(key);
    ScratchDir scratch;
    WriteSampleBulletins(scratch.path());
    TerminalOptions options;
    options.keys = {KeyAtPrompt(key)};
    const TerminalResult result = RunView(
        {testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin}, scratch.path(), options);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.unread_input, 0);
    ExpectTerminalHandedBack(result);
    // Nothing of page 2 or of the MONO bulletin was shown.
    EXPECT_EQ(result.output.find("TOTAL UPLOADS"), std::string::npos);
    EXPECT_EQ(result.output.find(kPrompt, result.output.find(kPrompt) + 1), std::string::npos);
  }
  // At a more prompt too.
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  TerminalOptions options;
  options.keys = {KeyAtMore("q")};
  const TerminalResult result = RunView({testing::kSampleMonoBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  ExpectTerminalHandedBack(result);
  EXPECT_EQ(result.output.find(kPrompt), std::string::npos);
}

TEST(ViewTerminalTest, ShowsAFileThatIsNoBulletinAndWaitsAtItsEnd) {
  ScratchDir scratch;
  // Code page 437 with CR LF, no closing pause, and no line end after its last line.
  testing::WriteBytes("notes.txt", "Caf\x82 au lait\r\n\xc9\xcd\xcd\xbb\r\nLast line");
  TerminalOptions options;
  options.keys = {KeyAtPrompt(" ")};
  const TerminalResult result = RunView({"notes.txt"}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  ExpectTerminalHandedBack(result);
  VirtualTerminal terminal;
  FeedUpToPrompt(terminal, result.output, 1);
  EXPECT_EQ(terminal.RowText(1), "Caf\u00e9 au lait");
  EXPECT_EQ(terminal.RowText(2), "\u2554\u2550\u2550\u2557");
  EXPECT_EQ(terminal.RowText(3), "Last line" + kPrompt);
  EXPECT_EQ(terminal.RowText(4), "");
}

// A file in pipe codes with --codes pipe: its colours on the terminal, the screen cleared at |CL
// and the pause prompt at |PA, as for the same file in ANSI sequences and macros.
TEST(ViewTerminalTest, ShowsAFileInPipeCodesInItsColoursAndPages) {
  ScratchDir scratch;
  testing::WriteBytes("top.txt",
                      "|CL|14|17 Top Callers |07|16|CR|CR|15 1 |12Mara|07 | 12\r\n"
                      "|08 2 |03Bob|07 | 1|2|PA|CL|CR|10|20Page two|16|07 |7|CR|PA\r\n");
  TerminalOptions options;
  options.keys = {KeyAtPrompt(" "), KeyAtPrompt(" ")};
  const TerminalResult result = RunView({"--codes", "pipe", "top.txt"}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  ExpectTerminalHandedBack(result);

  VirtualTerminal page_1;
  FeedUpToPrompt(page_1, result.output, 1);
  // The pause stands where |PA does, right after the text.
  ExpectScreen(page_1, {" Top Callers", "", " 1 Mara | 12", " 2 Bob | 1|2" + kPrompt}, 1, 0);
  const struct {
    int row;
    int column;
    int foreground;
    int background;
  } cells[] = {
      {1, 2, 14, 1}, {1, 13, 14, 1}, {1, 14, 7, 0}, {3, 2, 15, 0}, {3, 4, 12, 0},
      {3, 9, 7, 0},  {4, 2, 8, 0},   {4, 4, 3, 0},  {4, 8, 7, 0},
  };
  for (const auto& cell : cells) {
    SCOPED_TRACE("row " + std::to_string(cell.row) + " column " + std::to_string(cell.column));
    EXPECT_EQ(page_1.Foreground(cell.row, cell.column), cell.foreground);
    EXPECT_EQ(page_1.Background(cell.row, cell.column), cell.background);
  }

  VirtualTerminal page_2;
  FeedUpToPrompt(page_2, result.output, 2);
  ExpectScreen(page_2, {"", "Page two |7"}, 1, 3);
  EXPECT_EQ(page_2.Foreground(2, 1), 10);
  EXPECT_EQ(page_2.Background(2, 1), 4);
  EXPECT_EQ(page_2.Foreground(2, 10), 7);
  EXPECT_EQ(page_2.Background(2, 10), 0);
}

// A terminal that cannot show the pages (too narrow for a caller's 80 columns, or one that obeys
// no control sequence) gets the text written off a terminal, with no sequence and no wait.
TEST(ViewTerminalTest, WritesTextToATerminalThatCannotShowThePages) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  std::string text =
      RunBinary(KesdolViewBinary(), {testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin},
                scratch.path())
          .output;
  ASSERT_FALSE(text.empty());
  // The terminal's output processing ends each line with CR LF.
  std::string on_terminal;
  for (const char byte : text)
    on_terminal += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  const struct {
    std::string type;
    int columns;
  } cases[] = {{"xterm", 60}, {"xterm", 79}, {"dumb", 80}, {"", 80}, {"dumb", 132}};
  for (const auto& c : cases) {
    SCOPED_TRACE("TERM=" + c.type + ", " + std::to_string(c.columns) + " columns");
    const TerminalResult result =
        RunView({testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin}, scratch.path(), {},
                c.type, c.columns);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output, on_terminal);
  }
}

// A bulletin through a pipe ("-") is shown as its file is, the keys read from the terminal
// itself, which standard input is not then; the terminal is handed back as it was.
TEST(ViewTerminalTest, ShowsABulletinFromAPipeWithTheKeysFromTheTerminal) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  TerminalOptions options;
  options.keys = {KeyAtPrompt(" "), KeyAtPrompt(" "), KeyAtMore("x"), KeyAtPrompt("n")};
  const TerminalResult from_files = RunView(
      {testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin}, scratch.path(), options);
  ASSERT_EQ(from_files.exit_status, 0);
  const TerminalResult from_pipe = RunView({testing::kSampleAnsiBulletin, "-"}, scratch.path(),
                                           options, "xterm", 80, testing::kSampleMonoBulletin);
  EXPECT_EQ(from_pipe.exit_status, 0);
  EXPECT_EQ(from_pipe.typed_at.size(), options.keys.size());
  EXPECT_EQ(from_pipe.unread_input, 0);
  ExpectTerminalHandedBack(from_pipe);
  EXPECT_EQ(from_pipe.output, from_files.output);
  EXPECT_NE(from_pipe.output.find(kMore), std::string::npos);
}

TEST(ViewTerminalTest, HandsTheTerminalBackAfterCtrlC) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  TerminalOptions options;
  options.keys = {KeyAtPrompt("\x03")};
  const TerminalResult result = RunView({testing::kSampleAnsiBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 128 + SIGINT);
  ExpectTerminalHandedBack(result);
  // Nothing of page 2 was shown.
  EXPECT_EQ(result.output.find("TOTAL UPLOADS"), std::string::npos);
}

}  // namespace
}  // namespace kesdol
