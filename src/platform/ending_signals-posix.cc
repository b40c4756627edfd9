#include <signal.h>

#include "platform/ending_signals.h"
#include "platform/ending_signals_held.h"
#include "platform/replacement.h"

namespace kesdol {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

RestoreAtSignal volatile restore_at_signal = nullptr;

extern "C" void EndBySignal(int number) {
  if (KeptWhileHeld(number)) return;
  if (restore_at_signal != nullptr) restore_at_signal();
  Replacement::RemoveAllPending();
  // The signal stays blocked until the handler returns; then its default action ends us.
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

void EndOnSignals(RestoreAtSignal restore) {
  restore_at_signal = restore;
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  // No second ending signal breaks into the restoring and removing of the first.
  ::sigemptyset(&action.sa_mask);
  for (const int number : kEndingSignals) ::sigaddset(&action.sa_mask, number);
  for (const int number : kEndingSignals) {
    // Set, then put back where the caller ignored it: one system call for each signal that is
    // not ignored, where asking first would take two.
    struct sigaction previous {};
    if (::sigaction(number, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      ::sigaction(number, &previous, nullptr);
    }
  }
}

}  // namespace kesdol
