#ifndef KESDOL_PLATFORM_ENDING_SIGNALS_H_
#define KESDOL_PLATFORM_ENDING_SIGNALS_H_

// The signals that end a program at someone's word: Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), a request
// to terminate (SIGTERM) and a hang-up (SIGHUP); on Windows, Ctrl-C, Ctrl-Break and the closing of
// the console window, whose handler runs on a thread of its own.

namespace kesdol {

// What a program puts back before such a signal ends it. It runs in the signal handler, so it may
// do only what is safe there: put back a terminal's mode, write an attribute reset.
using RestoreAtSignal = void (*)();

// From now on each of these signals ends the program by that same signal, as its default action
// would, once `restore` (unless null) has run and every pending Replacement has removed its
// temporary file: no half-written file is left, and the parent sees how the program ended. A
// signal the caller ignores (nohup, a background job of a script) stays ignored. The handler waits
// while an EndingSignalsHeld lives (ending_signals_held.h).
// On Windows the program ends with the status of a program ended by Ctrl-C, 0xC000013A.
void EndOnSignals(RestoreAtSignal restore);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_ENDING_SIGNALS_H_
