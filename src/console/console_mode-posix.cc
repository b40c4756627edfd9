/*
 * Chooses the presentation from the descriptor, TERM and the window size, in that order, and tells
 * whether descriptors are terminals and the same one.
 */
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "console/console.h"

namespace kesdol {

Presentation ChoosePresentation(NativeFile output) {
  if (!IsTerminal(output)) return Presentation::kFinalText;
  const char* const terminal = std::getenv("TERM");
  if (terminal == nullptr || std::string_view(terminal).empty() ||
      std::string_view(terminal) == "dumb") {
    return Presentation::kFinalText;
  }
  winsize size{};
  // A size that cannot be read or is reported as zero does not rule out live drawing; 80 x 22
  // does.
  if (::ioctl(output, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0 &&
      (size.ws_row < kLiveRows || size.ws_col < kLiveColumns)) {
    return Presentation::kFinalText;
  }
  const char* const no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? Presentation::kLiveNoColour
                                                    : Presentation::kLiveColour;
}

bool IsTerminal(NativeFile output) { return ::isatty(output) == 1; }

bool IsSameTerminal(NativeFile a, NativeFile b) {
  struct stat first {};
  struct stat second {};
  // st_rdev identifies the terminal device, so descriptors opened separately on it still match.
  return IsTerminal(a) && IsTerminal(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

// Nothing to undo here, since ChoosePresentation only reads the terminal's state.
void RestoreConsoleMode() {}

}  // namespace kesdol
