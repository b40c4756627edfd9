#ifndef KESDOL_PLATFORM_KEY_PAUSE_H_
#define KESDOL_PLATFORM_KEY_PAUSE_H_

#include <chrono>

namespace kesdol {

// Waits for `limit`, or less when a key is pressed meanwhile on the terminal of standard input.
// Keys typed before the pause began do not end it, and the key that ends it is left unread for
// whatever runs next. While it listens, the terminal hands over each key as it is pressed and
// does not echo it; its mode is put back afterwards. Without a terminal to listen to (standard
// input redirected, or the program running as a background job) it simply waits. On Windows it
// looks at the console's input events without reading them, and changes no mode.
//
// The time, for the limit, is read from `now`: the steady clock, or a test's. A wait between
// two readings lasts at most what the last reading left of the limit.
using PauseClock = std::chrono::steady_clock::time_point (*)();
void PauseForKey(
    std::chrono::milliseconds limit,
    PauseClock now = [] { return std::chrono::steady_clock::now(); });

// Puts back the terminal mode that a pause changed, if one is listening. Safe in a signal
// handler, for a program ended by a signal during the pause.
void RestoreKeyboardMode();

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_KEY_PAUSE_H_
