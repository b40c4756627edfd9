#include "console/terminal_presenter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "console/console_messages.h"
#include "testing/virtual_terminal.h"

namespace kesdol {
namespace {

using testing::VirtualTerminal;

// 90 characters: from column 1 they fill one row and wrap onto the next.
constexpr std::string_view kNinetyCharacters =
    "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890";

// The text is given apart from the message, so that a changing figure can use the place and colour
// of kProgressFigure. WriteLine ends the line, so a message on row 25 scrolls the model.
void Draw(ScreenModel& screen, const ConsoleMessage& message, std::string_view text) {
  screen.SetColour(message.colour);
  screen.MoveTo(message.row, message.column);
  screen.WriteLine(text);
}

void Draw(ScreenModel& screen, const ConsoleMessage& message) {
  Draw(screen, message, message.text);
}

// Every cell of the terminal shows the model's: its character, colour and blinking, on black.
void ExpectShows(const VirtualTerminal& terminal, const ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      const ConsoleCell& cell = screen.At(row, column);
      ASSERT_EQ(terminal.Character(row, column), static_cast<char32_t>(cell.character));
      ASSERT_EQ(terminal.Background(row, column), 0);
      if (cell.character == ' ') continue;  // a blank looks the same in every colour
      ASSERT_EQ(terminal.Foreground(row, column), cell.colour % 16);
      ASSERT_EQ(terminal.Blinks(row, column), cell.colour >= 16);
    }
  }
}

// A model, its presenter and a terminal emulator fed with everything the presenter produced.
class PresenterTest : public ::testing::Test {
 protected:
  // The clearing sequence is passed on here, so that the first Show of a test returns the bytes of
  // that test's own changes.
  PresenterTest() {
    screen_.Clear();
    presenter_.Clear();
    Pass();
  }

  // Shows the model and passes the bytes to the terminal; returns them.
  std::string Show() {
    presenter_.Show(screen_);
    return Pass();
  }
  // Taking the output empties the presenter's buffer, so the terminal gets each byte once and in
  // order.
  std::string Pass() {
    std::string bytes = presenter_.TakeOutput();
    terminal_.Feed(bytes);
    return bytes;
  }

  ScreenModel screen_;
  TerminalPresenter presenter_;
  VirtualTerminal terminal_;
};

TEST_F(PresenterTest, TheTerminalShowsEveryMessageAtItsPlaceInItsColour) {
  for (const ConsoleMessage& message :
       {kTitleMessage, kMakerMessage, kAuthorshipMessage, kDonationMessage1, kDonationMessage2,
        kRealNameMessage1, kRealNameMessage2, kSearchMessage, kCompleteMessage}) {
    Draw(screen_, message);
    Show();
  }
  Draw(screen_, kProgressFigure, " 42 ");
  Draw(screen_, kSortingMessage);
  Show();
  ExpectShows(terminal_, screen_);
  EXPECT_EQ(terminal_.TextAt(1, 17, 16), "Kestrelwandoolix");
  EXPECT_EQ(terminal_.Foreground(14, 36), 12) << "the progress figure in light red";
  EXPECT_EQ(terminal_.Foreground(10, 36), 11) << "light cyan";
  EXPECT_TRUE(terminal_.Blinks(16, 29));
  EXPECT_EQ(terminal_.Foreground(16, 29), 13) << "blinking light magenta";

  for (const ConsoleMessage& message :
       {kMonoBulletinMessage, kAnsiBulletinMessage, kFinishedMessage}) {
    Draw(screen_, message);
  }
  Show();
  ExpectShows(terminal_, screen_);
  EXPECT_FALSE(terminal_.Blinks(16, 29)) << "the MONO message covers the blinking one";
}

TEST_F(PresenterTest, EachPcColourShowsAsItself) {
  // Ascending, descending and interleaved, so that blinking is switched on and off and every
  // foreground follows others.
  for (int colour = 0; colour < 32; ++colour) {
    // The table counts columns from 0 and MoveTo gets one more. In row 3, colour 2 puts 2 into
    // column 5 and 29 into column 6, so blinking changes at every cell; the last one is column 64.
    for (const auto& [row, column, drawn] : {std::tuple{1, colour, colour},
                                             {2, colour, 31 - colour},
                                             {3, 2 * colour, colour},
                                             {3, 2 * colour + 1, 31 - colour}}) {
      screen_.SetColour(drawn);
      screen_.MoveTo(row, column + 1);
      screen_.WriteText("X");
    }
  }
  Show();
  ExpectShows(terminal_, screen_);
}

