// kesdol-view on a terminal, seen through a real terminal emulator: the sample board's bulletins
// as a caller sees them, each page standing at its pause with the prompt where the macro was, the
// screen cleared at "@CLS@", and the terminal handed back as it was, after Ctrl-C as well.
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
constexpr int kRows = 25;
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1049l";

// A key typed once the program shows its next prompt.
testing::TypedKeys KeyAtPrompt(std::string key) { return {milliseconds(0), key, kPrompt}; }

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

// Feeds the terminal what the program wrote up to the end of its `pause`-th prompt (from 1).
void FeedUpToPause(VirtualTerminal& terminal, const std::string& output, int pause) {
  std::size_t end = 0;
  for (int i = 0; i < pause; ++i) {
    end = output.find(kPrompt, end);
    ASSERT_NE(end, std::string::npos) << "no pause " << pause;
    end += kPrompt.size();
  }
  terminal.Feed(output.substr(0, end));
}

// Every row of the screen: the page's lines from row `first_row`, the prompt at `prompt_row`,
// and nothing else.
void ExpectScreen(const VirtualTerminal& terminal, const std::vector<std::string>& lines,
                  int first_row, int prompt_row) {
  for (int row = 1; row <= kRows; ++row) {
    const std::size_t line = static_cast<std::size_t>(row - first_row);
    std::string expected;
    if (row == prompt_row) {
      expected = kPrompt;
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
  const TerminalResult result =
      RunOnTerminal(KesdolViewBinary(), {testing::kSampleAnsiBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.unread_input, 0);
  ExpectTerminalHandedBack(result);

  VirtualTerminal page_1;
  FeedUpToPause(page_1, result.output, 1);
  ExpectScreen(page_1, pages[0], 1, 19);
  EXPECT_EQ(page_1.Foreground(1, 2), 14);   // the board's name in yellow
  EXPECT_EQ(page_1.Foreground(1, 22), 15);  // " - Top Users Statistics!" in white
  EXPECT_EQ(page_1.Foreground(2, 1), 7);    // the rules in grey
  EXPECT_EQ(page_1.Background(3, 20), 4);   // the heading on red
  EXPECT_EQ(page_1.Foreground(5, 3), 9);    // odd ranks blue, even ranks white
  EXPECT_EQ(page_1.Foreground(6, 3), 15);
  EXPECT_EQ(page_1.Background(5, 3), 0);

  VirtualTerminal page_2;
  FeedUpToPause(page_2, result.output, 2);
  ExpectScreen(page_2, pages[1], 1, 20);
  EXPECT_EQ(page_2.Foreground(18, 2), 14);  // the footer in yellow
}

TEST(ViewTerminalTest, ShowsTheMonoBulletinScrolledUpToItsPause) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const auto pages = TextPages(scratch.path(), testing::kSampleMonoBulletin);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 33u);  // title to footer; then a blank line and the pause
  TerminalOptions options;
  options.keys = {KeyAtPrompt("q")};
  const TerminalResult result =
      RunOnTerminal(KesdolViewBinary(), {testing::kSampleMonoBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0);
  ExpectTerminalHandedBack(result);

  // The 35 lines have scrolled the first ten off the top, as on a caller's 25 rows.
  VirtualTerminal terminal;
  FeedUpToPause(terminal, result.output, 1);
  ExpectScreen(terminal, std::vector<std::string>(pages[0].begin() + 10, pages[0].end()), 1, 25);
}

TEST(ViewTerminalTest, HandsTheTerminalBackAfterCtrlC) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  TerminalOptions options;
  options.keys = {KeyAtPrompt("\x03")};
  const TerminalResult result =
      RunOnTerminal(KesdolViewBinary(), {testing::kSampleAnsiBulletin}, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 128 + SIGINT);
  ExpectTerminalHandedBack(result);
  // Nothing of page 2 was shown.
  EXPECT_EQ(result.output.find("TOTAL UPLOADS"), std::string::npos);
}

}  // namespace
}  // namespace kesdol
