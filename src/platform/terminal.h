#ifndef KESDOL_PLATFORM_TERMINAL_H_
#define KESDOL_PLATFORM_TERMINAL_H_

#include "platform/descriptor.h"

namespace kesdol {

// Whether `output` is a terminal (on Windows, a console).
bool IsTerminal(NativeFile output);

// Whether `a` and `b` are both the very same terminal: the same device, however each was opened
// (on Windows, both the process's console).
bool IsSameTerminal(NativeFile a, NativeFile b);

// Whether `output` is a terminal that shows escape sequences for the cursor and the colours in a
// window of at least `rows` x `columns`: TERM set, not empty and not "dumb", and the size by
// TIOCGWINSZ (a size of 0, which a serial line may report, counts as unknown and is taken). On
// Windows a console that takes them (virtual terminal processing, Windows 10 and later), which it
// is switched to until RestoreTerminalMode.
bool ShowsEscapes(NativeFile output, int rows, int columns);

// Puts back the console's mode that ShowsEscapes changed, if it changed one (only on Windows: a
// POSIX terminal takes escapes as it is). Safe in a signal handler.
void RestoreTerminalMode();

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_TERMINAL_H_
