#include "view/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// The alternate screen keeps the sysop's screen and cursor aside while the bulletins draw, and
// leaving it brings them back, attributes reset.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[0m";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1049l";

// A caller's screen is this wide, and every bulletin line fits in it.
constexpr int kCallerColumns = 80;

// The controlling terminal, which every process that has one reaches by this name.
constexpr const char* kControllingTerminalPath = "/dev/tty";

// The settings that RestoreTerminal puts back and the descriptor the keys are read from, kept
// where a signal handler reaches them.
termios saved_settings;
volatile sig_atomic_t key_input = STDIN_FILENO;
volatile sig_atomic_t session_active = 0;

Descriptor OpenControllingTerminal() {
  return Descriptor(::open(kControllingTerminalPath, O_RDONLY | O_NOCTTY | O_CLOEXEC));
}

[[noreturn]] void FailSetUp(int error) {
  RestoreTerminal();
  ThrowSystemError("cannot set up", "the terminal", error);
}

}  // namespace

void RestoreTerminal() {
  if (!session_active) return;
  session_active = 0;
  const int error = errno;
  WriteAll(STDOUT_FILENO, kLeaveScreen);
  ::tcsetattr(key_input, TCSADRAIN, &saved_settings);
  errno = error;
}

std::optional<TerminalSize> DrawableTerminal(KeyInput keys) {
  if (::isatty(STDOUT_FILENO) != 1) return std::nullopt;
  if (keys == KeyInput::kStandardInput ? ::isatty(STDIN_FILENO) != 1 : !OpenControllingTerminal()) {
    return std::nullopt;
  }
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

TerminalSession::TerminalSession(KeyInput keys) {
  if (keys == KeyInput::kControllingTerminal) {
    terminal_ = OpenControllingTerminal();
    if (!terminal_) ThrowSystemError("cannot open", kControllingTerminalPath);
  }
  key_input = terminal_ ? terminal_.get() : STDIN_FILENO;
  if (::tcgetattr(key_input, &saved_settings) != 0)
    ThrowSystemError("cannot set up", "the terminal");
  termios settings = saved_settings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  session_active = 1;
  if (::tcsetattr(key_input, TCSADRAIN, &settings) != 0) FailSetUp(errno);
  if (const SystemResult<> entered = WriteAll(STDOUT_FILENO, kEnterScreen); !entered) {
    FailSetUp(entered.error);
  }
}

TerminalSession::~TerminalSession() { RestoreTerminal(); }

void TerminalSession::Write(std::string_view bytes) {
  OrThrow(WriteAll(STDOUT_FILENO, bytes), "cannot write to", "the terminal");
}

void TerminalSession::DiscardTypedKeys() { ::tcflush(key_input, TCIFLUSH); }

std::string TerminalSession::WaitForKey() {
  char keys[64];
  for (;;) {
    const ssize_t got = ::read(key_input, keys, sizeof keys);
    if (got > 0) return std::string(keys, static_cast<std::size_t>(got));
    if (got == 0) throw RunError("the terminal was closed while waiting for a key");
    if (errno != EINTR) ThrowSystemError("cannot read a key from", "the terminal");
  }
}

}  // namespace kesdol
