#include <windows.h>

#include <cstdlib>

#include "console/console.h"

namespace kesdol {

namespace {

// The console whose mode ChoosePresentation changed, and the mode it had before.
HANDLE volatile changed_console = nullptr;
DWORD saved_mode = 0;

}  // namespace

Presentation ChoosePresentation(NativeFile output) {
  DWORD mode = 0;
  if (!::GetConsoleMode(output, &mode))
    return Presentation::kFinalText;  // redirected: a log, a pipe
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!::GetConsoleScreenBufferInfo(output, &screen) ||
      screen.srWindow.Bottom - screen.srWindow.Top + 1 < kLiveRows ||
      screen.srWindow.Right - screen.srWindow.Left + 1 < kLiveColumns) {
    return Presentation::kFinalText;
  }
  const DWORD wanted = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (wanted != mode) {
    // A console before Windows 10 refuses the mode, and gets the final text.
    saved_mode = mode;
    if (!::SetConsoleMode(output, wanted)) return Presentation::kFinalText;
    changed_console = output;
  }
  const char* const no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? Presentation::kLiveNoColour
                                                    : Presentation::kLiveColour;
}

bool IsTerminal(NativeFile output) {
  DWORD mode;
  return ::GetConsoleMode(output, &mode) != 0;
}

// A process has at most one console, which every console handle it holds belongs to.
bool IsSameTerminal(NativeFile a, NativeFile b) { return IsTerminal(a) && IsTerminal(b); }

void RestoreConsoleMode() {
  const HANDLE console = changed_console;
  if (console == nullptr) return;
  ::SetConsoleMode(console, saved_mode);
  changed_console = nullptr;
}

}  // namespace kesdol
