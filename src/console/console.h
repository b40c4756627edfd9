#ifndef KESDOL_CONSOLE_CONSOLE_H_
#define KESDOL_CONSOLE_CONSOLE_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console_messages.h"
#include "console/screen_model.h"
#include "console/terminal_presenter.h"
#include "platform/descriptor.h"

namespace kesdol {

// How the console reaches its output.
enum class Presentation {
  kFinalText,     // nothing until Finish prints the final screen as plain text, without escapes
  kLiveColour,    // a terminal shows the screen model live, in colour
  kLiveNoColour,  // the same without colour or blink: cursor moves and the characters only
};

// The smallest terminal the screen is drawn live on: the messages' 80 columns and their rows 1
// to 22, with the row below for the cursor at the end. Rows 23 to 25 of the screen stay blank.
inline constexpr int kLiveColumns = ScreenModel::kColumns;
inline constexpr int kLiveRows = kLastMessageRow + 1;

// The presentation for `output`: the final text off a terminal (a board's nightly event, a log,
// a pipe) and on a terminal that cannot show the screen (ShowsEscapes, at least 80 x 23); live
// otherwise, without colour when NO_COLOR is set and not empty.
Presentation ChoosePresentation(NativeFile output);

// The program's console: the screen model that every message is drawn on, presented on an
// output as `presentation` says.
class Console {
 public:
  // What the console reads the time from, for the interval between figures: the steady clock,
  // or a test's.
  using Clock = std::chrono::steady_clock::time_point (*)();

  // Presents on `output` (standard output in the program), which the console does not own.
  Console(
      NativeFile output, Presentation presentation,
      Clock now = [] { return std::chrono::steady_clock::now(); });
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Clear();
  // Sets the message's colour, moves to its row and column and writes its text, after which the
  // cursor stands at column 1 of the next row (ScreenModel::WriteLine). A text shown again where
  // it stands changes no cell and sends nothing to the terminal.
  void ShowAt(const ConsoleMessage& message);
  // The same for a message whose text is a number, shown as its NumberText.
  void ShowAt(const ConsoleMessage& message, std::int32_t number);
  // The same with `text` in place of the message's own.
  void ShowAt(const ConsoleMessage& place, std::string_view text);

  // Whether a terminal shows the screen as it is drawn.
  bool DrawsLive() const { return presenter_.has_value(); }
  const ScreenModel& screen() const { return screen_; }

  // Ends the console's output: a terminal is handed back as TerminalPresenter::Finish leaves
  // it, in the mode it had; kFinalText receives the final screen as plain text.
  void Finish();

 private:
  // A text that changes the screen is shown at once, so that a message announcing a long phase
  // is seen while the phase lasts. A number, the progress figure that a large board changes many
  // times a second, is shown at most once per this interval and otherwise with the next change:
  // ten updates a second are all a reader can follow, and far fewer writes.
  static constexpr std::chrono::milliseconds kNumberInterval{100};

  void DrawLineAt(const ConsoleMessage& place, std::string_view text);
  void ShowChanges();
  // Shows at once what a text changed since the screen's revision `before`; if it changed
  // nothing, shows an earlier figure that is due.
  void ShowTextChanges(unsigned long before);
  void ShowChangesWhenDue();

  // The console only reports progress; the bulletins are the run's work. A write to the output
  // that fails (a closed terminal, a full log disk) is given up on rather than made to end the
  // run.
  NativeFile output_;
  ScreenModel screen_;
  std::optional<TerminalPresenter> presenter_;  // set when the output is a terminal
  unsigned long shown_revision_ = 0;
  Clock now_;
  std::chrono::steady_clock::time_point last_shown_;
};

}  // namespace kesdol

#endif  // KESDOL_CONSOLE_CONSOLE_H_
