#include "console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "console/console_messages.h"
#include "testing/virtual_terminal.h"
#include "text/number_text.h"

namespace kesdol {
namespace {

using testing::VirtualTerminal;

// The two ends of a pipe, or of a pseudo-terminal of 80 x 25: the console writes to `write_end`,
// the test reads what arrived from `read_end`.
class Channel {
 public:
  static Channel Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    return Channel(ends[0], ends[1]);
  }
  static Channel Terminal() {
    int master = -1;
    int slave = -1;
    winsize size{25, 80, 0, 0};
    EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    return Channel(master, slave);
  }
  Channel(Channel&& other) noexcept : read_end_(other.read_end_), write_end_(other.write_end_) {
    other.read_end_ = other.write_end_ = -1;
  }
  ~Channel() {
    if (read_end_ >= 0) ::close(read_end_);
    if (write_end_ >= 0) ::close(write_end_);
  }

  int write_end() const { return write_end_; }

  // Everything that arrives until nothing more has come for `quiet`.
  std::string Arrived(std::chrono::milliseconds quiet = std::chrono::milliseconds(200)) {
    std::string bytes;
    pollfd ready{read_end_, POLLIN, 0};
    while (::poll(&ready, 1, static_cast<int>(quiet.count())) == 1) {
      char chunk[4096];
      const ssize_t got = ::read(read_end_, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  Channel(int read_end, int write_end) : read_end_(read_end), write_end_(write_end) {
    ::fcntl(read_end_, F_SETFL, O_NONBLOCK);
  }
  int read_end_;
  int write_end_;
};

TEST(ConsoleTest, OffATerminalOnlyTheFinalScreenIsWrittenAsPlainText) {
  Channel pipe = Channel::Pipe();
  Console console(pipe.write_end());
  EXPECT_FALSE(console.IsTerminal());
  console.Clear();
  console.ShowAt(kTitleMessage);
  console.ShowAt(kSortingMessage);
  console.ShowAt(kProgressFigure, -7);
  EXPECT_EQ(pipe.Arrived(std::chrono::milliseconds(20)), "");
  console.Finish();
  EXPECT_EQ(pipe.Arrived(), std::string(16, ' ') + std::string(kTitleMessage.text) + "\n" +
                                std::string(12, '\n') + std::string(34, ' ') + "-7\n\n" +
                                std::string(28, ' ') + std::string(kSortingMessage.text) + "\n");
}

TEST(ConsoleTest, OnATerminalAMessageIsShownAtOnce) {
  Channel terminal = Channel::Terminal();
  Console console(terminal.write_end());
  ASSERT_TRUE(console.IsTerminal());
  VirtualTerminal shown;
  console.Clear();
  console.ShowAt(kTitleMessage);
  shown.Feed(terminal.Arrived());
  EXPECT_EQ(shown.TextAt(1, 17, 16), "Kestrelwandoolix");
  // A message announcing a long phase must be seen while the phase lasts.
  console.ShowAt(kSortingMessage);
  shown.Feed(terminal.Arrived());
  EXPECT_EQ(shown.TextAt(16, 29, 28), kSortingMessage.text);
  EXPECT_TRUE(shown.Blinks(16, 29));
  console.Finish();
  shown.Feed(terminal.Arrived());
  EXPECT_TRUE(shown.AttributesReset());
  EXPECT_EQ(shown.cursor_row(), 17);
  EXPECT_EQ(shown.cursor_column(), 1);
}

// Showing a message draws it with the screen model's own operations, also when it is already on
// the screen: cells, cursor, colour and revision come out as those operations leave them.
TEST(ConsoleTest, AMessageShownAgainLeavesTheScreenAsDrawingItWould) {
  struct Case {
    ConsoleMessage first;
    ConsoleMessage second;
  };
  const Case cases[] = {
      {kSearchMessage, kSearchMessage},
      {{13, 33, 11, "Callers'"}, {13, 33, 12, "Callers'"}},                   // another colour
      {{13, 33, 11, "Callers' Data"}, {13, 33, 11, "Callers' Data Search"}},  // a longer text
      {{13, 33, 11, "Callers' Data Search"}, {13, 33, 11, "Callers' Data"}},  // a shorter one
      {{25, 3, 14, "last row"}, {25, 3, 14, "last row"}},  // each scrolls the screen
      {{24, 3, 14, "next to last"}, {24, 3, 14, "next to last"}},
      {{13, 70, 11, "longer than the row"}, {13, 70, 11, "longer than the row"}},
      {{13, 67, 11, "up to column 80"}, {13, 67, 11, "up to column 80"}},
      {{5, 9, 10, ""}, {5, 9, 10, ""}},
      {{25, 3, 7, ""}, {25, 3, 7, ""}},        // nothing to write, and still the screen scrolls
      {{25, 3, 7, "   "}, {25, 3, 7, "   "}},  // blanks as a cleared row holds them
  };
  for (const Case& c : cases) {
    Channel pipe = Channel::Pipe();
    Console console(pipe.write_end());
    ScreenModel drawn;
    console.Clear();
    drawn.Clear();
    for (const ConsoleMessage& message : {c.first, c.second, c.second}) {
      console.ShowAt(message);
      drawn.SetColour(message.colour);
      drawn.MoveTo(message.row, message.column);
      drawn.WriteLine(message.text);
    }

    const ScreenModel& screen = console.screen();
    const std::string shown =
        std::string(c.second.text) + " at row " + std::to_string(c.second.row);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
      for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        ASSERT_EQ(screen.At(row, column), drawn.At(row, column))
            << shown << ": row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(screen.cursor_row(), drawn.cursor_row()) << shown;
    EXPECT_EQ(screen.cursor_column(), drawn.cursor_column()) << shown;
    EXPECT_EQ(screen.colour(), drawn.colour()) << shown;
    EXPECT_EQ(screen.revision(), drawn.revision()) << shown;
  }
}

// The same for a progress figure shown again and again, as its text changes length and back.
TEST(ConsoleTest, AFigureShownAgainLeavesTheScreenAsDrawingItWould) {
  Channel pipe = Channel::Pipe();
  Console console(pipe.write_end());
  ScreenModel drawn;
  console.Clear();
  drawn.Clear();
  for (const std::int32_t figure : {5, 5, 50, 50, 5, 100, 100, -7}) {
    console.ShowAt(kProgressFigure, figure);
    drawn.SetColour(kProgressFigure.colour);
    drawn.MoveTo(kProgressFigure.row, kProgressFigure.column);
    drawn.WriteLine(NumberText(figure));
    const ScreenModel& screen = console.screen();
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      for (const int row : {kProgressFigure.row, kProgressFigure.row + 1}) {
        ASSERT_EQ(screen.At(row, column), drawn.At(row, column))
            << figure << ": row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(screen.cursor_row(), drawn.cursor_row()) << figure;
    EXPECT_EQ(screen.cursor_column(), drawn.cursor_column()) << figure;
    EXPECT_EQ(screen.revision(), drawn.revision()) << figure;
  }
}

// The extraction pass over a large board: per record two texts that never change and a
// progress figure that changes about a hundred times.
TEST(ConsoleTest, ALargeBoardsProgressSendsLittleToTheTerminal) {
  constexpr int kRecords = 2339;
  Channel terminal = Channel::Terminal();
  Console console(terminal.write_end());
  std::string sent;
  const auto start = std::chrono::steady_clock::now();
  console.Clear();
  for (const ConsoleMessage& message :
       {kTitleMessage, kMakerMessage, kAuthorshipMessage, kDonationMessage1, kDonationMessage2,
        kAliasMessage1, kAliasMessage2}) {
    console.ShowAt(message);
  }
  int figure_changes = 0;
  int figure = 0;
  for (int i = 1; i <= kRecords; ++i) {
    console.ShowAt(kSearchMessage);
    console.ShowAt(kCompleteMessage);
    const int next = (i + 1) * 100 / kRecords;
    figure_changes += next != figure ? 1 : 0;
    figure = next;
    console.ShowAt(kProgressFigure, figure);
    if (i % 100 == 0) sent += terminal.Arrived(std::chrono::milliseconds(0));
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  console.Finish();
  sent += terminal.Arrived();
  EXPECT_EQ(figure_changes, 100);
  EXPECT_LE(sent.size(), 4096u);

  // Figures are shown at most ten times a second, and the final one at the end.
  std::size_t figure_moves = 0;
  for (std::size_t at = sent.find("\x1b[14;3"); at != std::string::npos;
       at = sent.find("\x1b[14;3", at + 1)) {
    ++figure_moves;
  }
  EXPECT_LE(figure_moves, 2 + elapsed / std::chrono::milliseconds(100))
      << "elapsed " << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
      << " ms";

  VirtualTerminal shown;
  shown.Feed(sent);
  EXPECT_EQ(shown.TextAt(14, 35, 15), " 100 % Complete");
  EXPECT_EQ(shown.Foreground(14, 36), 12);
  EXPECT_EQ(shown.TextAt(11, 36, 9), "    Alias");
  EXPECT_EQ(shown.cursor_row(), 15);
}

}  // namespace
}  // namespace kesdol