TEST_F(PresenterTest, PcColoursAreTranslatedToAnsiNumbers) {
  struct ColourCase {
    int colour;
    std::string sequence;
  };
  // The order of the cases matters, because a sequence holds just what differs from the colour
  // before. 29 is 16 + 13, so it turns blinking on and sends 90 + 5 as the foreground; 13 after it
  // has the same foreground and sends only the 25 that ends blinking.
  const ColourCase cases[] = {
      {4, "\x1b[31m"},  {1, "\x1b[34m"},  {6, "\x1b[33m"},    {3, "\x1b[36m"},
      {12, "\x1b[91m"}, {9, "\x1b[94m"},  {14, "\x1b[93m"},   {7, "\x1b[37m"},
      {0, "\x1b[30m"},  {15, "\x1b[97m"}, {29, "\x1b[5;95m"}, {13, "\x1b[25m"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colour));
    screen_.SetColour(c.colour);
    screen_.MoveTo(2, 1);
    screen_.WriteText(c.colour == 0 ? "." : "#");
    // The previous case left the cursor in column 2, so a move back to column 1 comes first every
    // time.
    EXPECT_EQ(Show(), "\x1b[2;1H" + c.sequence + (c.colour == 0 ? "." : "#"));
    EXPECT_EQ(terminal_.Foreground(2, 1), c.colour % 16);
  }
}

TEST_F(PresenterTest, AnUnchangedTextSendsNothingAndAChangedFigureLittle) {
  Draw(screen_, kSearchMessage);
  Draw(screen_, kCompleteMessage);
  Draw(screen_, kProgressFigure, " 5 ");
  Show();
  Draw(screen_, kSearchMessage);
  Draw(screen_, kCompleteMessage);
  Draw(screen_, kProgressFigure, " 5 ");
  EXPECT_EQ(Show(), "") << "the same three messages again";

  Draw(screen_, kProgressFigure, " 6 ");
  // The blanks around the digit are equal to those already shown and are skipped. The colour is
  // sent again because the last cell drawn in the first Show, which goes by row and column, had
  // another one.
  const std::string bytes = Show();
  EXPECT_EQ(bytes, "\x1b[14;36H\x1b[91m6")
      << "a move to the one changed cell, its colour and the cell itself";
  ExpectShows(terminal_, screen_);
  EXPECT_EQ(Show(), "");
}

// Show looks at the cells the model reports changed and at no other, but at every cell after a
// Clear: a change taken from the model before Show is drawn only once the terminal is cleared.
TEST_F(PresenterTest, OnlyTheCellsTheModelReportsChangedAreLookedAt) {
  EXPECT_EQ(Show(), "") << "the blank screen after the fixture's Clear";
  Draw(screen_, kSearchMessage);
  screen_.TakeChanges();
  EXPECT_EQ(Show(), "") << "no change reported";
  Draw(screen_, kProgressFigure, " 6 ");
  EXPECT_EQ(Show(), "\x1b[14;35H\x1b[91m 6 ") << "the figure's three cells, not the search";
  EXPECT_EQ(screen_.TakeChanges(), ScreenModel::Changes{}) << "Show took the changes";
  presenter_.Clear();
  Pass();
  Show();
  ExpectShows(terminal_, screen_);
}

// Texts of every length at random places and colours, some wrapping and some scrolling the
// screen, now and then a clear of both or of the terminal alone, and the screen shown after a
// random number of them: each time the terminal shows the model.
TEST_F(PresenterTest, WhateverWasDrawnTheTerminalShowsTheModel) {
  std::mt19937 random(23);
  auto upto = [&](int last) { return std::uniform_int_distribution<int>(1, last)(random); };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int clear = upto(40);
    if (clear == 1) screen_.Clear();
    if (clear <= 2) presenter_.Clear();  // 2: the terminal alone, the model keeping its cells
    for (int draw = upto(4); draw > 0; --draw) {
      const std::string text(static_cast<std::size_t>(upto(90) - 1),
                             static_cast<char>('a' + upto(3)));
      Draw(screen_, {upto(ScreenModel::kRows), upto(ScreenModel::kColumns), upto(32) - 1, ""},
           text);
    }
    Show();
    ExpectShows(terminal_, screen_);
  }
}

TEST_F(PresenterTest, NoByteIsSentThatTheTerminalCouldTakeAsAControl) {
  screen_.SetColour(15);
  screen_.MoveTo(3, 1);
  constexpr char kBytes[] = "a\x1b[31mb\x07\x7f\x9b\x0d\x0a\x00z";
  // The explicit length keeps the zero byte and the z after it; sizeof less 1 drops just the
  // literal's own terminator.
  screen_.WriteLine(std::string(kBytes, sizeof kBytes - 1));
  const std::string bytes = Show();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      ASSERT_EQ(bytes[i + 1], '[') << "an escape byte only where a control sequence begins";
      continue;
    }
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "byte " << static_cast<int>(byte);
  }
  EXPECT_EQ(terminal_.RowText(3), "a?[31mb??????z");
  // Column 5 holds the 1 of the text's "[31m"; its colour 15 shows that those bytes were drawn and
  // did not turn the text red.
  EXPECT_EQ(terminal_.Foreground(3, 5), 15);
}

