#ifndef KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_
#define KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_

// The ending signals of ending_signals.h held off for a while: a part apart from their handler,
// as the handler removes the pending replacements, and those hold the signals off while they
// change their list.

#ifdef _WIN32
#include <mutex>
#endif

namespace kesdol {

// While it lives, an ending signal waits: its handler does its work once the last one is gone,
// so that it never meets what the holder leaves half done. One may be held inside another.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
#ifdef _WIN32
  std::lock_guard<std::recursive_mutex> held_;  // the lock the handler's thread takes first
#endif
};

#ifndef _WIN32
// For the handler, which runs in the thread it interrupts: while an EndingSignalsHeld lives, keeps
// the signal `number` to be raised again as the last one goes, and gives true; the handler then
// returns at once. No signal is blocked, so holding them makes no system call.
bool KeptWhileHeld(int number);
#endif

#ifdef _WIN32
// The lock of the handler's thread, taken by the handler first and never given back, as the
// process ends on it; every EndingSignalsHeld holds it meanwhile.
std::recursive_mutex& EndingSignalsLock();
#endif

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_
