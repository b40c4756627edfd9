/*
 * Answers each question afresh from the descriptor, TERM and the window size, keeping no state
 * between calls.
 */
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/terminal.h"

namespace kesdol {

bool IsTerminal(NativeFile output) { return ::isatty(output) == 1; }

bool IsSameTerminal(NativeFile a, NativeFile b) {
  struct stat first {};
  struct stat second {};
  // st_rdev numbers a device only for a device file, so isatty goes first.
  return IsTerminal(a) && IsTerminal(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

bool ShowsEscapes(NativeFile output, int rows, int columns) {
  if (!IsTerminal(output)) return false;
  const char* const terminal = std::getenv("TERM");
  if (terminal == nullptr || std::string_view(terminal).empty() ||
      std::string_view(terminal) == "dumb") {
    return false;
  }
  winsize size{};
  // A failed ioctl leaves the size unknown too, and an unknown size passes whatever rows and
  // columns ask for.
  return ::ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0 ||
         (size.ws_row >= rows && size.ws_col >= columns);
}

void RestoreTerminalMode() {}

}  // namespace kesdol
