#ifndef KESDOL_RUN_CONSOLE_H_
#define KESDOL_RUN_CONSOLE_H_

#include <cstdint>
#include <string_view>

#include "run/console_messages.h"
#include "run/screen_model.h"

namespace kesdol {

// The program's console: the screen model that every message is drawn on, presented on standard
// output. When standard output is a terminal the terminal shows the model live; otherwise (a
// board's nightly event, a log, a pipe) nothing is written until Finish prints the final screen
// as plain text.
class Console {
 public:
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Clear();
  // Sets the message's colour, moves to its row and column and writes its text with WriteLine.
  void ShowAt(const ConsoleMessage& message);
  // The same for a message whose text is a number, shown as its NumberText.
  void ShowAt(const ConsoleMessage& message, std::int32_t number);
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text);

  bool IsTerminal() const { return is_terminal_; }
  const ScreenModel& screen() const { return screen_; }

  // Ends the console's output: a terminal is handed back with attributes reset and the cursor
  // where the model has it; anything else receives the final screen as plain text.
  void Finish();

 private:
  ScreenModel screen_;
  bool is_terminal_;
};

}  // namespace kesdol

#endif  // KESDOL_RUN_CONSOLE_H_
