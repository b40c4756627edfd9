#ifndef KESDOL_TEXT_ENDING_SIGNALS_H_
#define KESDOL_TEXT_ENDING_SIGNALS_H_

// The signals that end a program at someone's word: Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), a request
// to terminate (SIGTERM) and a hang-up (SIGHUP); on Windows, Ctrl-C, Ctrl-Break and the closing of
// the console window, whose handler runs on a thread of its own.

#ifdef _WIN32
#include <mutex>
#else
#include <signal.h>
#endif

namespace kesdol {

// What a program puts back before such a signal ends it. It runs in the signal handler, so it may
// do only what is safe there: put back a terminal's mode, write an attribute reset.
using RestoreAtSignal = void (*)();

// From now on each of these signals ends the program by that same signal, as its default action
// would, once `restore` (unless null) has run and every pending Replacement has removed its
// temporary file: no half-written file is left, and the parent sees how the program ended. A
// signal the caller ignores (nohup, a background job of a script) stays ignored.
// On Windows the program ends with the status of a program ended by Ctrl-C, 0xC000013A.
void EndOnSignals(RestoreAtSignal restore);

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

}  // namespace kesdol

#endif  // KESDOL_TEXT_ENDING_SIGNALS_H_
