#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/key_pause.h"

namespace kesdol {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How often the pause looks again at the console's input when events are waiting there that
// are not a new key (keys typed before it, a key's release), which keep the input signalled.
constexpr milliseconds kLookInterval{25};

DWORD MillisecondsUntil(Clock::time_point deadline, PauseClock now) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - now());
  return static_cast<DWORD>(std::max(left.count(), milliseconds::rep{0}));
}

// Whether a key was pressed among the input events from `from` on, looked at without reading
// them, so that they stay for whatever runs next.
bool KeyPressedSince(HANDLE input, DWORD from) {
  DWORD waiting = 0;
  if (!::GetNumberOfConsoleInputEvents(input, &waiting) || waiting <= from) return false;
  std::vector<INPUT_RECORD> events(waiting);
  DWORD seen = 0;
  if (!::PeekConsoleInputW(input, events.data(), waiting, &seen)) return false;
  return std::any_of(events.begin() + std::min(from, seen), events.begin() + seen,
                     [](const INPUT_RECORD& event) {
                       return event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown;
                     });
}

}  // namespace

void PauseForKey(milliseconds limit, PauseClock now) {
  const Clock::time_point deadline = now() + limit;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  // The events of keys typed before the pause, which do not end it.
  DWORD before = 0;
  if (!::GetNumberOfConsoleInputEvents(input, &before)) {
    ::Sleep(MillisecondsUntil(deadline, now));  // no console to listen to: input redirected
    return;
  }
  for (DWORD left = MillisecondsUntil(deadline, now); left > 0;
       left = MillisecondsUntil(deadline, now)) {
    if (KeyPressedSince(input, before)) return;
    DWORD waiting = 0;
    ::GetNumberOfConsoleInputEvents(input, &waiting);
    if (waiting == 0) {
      ::WaitForSingleObject(input, left);
    } else {
      ::Sleep(std::min(left, static_cast<DWORD>(kLookInterval.count())));
    }
  }
}

// The pause only looks at the console's input and changes no mode.
void RestoreKeyboardMode() {}

}  // namespace kesdol
