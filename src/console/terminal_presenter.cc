#include "console/terminal_presenter.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kesdol {

namespace {

constexpr std::string_view kControlSequence = "\x1b[";

// The ANSI number of each of the eight basic PC colours: the PC counts blue as 1 and red as 4,
// ANSI the other way round, and likewise swaps cyan and brown (ANSI's yellow).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool Blinks(int colour) { return colour >= 16; }

// The SGR parameter of the foreground of a PC colour: 30 to 37, and 90 to 97 for the bright
// eight, which every current terminal shows as colours of their own rather than as bold.
int ForegroundParameter(int colour) {
  const int foreground = colour % 16;
  return (foreground < 8 ? 30 : 90) + kAnsiColour[foreground % 8];
}

// Every message is plain ASCII. Any other byte could be taken by the terminal as a control or
// as part of a multibyte character, so it is shown as '?'.
char Printable(char byte) { return byte >= 0x20 && byte < 0x7F ? byte : '?'; }

}  // namespace

void TerminalPresenter::Clear() {
  // "0" drops whatever attributes an earlier program left on, and the background is set black
  // first because most terminals erase in the current background.
  colour_.reset();
  SetColour(7);
  output_ += kControlSequence;
  output_ += "2J";
  shown_ = std::make_unique<Cells>();
  whole_screen_due_ = true;
  cursor_row_ = 0;
  MoveCursor(1, 1);
}

void TerminalPresenter::Show(ScreenModel& screen) {
  if (!shown_) Clear();
  ScreenModel::Changes changes = screen.TakeChanges();
  if (std::exchange(whole_screen_due_, false)) changes = ScreenModel::Changes::WholeScreen();
  // Row by row and left to right, so that the bytes are those a look at every cell would give:
  // outside the changes the model is as the terminal shows it.
  for (int row = changes.rows.first; row <= changes.rows.last; ++row) {
    const ScreenModel::Span columns = changes.columns[row - 1];
    for (int column = columns.first; column <= columns.last; ++column) {
      const ConsoleCell& cell = screen.At(row, column);
      ConsoleCell& shown = (*shown_)[row - 1][column - 1];
      if (cell == shown) continue;
      MoveCursor(row, column);
      SetColour(cell.colour);
      output_ += Printable(cell.character);
      shown = cell;
      if (column < ScreenModel::kColumns) {
        cursor_column_ = column + 1;
      } else {
        cursor_row_ = cursor_column_ = 0;
      }
    }
  }
}

void TerminalPresenter::Finish(ScreenModel& screen) {
  Show(screen);
  if (in_colour_) {
    output_ += kControlSequence;
    output_ += "0m";
    colour_.reset();
  }
  // A screen in use to its last row leaves the cursor on that row, which a terminal only scrolls.
  MoveCursor(std::min(screen.LastUsedRow() + 1, ScreenModel::kRows), 1);
}

std::string TerminalPresenter::TakeOutput() { return std::exchange(output_, {}); }

void TerminalPresenter::MoveCursor(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  output_ += kControlSequence;
  output_ += std::to_string(row) + ";" + std::to_string(column) + "H";
  cursor_row_ = row;
  cursor_column_ = column;
}

void TerminalPresenter::SetColour(int colour) {
  if (!in_colour_) return;
  const bool blink_differs = !colour_ || Blinks(*colour_) != Blinks(colour);
  const bool foreground_differs =
      !colour_ || ForegroundParameter(*colour_) != ForegroundParameter(colour);
  if (!blink_differs && !foreground_differs) return;
  std::string parameters;
  if (!colour_) {
    parameters = Blinks(colour) ? "0;40;5;" : "0;40;";
  } else if (blink_differs) {
    parameters = Blinks(colour) ? "5;" : "25;";
  }
  if (foreground_differs) parameters += std::to_string(ForegroundParameter(colour)) + ";";
  parameters.back() = 'm';  // in place of the last ';'
  output_ += kControlSequence;
  output_ += parameters;
  colour_ = colour;
}

}  // namespace kesdol
