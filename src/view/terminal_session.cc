/*
 * Holds the terminal in key-at-a-time mode on the alternate screen for the life of a
 * TerminalSession. The saved settings and the active flag are shared by the whole process, so only
 * one session can exist at a time; the constructor fills them, and RestoreTerminal uses them from
 * the destructor, a failed set-up or a signal handler.
 */
#include "view/terminal_session.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "text/descriptor.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// The alternate screen keeps the sysop's screen and cursor aside while the bulletins draw, and
// leaving it brings them back, attributes reset.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[0m";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1049l";

// A caller's screen is this wide, and every bulletin line fits in it.
constexpr int kCallerColumns = 80;

// The settings that RestoreTerminal puts back, kept where a signal handler reaches them.
termios saved_settings;
volatile sig_atomic_t session_active = 0;

// A constructor that throws gets no destructor call, so a half-made set-up is undone here.
[[noreturn]] void FailSetUp() {
  const int error = errno;
  RestoreTerminal();
  errno = error;
  ThrowSystemError("cannot set up", "the terminal");
}

}  // namespace

void RestoreTerminal() {
  if (!session_active) return;
  session_active = 0;
  // A signal handler may run between a failed call and the reading of its errno, so the value is
  // kept.
  const int error = errno;
  WriteAll(STDOUT_FILENO, kLeaveScreen);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_settings);
  errno = error;
}

std::optional<TerminalSize> DrawableTerminal() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return std::nullopt;
  const char* const type = std::getenv("TERM");
  if (type == nullptr || *type == '\0' || std::string_view(type) == "dumb") return std::nullopt;
  TerminalSize size;
  winsize window{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
  }
  if (size.columns < kCallerColumns) return std::nullopt;
  return size;
}

TerminalSession::TerminalSession() {
  if (::tcgetattr(STDIN_FILENO, &saved_settings) != 0)
    ThrowSystemError("cannot set up", "the terminal");
  termios settings = saved_settings;
  // ISIG stays on, so Ctrl-C still raises its signal, and output processing is untouched, so a
  // line feed still returns to column 0 as ScreenPager expects.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  // Set once the settings are saved but before anything changes, so a signal from here on finds
  // something to restore.
  session_active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSADRAIN, &settings) != 0 ||
      !WriteAll(STDOUT_FILENO, kEnterScreen)) {
    FailSetUp();
  }
}

TerminalSession::~TerminalSession() { RestoreTerminal(); }

void TerminalSession::Write(std::string_view bytes) {
  if (!WriteAll(STDOUT_FILENO, bytes)) ThrowSystemError("cannot write to", "the terminal");
}

void TerminalSession::DiscardTypedKeys() { ::tcflush(STDIN_FILENO, TCIFLUSH); }

std::string TerminalSession::WaitForKey() {
  char keys[64];
  for (;;) {
    // Blocks until at least one byte arrives; bytes beyond 64 wait for the next read.
    const ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
    if (got > 0) return std::string(keys, static_cast<std::size_t>(got));
    if (got == 0) throw RunError("the terminal was closed while waiting for a key");
    if (errno != EINTR) ThrowSystemError("cannot read a key from", "the terminal");
  }
}

}  // namespace kesdol
