#include "view/terminal_session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "text/run_error.h"

namespace kesdol {

namespace {

// The alternate screen keeps the sysop's screen and cursor aside while the bulletins draw, and
// leaving it brings them back, attributes reset.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[0m";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1049l";

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The state that the signal handler restores, kept where it can be reached without allocating.
termios saved_settings;
struct sigaction saved_actions[std::size(kEndingSignals)];
volatile sig_atomic_t session_active = 0;

// Writes every byte, or returns false with errno telling why not. Safe in a signal handler.
bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Puts the terminal back as the session found it. Safe in a signal handler; a failure is not
// reported, since the program is ending or already reporting another failure.
void RestoreTerminal() {
  if (!session_active) return;
  session_active = 0;
  const int error = errno;
  WriteAll(kLeaveScreen);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_settings);
  errno = error;
}

// Ends the program as the signal would have, once the terminal is back.
void RestoreAndResignal(int signal_number) {
  RestoreTerminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // delivered when the handler returns
}

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = RestoreAndResignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &saved_actions[i]);
    // A signal the sysop's shell ignores (a job started with nohup) stays ignored.
    if (saved_actions[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void ReleaseEndingSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &saved_actions[i], nullptr);
  }
}

[[noreturn]] void FailSetUp() {
  const int error = errno;
  RestoreTerminal();
  ReleaseEndingSignals();
  errno = error;
  ThrowSystemError("cannot set up", "the terminal");
}

}  // namespace

bool OnTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

TerminalSession::TerminalSession() {
  if (::tcgetattr(STDIN_FILENO, &saved_settings) != 0)
    ThrowSystemError("cannot set up", "the terminal");
  termios settings = saved_settings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  CatchEndingSignals();
  session_active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSADRAIN, &settings) != 0 || !WriteAll(kEnterScreen)) FailSetUp();
}

TerminalSession::~TerminalSession() {
  RestoreTerminal();
  ReleaseEndingSignals();
}

void TerminalSession::Write(std::string_view bytes) {
  if (!WriteAll(bytes)) ThrowSystemError("cannot write to", "the terminal");
}

void TerminalSession::DiscardTypedKeys() { ::tcflush(STDIN_FILENO, TCIFLUSH); }

void TerminalSession::WaitForKey() {
  char keys[64];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
    if (got > 0) return;
    if (got == 0) throw RunError("the terminal was closed while waiting for a key");
    if (errno != EINTR) ThrowSystemError("cannot read a key from", "the terminal");
  }
}

}  // namespace kesdol
