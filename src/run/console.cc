/*
 * Each message becomes a colour, a move and a write on one screen model. Whether standard output
 * is a terminal is asked once, at construction, and decides whether Finish prints the model's
 * plain text.
 */
#include "run/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "text/number_text.h"

namespace kesdol {

Console::Console() : is_terminal_(::isatty(STDOUT_FILENO) == 1) {}

void Console::Clear() { screen_.Clear(); }

void Console::ShowAt(const ConsoleMessage& message) {
  screen_.SetColour(message.colour);
  screen_.MoveTo(message.row, message.column);
  WriteLine(message.text);
}

void Console::ShowAt(const ConsoleMessage& message, std::int32_t number) {
  // The number becomes text first, so both overloads draw through the same steps.
  ShowAt(ConsoleMessage{message.row, message.column, message.colour, NumberText(number)});
}

void Console::WriteText(std::string_view text) { screen_.WriteText(text); }

void Console::WriteLine(std::string_view text) { screen_.WriteLine(text); }

void Console::Finish() {
  if (is_terminal_) return;
  const std::string text = screen_.PlainText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kesdol
