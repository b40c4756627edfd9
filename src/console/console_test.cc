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
  Console console(pipe.write_end(), Presentation::kFinalText);
  EXPECT_FALSE(console.DrawsLive());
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
  Console console(terminal.write_end(), Presentation::kLiveColour);
  ASSERT_TRUE(console.DrawsLive());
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

// A message shown again sends the terminal only what it changed: nothing when it stands there
// already, though a shorter text leaves the rest of a longer one and a message on the last row
// scrolls the screen each time. Whatever was sent, the terminal shows the console's screen.
TEST(ConsoleTest, AMessageShownAgainSendsOnlyWhatItChanged) {
  struct Case {
    ConsoleMessage first;
    ConsoleMessage second;
    bool sends;
  };
  const Case cases[] = {
      {kSearchMessage, kSearchMessage, false},
      {{13, 33, 11, "Callers'"}, {13, 33, 12, "Callers'"}, true},  // another colour
      {{13, 33, 11, "Callers' Data"}, {13, 33, 11, "Callers' Data Search"}, true},
      {{13, 33, 11, "Callers' Data Search"}, {13, 33, 11, "Callers' Data"}, false},
      {{25, 3, 14, "last row"}, {25, 3, 14, "last row"}, true},
      {{24, 3, 14, "next to last"}, {24, 3, 14, "next to last"}, false},
      {{13, 70, 11, "longer than the row"}, {13, 70, 11, "longer than the row"}, false},
      {{5, 9, 10, ""}, {5, 9, 10, ""}, false},
      {{25, 3, 7, ""}, {25, 3, 7, ""}, false},  // it scrolls, but a blank screen stays blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second.text) + " at row " + std::to_string(c.second.row));
    Channel terminal = Channel::Terminal();
    Console console(terminal.write_end(), Presentation::kLiveColour);
    VirtualTerminal shown;
    console.Clear();
    console.ShowAt(c.first);
    shown.Feed(terminal.Arrived(std::chrono::milliseconds(100)));
    console.ShowAt(c.second);
    const std::string sent = terminal.Arrived(std::chrono::milliseconds(100));
    EXPECT_EQ(!sent.empty(), c.sends) << sent.size() << " bytes sent";
    shown.Feed(sent);
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
      std::string text;
      for (int column = 1; column <= ScreenModel::kColumns; ++column) {
        text += console.screen().At(row, column).character;
      }
      text.erase(text.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown.RowText(row), text) << "row " << row;
    }
  }
}

// The console's clock in these tests, which a test moves on.
std::chrono::steady_clock::time_point test_time;
std::chrono::steady_clock::time_point TestTime() { return test_time; }

// A figure is shown at most once in 100 ms, the last one held back until the interval has passed
// or a text changes the screen.
TEST(ConsoleTest, AFigureIsShownAtMostOnceAnIntervalOrWithTheNextText) {
  using std::chrono::milliseconds;
  Channel terminal = Channel::Terminal();
  const auto start = test_time;
  Console console(terminal.write_end(), Presentation::kLiveColour, TestTime);
  VirtualTerminal shown;
  console.Clear();
  shown.Feed(terminal.Arrived());
  struct Step {
    milliseconds at;  // since the screen was cleared
    int figure;       // the figure shown then, 0 for the search message's text
    const char* on_screen;
  };
  for (const Step& step : {Step{milliseconds(0), 1, "   "}, Step{milliseconds(99), 2, "   "},
                           Step{milliseconds(100), 3, " 3 "}, Step{milliseconds(150), 4, " 3 "},
                           Step{milliseconds(199), 0, " 4 "}, Step{milliseconds(250), 5, " 4 "},
                           Step{milliseconds(400), 6, " 6 "}}) {
    SCOPED_TRACE(step.at.count());
    test_time = start + step.at;
    if (step.figure == 0) {
      console.ShowAt(kSearchMessage);
    } else {
      console.ShowAt(kProgressFigure, step.figure);
    }
    shown.Feed(terminal.Arrived(milliseconds(20)));
    EXPECT_EQ(shown.TextAt(kProgressFigure.row, kProgressFigure.column, 3), step.on_screen);
  }
  test_time = start + milliseconds(401);
  console.ShowAt(kProgressFigure, 7);
  console.Finish();
  shown.Feed(terminal.Arrived());
  EXPECT_EQ(shown.TextAt(kProgressFigure.row, kProgressFigure.column, 3), " 7 ")
      << "the last figure at the end";
}

// The extraction pass over a large board: per record two texts that never change and a
// progress figure that changes about a hundred times, a millisecond a record.
TEST(ConsoleTest, ALargeBoardsProgressSendsLittleToTheTerminal) {
  constexpr int kRecords = 2339;
  Channel terminal = Channel::Terminal();
  const auto start = test_time;
  Console console(terminal.write_end(), Presentation::kLiveColour, TestTime);
  std::string sent;
  console.Clear();
  for (const ConsoleMessage& message :
       {kTitleMessage, kMakerMessage, kAuthorshipMessage, kDonationMessage1, kDonationMessage2,
        kAliasMessage1, kAliasMessage2}) {
    console.ShowAt(message);
  }
  int figure_changes = 0;
  int figure = 0;
  for (int i = 1; i <= kRecords; ++i) {
    test_time = start + std::chrono::milliseconds(i);
    console.ShowAt(kSearchMessage);
    console.ShowAt(kCompleteMessage);
    const int next = (i + 1) * 100 / kRecords;
    figure_changes += next != figure ? 1 : 0;
    figure = next;
    console.ShowAt(kProgressFigure, figure);
    if (i % 100 == 0) sent += terminal.Arrived(std::chrono::milliseconds(0));
  }
  console.Finish();
  sent += terminal.Arrived();
  EXPECT_EQ(figure_changes, 100);
  EXPECT_LE(sent.size(), 4096u);

  // Figures are shown ten times a second, and the final one at the end.
  std::size_t figure_moves = 0;
  for (std::size_t at = sent.find("\x1b[14;3"); at != std::string::npos;
       at = sent.find("\x1b[14;3", at + 1)) {
    ++figure_moves;
  }
  EXPECT_GE(figure_moves, kRecords / 100u);
  EXPECT_LE(figure_moves, 2 + kRecords / 100u);

  VirtualTerminal shown;
  shown.Feed(sent);
  EXPECT_EQ(shown.TextAt(14, 35, 15), " 100 % Complete");
  EXPECT_EQ(shown.Foreground(14, 36), 12);
  EXPECT_EQ(shown.TextAt(11, 36, 9), "    Alias");
  EXPECT_EQ(shown.cursor_row(), 23) << "below the donation lines";
}

}  // namespace
}  // namespace kesdol
