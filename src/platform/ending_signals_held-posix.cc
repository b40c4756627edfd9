#include <csignal>

#include "platform/ending_signals_held.h"

namespace kesdol {

namespace {

// How many EndingSignalsHeld live, and the first ending signal that came meanwhile (0 for none);
// only the holders change the count, and only the handler the signal.
volatile std::sig_atomic_t holders = 0;
volatile std::sig_atomic_t kept_signal = 0;

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() { holders = holders + 1; }

// A system call of the holder that the kept signal broke into may fail with EINTR (the handler
// is set without SA_RESTART); the signal is raised again as the hold goes, so that the program
// ends by it whatever the holder made of that failure.
EndingSignalsHeld::~EndingSignalsHeld() {
  holders = holders - 1;
  // A signal that comes once the count is 0 ends the program at once.
  if (holders == 0 && kept_signal != 0) std::raise(kept_signal);
}

bool KeptWhileHeld(int number) {
  if (holders == 0) return false;
  // The first that came ends the program. The handler holds the other ending signals off while it
  // runs, so none breaks in here.
  if (kept_signal == 0) kept_signal = number;
  return true;
}

}  // namespace kesdol
