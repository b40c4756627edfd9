#ifndef KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_
#define KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_

// The ending signals of ending_signals.h held off for a while: a part apart from their handler,
// as the handler removes the pending replacements, and those hold the signals off while they
// change their list.

#ifdef _WIN32
#include <mutex>
#else
#include <signal.h>
#endif

namespace kesdol {

// While it lives, an ending signal waits: its handler runs once this is gone, so that it never
// meets what the holder leaves half done. One may be held inside another.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
#ifdef _WIN32
  std::lock_guard<std::recursive_mutex> held_;  // the lock the handler's thread takes first
#else
  sigset_t previous_;  // the signals blocked before
#endif
};

// Held while a replacement leaves the handler's list of those pending, its owner free to drop it
// next. On POSIX the handler interrupts the thread that takes the entry off, which one store of
// a link does, and finds the list as it was or as it is: nothing is held, and no system call is
// made. On Windows the handler's thread may be reading that entry: the ending signals are held.
#ifdef _WIN32
using UnlistingHeld = EndingSignalsHeld;
#else
struct UnlistingHeld {};
#endif

#ifdef _WIN32
// The lock of the handler's thread, taken by the handler first and never given back, as the
// process ends on it; every EndingSignalsHeld holds it meanwhile.
std::recursive_mutex& EndingSignalsLock();
#endif

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_ENDING_SIGNALS_HELD_H_
