#include <signal.h>

#include "platform/ending_signals_held.h"

namespace kesdol {

EndingSignalsHeld::EndingSignalsHeld() {
  // Every signal that can be blocked, not only the ending ones: a handler is then never entered
  // in the middle of what the holder does.
  sigset_t all;
  ::sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kesdol
