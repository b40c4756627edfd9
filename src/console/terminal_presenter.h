#ifndef KESDOL_CONSOLE_TERMINAL_PRESENTER_H_
#define KESDOL_CONSOLE_TERMINAL_PRESENTER_H_

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "console/screen_model.h"

namespace kesdol {

// Turns a ScreenModel into the ECMA-48 bytes that make a terminal show it. It remembers what the
// terminal shows, so each call produces only what changed since the last: a cursor move where
// the next changed cell is not under the cursor, a colour change where its colour is not the
// terminal's, and nothing at all when the model is as the terminal shows it. It looks only at
// the cells the model reports changed, so that a message costs what it changed rather than the
// whole screen. The caller writes the bytes, which it takes with TakeOutput.
class TerminalPresenter {
 public:
  // Without colour, no attribute is ever sent: the cells' characters and cursor moves only.
  explicit TerminalPresenter(bool in_colour = true) : in_colour_(in_colour) {}

  // Blanks the whole terminal in colour 7 on black, as the model's Clear does, and puts the
  // cursor at row 1, column 1.
  void Clear();
  // Draws every cell of `screen` that differs from what the terminal shows. It takes the model's
  // changes (ScreenModel::TakeChanges) and looks at those cells alone, or at every cell the first
  // time and after Clear, when the terminal is blank whatever the model holds: a model is shown
  // by one presenter, which sees every change made to it.
  void Show(ScreenModel& screen);
  // Draws what is left and hands the terminal back as a shell expects it: attributes reset and
  // the cursor at column 1 of the row below the last row that shows a character, so that the
  // shell's prompt and whatever follows it overwrite nothing of the screen.
  void Finish(ScreenModel& screen);

  // The bytes produced since the last call.
  std::string TakeOutput();

 private:
  void MoveCursor(int row, int column);
  void SetColour(int colour);

  bool in_colour_;
  using Cells = std::array<std::array<ConsoleCell, ScreenModel::kColumns>, ScreenModel::kRows>;
  // What the terminal shows; none before the first Clear. On the heap: the console holding this
  // presenter lives on the run's stack, where the hardened build probes every page of a frame as
  // it is entered, and these 16 KB would be made even where the output is no terminal.
  std::unique_ptr<Cells> shown_;
  // Whether the next Show looks at every cell: set by Clear.
  bool whole_screen_due_ = false;
  // The terminal's cursor, unknown (0) at the start and after a write into column 80, where
  // terminals differ in what the next byte does.
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  // The terminal's colour, unknown at the start and after the attributes were reset.
  std::optional<int> colour_;
  std::string output_;
};

}  // namespace kesdol

#endif  // KESDOL_CONSOLE_TERMINAL_PRESENTER_H_
