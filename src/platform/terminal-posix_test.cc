/*
 * Runs the terminal checks against real pseudo-terminals, so that isatty, fstat and the window
 * size answer as they would for a user's terminal. Pipes stand for redirected output. The escapes
 * test changes TERM for the whole process and puts it back at its end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/terminal.h"

namespace kesdol {
namespace {

// A pseudo-terminal of `rows` x `columns`, its terminal end open for writing.
struct PseudoTerminal {
  explicit PseudoTerminal(unsigned short rows = 25, unsigned short columns = 80) {
    winsize size{rows, columns, 0, 0};
    // EXPECT rather than ASSERT, which gtest does not allow in a constructor; after a failure both
    // descriptors stay -1.
    EXPECT_EQ(::openpty(&master, &terminal, nullptr, nullptr, &size), 0);
  }
  ~PseudoTerminal() {
    ::close(master);
    ::close(terminal);
  }
  int master = -1;
  int terminal = -1;
};

// The same terminal is the same device, however it was opened; another terminal, or a pipe, is
// not.
TEST(TerminalTest, IsSameTerminalTellsTheDeviceApart) {
  PseudoTerminal terminal;
  PseudoTerminal other;
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const int duplicate = ::dup(terminal.terminal);
  // Opening by name gives a new open file, unlike dup; O_NOCTTY keeps it from becoming the
  // controlling terminal of the test.
  const int reopened = ::open(::ttyname(terminal.terminal), O_WRONLY | O_NOCTTY);
  ASSERT_GE(reopened, 0);
  EXPECT_TRUE(IsSameTerminal(terminal.terminal, terminal.terminal));
  EXPECT_TRUE(IsSameTerminal(terminal.terminal, duplicate));
  EXPECT_TRUE(IsSameTerminal(reopened, terminal.terminal));
  EXPECT_FALSE(IsSameTerminal(terminal.terminal, other.terminal));
  EXPECT_FALSE(IsSameTerminal(terminal.terminal, pipe_ends[1]));
  // Being the same descriptor is not enough: both must be terminals.
  EXPECT_FALSE(IsSameTerminal(pipe_ends[1], pipe_ends[1]));
  for (const int end : {duplicate, reopened, pipe_ends[0], pipe_ends[1]}) ::close(end);
}

struct EscapesCase {
  const char* what;
  std::optional<std::string> term;  // nothing: TERM unset
  unsigned short rows;
  unsigned short columns;
  bool shows;
};

TEST(TerminalTest, ShowsEscapesOnATerminalThatNamesItselfAndIsLargeEnough) {
  // The check below asks for 23 x 80, so 23 rows pass while 22 rows or 79 columns fail.
  const EscapesCase cases[] = {
      {"an xterm of 80 x 25", "xterm", 25, 80, true}, {"just large enough", "xterm", 23, 80, true},
      {"too few rows", "xterm", 22, 80, false},       {"too few columns", "xterm", 25, 79, false},
      {"a size of 0, unknown", "vt100", 0, 0, true},  {"a dumb terminal", "dumb", 25, 80, false},
      {"an empty TERM", "", 25, 80, false},           {"no TERM", std::nullopt, 25, 80, false},
  };
  const char* const saved = std::getenv("TERM");
  // Copied, as the setenv calls below may overwrite or free the text getenv points to.
  const std::optional<std::string> term_before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const EscapesCase& c : cases) {
    PseudoTerminal terminal(c.rows, c.columns);
    if (c.term) {
      ::setenv("TERM", c.term->c_str(), 1);
    } else {
      ::unsetenv("TERM");
    }
    EXPECT_EQ(ShowsEscapes(terminal.terminal, 23, 80), c.shows) << c.what;
  }
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::setenv("TERM", "xterm", 1);
  // TERM is a good one here, so only the pipe itself can make the answer false.
  EXPECT_FALSE(ShowsEscapes(pipe_ends[1], 23, 80)) << "a pipe";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  if (term_before) {
    ::setenv("TERM", term_before->c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
}

}  // namespace
}  // namespace kesdol
