#include "run/interrupt.h"

#include <signal.h>

#include <string_view>

#include "console/console.h"
#include "platform/descriptor.h"
#include "platform/ending_signals.h"
#include "platform/key_pause.h"
#include "platform/terminal.h"

namespace kesdol {

namespace {

volatile sig_atomic_t console_on_terminal = 0;

// CAN first: should the signal come in the middle of a control sequence, the terminal abandons
// that sequence instead of taking the reset as part of it.
constexpr std::string_view kAttributesReset = "\x18\x1b[0m";

void RestoreConsole() {
  RestoreKeyboardMode();
  if (console_on_terminal != 0) {
    // Nothing can be done about a failed write here; the program ends either way.
    WriteAll(StandardOutput(), kAttributesReset);
  }
  RestoreTerminalMode();
}

}  // namespace

void HandleSignals(bool console_is_terminal) {
#ifndef _WIN32  // Windows has neither signal: its writes fail as they are
  // The console and the reason only report. A reader gone from the other end of their pipe (a
  // log pipe closed early) must not kill a run: the write fails and is given up on, and a
  // bulletin written into a pipe fails the run with its reason.
  ::signal(SIGPIPE, SIG_IGN);
  // Nor may a file size limit (a shell's "ulimit -f") kill it halfway through a bulletin: the
  // write fails with EFBIG as on a full disk, and the run takes its error exit.
  ::signal(SIGXFSZ, SIG_IGN);
#endif
  console_on_terminal = console_is_terminal ? 1 : 0;
  EndOnSignals(RestoreConsole);
}

}  // namespace kesdol