// The cursor goes to column 1 below the last row that shows a character, wherever the model's
// cursor stands, so that a shell's prompt overwrites nothing.
TEST(PresenterFinishTest, ResetsTheAttributesAndPutsTheCursorBelowTheLastRowInUse) {
  struct Case {
    const char* what;
    std::vector<ConsoleMessage> messages;
    int row;
  };
  // The row is the last one in use plus 1, at most 25. Ninety characters from row 14 end on row
  // 15, which gives 16. The message for row 25 scrolls up to row 24 when WriteLine ends it, which
  // gives 25, and a blank screen has 0 as its last used row, which gives 1.
  const Case cases[] = {
      {"finished", {kSortingMessage, kFinishedMessage}, 20},
      {"the donation lines, the title drawn last",
       {kFinishedMessage, kDonationMessage1, kDonationMessage2, kTitleMessage},
       23},
      {"a long text wrapped to row 15", {{14, 1, 7, kNinetyCharacters}}, 16},
      {"the last row", {{25, 3, 14, "last row"}}, 25},
      {"a blank screen", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenModel screen;
    screen.Clear();
    TerminalPresenter presenter;
    VirtualTerminal terminal;
    presenter.Clear();
    for (const ConsoleMessage& message : c.messages) Draw(screen, message);
    // No Show comes before, so Finish has to draw the whole model itself.
    presenter.Finish(screen);
    terminal.Feed(presenter.TakeOutput());
    ExpectShows(terminal, screen);
    EXPECT_TRUE(terminal.AttributesReset());
    EXPECT_EQ(terminal.cursor_row(), c.row);
    EXPECT_EQ(terminal.cursor_column(), 1);
  }
}

// Without colour (NO_COLOR) the terminal gets the characters and cursor moves alone: every
// control sequence moves the cursor (H) or erases (J), none sets an attribute.
TEST(PresenterFinishTest, WithoutColourNoAttributeIsSent) {
  ScreenModel screen;
  screen.Clear();
  TerminalPresenter presenter(false);
  presenter.Clear();
  for (const ConsoleMessage& message : {kTitleMessage, kSortingMessage, kFinishedMessage}) {
    Draw(screen, message);
    presenter.Show(screen);
  }
  presenter.Finish(screen);
  const std::string sent = presenter.TakeOutput();
  for (std::size_t at = sent.find('\x1b'); at != std::string::npos;
       at = sent.find('\x1b', at + 1)) {
    ASSERT_EQ(sent[at + 1], '[');
    // The parameters are digits and semicolons, so the first other byte after the '[' is the one
    // that says what the sequence does.
    const std::size_t final_byte = sent.find_first_not_of("0123456789;", at + 2);
    ASSERT_NE(final_byte, std::string::npos);
    EXPECT_TRUE(sent[final_byte] == 'H' || sent[final_byte] == 'J')
        << "a sequence ending in " << sent[final_byte];
  }
  VirtualTerminal terminal;
  terminal.Feed(sent);
  EXPECT_EQ(terminal.TextAt(16, 29, 28), kSortingMessage.text);
  // With colour on, this message blinks in light magenta; here it keeps the terminal's default
  // colour.
  EXPECT_EQ(terminal.Foreground(16, 29), 7);
  EXPECT_FALSE(terminal.Blinks(16, 29));
  EXPECT_EQ(terminal.TextAt(19, 38, 9), kFinishedMessage.text);
  EXPECT_EQ(terminal.cursor_row(), 20);
}

TEST_F(PresenterTest, ClearBlanksTheTerminalOnBlack) {
  Draw(screen_, kTitleMessage);
  Draw(screen_, kSortingMessage);
  Show();
  // Both are cleared together. Were the model left as it was, the next Show would find its old
  // messages missing from the terminal and draw them again.
  screen_.Clear();
  presenter_.Clear();
  Pass();
  Draw(screen_, kErrorMessage);
  Draw(screen_, kExitingMessage);
  Show();
  ExpectShows(terminal_, screen_);
  EXPECT_EQ(terminal_.RowText(1), "");
  EXPECT_EQ(terminal_.RowText(13),
            std::string(18, ' ') + "ERROR: Exiting the Kestrelwandorlix program.");
}

TEST(PresenterStartTest, WhatAnEarlierProgramLeftIsClearedFirst) {
  VirtualTerminal terminal;
  terminal.Feed("\x1b[1;4;7;33;44mleft over\r\n\x1b[5;31mmore");
  ScreenModel screen;
  screen.Clear();
  Draw(screen, kErrorMessage);
  TerminalPresenter presenter;
  // No Clear was called, so Show clears first. It resets the attributes and sets a black
  // background before erasing; otherwise the erased cells could take on the blue background left
  // by the 44 above.
  presenter.Show(screen);
  terminal.Feed(presenter.TakeOutput());
  ExpectShows(terminal, screen);
}

}  // namespace
}  // namespace kesdol
