/*
 * A hold locks one shared recursive mutex, so nested holds on a thread cannot deadlock.
 */
#include "platform/ending_signals_held.h"

namespace kesdol {

std::recursive_mutex& EndingSignalsLock() {
  static std::recursive_mutex lock;
  return lock;
}

EndingSignalsHeld::EndingSignalsHeld() : held_(EndingSignalsLock()) {}

EndingSignalsHeld::~EndingSignalsHeld() = default;

}  // namespace kesdol
