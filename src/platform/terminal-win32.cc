#include <windows.h>

#include "platform/terminal.h"

namespace kesdol {

namespace {

// The console whose mode ShowsEscapes changed, and the mode it had before.
HANDLE volatile changed_console = nullptr;
DWORD saved_mode = 0;

}  // namespace

bool IsTerminal(NativeFile output) {
  DWORD mode;
  return ::GetConsoleMode(output, &mode) != 0;
}

// A process has at most one console, which every console handle it holds belongs to.
bool IsSameTerminal(NativeFile a, NativeFile b) { return IsTerminal(a) && IsTerminal(b); }

bool ShowsEscapes(NativeFile output, int rows, int columns) {
  DWORD mode = 0;
  if (!::GetConsoleMode(output, &mode)) return false;  // redirected: a log, a pipe
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!::GetConsoleScreenBufferInfo(output, &screen) ||
      screen.srWindow.Bottom - screen.srWindow.Top + 1 < rows ||
      screen.srWindow.Right - screen.srWindow.Left + 1 < columns) {
    return false;
  }
  const DWORD wanted = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (wanted != mode) {
    // A console before Windows 10 refuses the mode.
    saved_mode = mode;
    if (!::SetConsoleMode(output, wanted)) return false;
    changed_console = output;
  }
  return true;
}

void RestoreTerminalMode() {
  const HANDLE console = changed_console;
  if (console == nullptr) return;
  ::SetConsoleMode(console, saved_mode);
  changed_console = nullptr;
}

}  // namespace kesdol
