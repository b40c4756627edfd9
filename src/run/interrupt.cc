#include "run/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include "console/key_pause.h"
#include "text/replacement.h"

namespace kesdol {

namespace {

volatile sig_atomic_t console_on_terminal = 0;

// CAN first: should the signal come in the middle of a control sequence, the terminal abandons
// that sequence instead of taking the reset as part of it.
constexpr char kAttributesReset[] = "\x18\x1b[0m";

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

extern "C" void EndBySignal(int number) {
  RestoreKeyboardMode();
  if (console_on_terminal != 0) {
    // Nothing can be done about a failed write here; the program ends either way.
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDOUT_FILENO, kAttributesReset, sizeof kAttributesReset - 1);
  }
  Replacement::RemoveAllPending();
  // The signal stays blocked until the handler returns; then its default action ends us.
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

void HandleInterrupts(bool console_is_terminal) {
  console_on_terminal = console_is_terminal ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  ::sigemptyset(&action.sa_mask);
  for (const int number : kEndingSignals) ::sigaddset(&action.sa_mask, number);
  for (const int number : kEndingSignals) {
    struct sigaction previous {};
    // A signal the caller chose to ignore (nohup, a background job of a script) stays ignored.
    if (::sigaction(number, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      ::sigaction(number, &previous, nullptr);
    }
  }
}

}  // namespace kesdol
