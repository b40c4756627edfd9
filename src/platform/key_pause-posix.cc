#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "platform/key_pause.h"

namespace kesdol {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How often the pause counts the waiting keys when some were typed before it began, so that
// readiness no longer tells of a new one.
constexpr milliseconds kKeyCountInterval{25};

// The terminal's mode before the pause changed it, for RestoreKeyboardMode.
termios saved_mode;
volatile sig_atomic_t mode_changed = 0;

// The number of bytes waiting to be read from standard input, or -1 when it cannot tell.
int BytesWaiting() {
  int count = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : -1;
}

// While it lives, the terminal of standard input hands over every key as it is pressed, without
// echoing it; Ctrl-C still interrupts.
class KeyListening {
 public:
  KeyListening() {
    // A background job that changed the terminal's mode would be stopped, and the keys are not
    // meant for it anyway.
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    if (::tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
    termios mode = saved_mode;
    mode.c_lflag &= ~(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    // Marked before the change, since a signal may come in between: putting back a mode that
    // was not yet changed does no harm. TCSANOW, because flushing would throw the keys away.
    mode_changed = 1;
    listening_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
    if (!listening_) mode_changed = 0;
  }
  ~KeyListening() { RestoreKeyboardMode(); }
  KeyListening(const KeyListening&) = delete;
  KeyListening& operator=(const KeyListening&) = delete;

  bool listening() const { return listening_; }

 private:
  bool listening_ = false;
};

int MillisecondsUntil(Clock::time_point deadline, PauseClock now) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - now());
  return static_cast<int>(std::max(left.count(), milliseconds::rep{0}));
}

}  // namespace

void PauseForKey(milliseconds limit, PauseClock now) {
  const Clock::time_point deadline = now() + limit;
  const KeyListening keyboard;
  // The bytes of keys typed before the pause; -1 once there is no keyboard to listen to.
  int waiting = keyboard.listening() ? BytesWaiting() : -1;
  for (int left = MillisecondsUntil(deadline, now); left > 0;
       left = MillisecondsUntil(deadline, now)) {
    if (waiting < 0) {
      ::poll(nullptr, 0, left);
      continue;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (waiting == 0) {
      ::poll(&input, 1, left);
    } else {
      ::poll(nullptr, 0, std::min(left, static_cast<int>(kKeyCountInterval.count())));
    }
    if ((input.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      waiting = -1;  // the terminal hung up: no key can come
      continue;
    }
    if (BytesWaiting() > waiting) return;
  }
}

void RestoreKeyboardMode() {
  if (mode_changed == 0) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  mode_changed = 0;
}

}  // namespace kesdol
