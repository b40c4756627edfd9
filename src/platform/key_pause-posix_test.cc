// The pause on a pseudo-terminal, in a child process whose controlling terminal and standard
// input it is, with a clock of the test's: the keys are typed, and the terminal hangs up, at a
// reading of that clock, so that each comes at a known point of the pause, and the pause's time
// passes as the clock says rather than in real time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/key_pause.h"

namespace kesdol {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// The pause's first reading of the clock sets its deadline; each later one comes before it
// looks at the keyboard or waits, the second once it listens to the keyboard.
constexpr int kListeningReading = 2;

// What happens on the terminal at the listening reading.
enum class Event {
  kNone,
  kKey,     // "k" typed, and awaited in the terminal's input queue
  kSignal,  // the event's bytes typed: Ctrl-C or Ctrl-\, which the terminal turns into a signal
  kHangUp,  // the terminal's other end closed
};

struct PauseScript {
  bool on_terminal = true;      // otherwise standard input is /dev/null
  bool ignore_hang_up = false;  // SIGHUP ignored, as nohup starts a program
  std::string typed_before{};   // in the terminal's input queue before the pause begins
  std::vector<int> readings{};  // the clock's readings in milliseconds, the last one repeated
  Event event = Event::kNone;
  std::string signal_bytes{};  // for Event::kSignal
};

// How the pause ended, as the child reports it.
struct PauseEnd {
  int readings = 0;            // how often the pause read the clock
  int last_read = -1;          // the clock's last reading, in milliseconds
  int unread = -1;             // the bytes left in the terminal's input queue
  bool mode_restored = false;  // the terminal echoes and reads lines again
};

// The child's state, which its clock and its signal handler see.
const PauseScript* script = nullptr;
int master = -1;
int report = -1;
PauseEnd pause_end;

int BytesWaiting() {
  int count = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : -1;
}

void Report() {
  termios mode{};
  pause_end.mode_restored = ::tcgetattr(STDIN_FILENO, &mode) == 0 && (mode.c_lflag & ICANON) != 0 &&
                            (mode.c_lflag & ECHO) != 0;
  pause_end.unread = BytesWaiting();
  [[maybe_unused]] const ssize_t written = ::write(report, &pause_end, sizeof pause_end);
}

Clock::time_point TestClock() {
  ++pause_end.readings;
  const std::size_t last = script->readings.size() - 1;
  pause_end.last_read = script->readings[std::min<std::size_t>(pause_end.readings - 1, last)];
  if (pause_end.readings == kListeningReading) {
    switch (script->event) {
      case Event::kNone:
        break;
      case Event::kKey: {
        const int before = BytesWaiting();
        [[maybe_unused]] const ssize_t typed = ::write(master, "k", 1);
        while (BytesWaiting() == before) ::usleep(1000);
        break;
      }
      case Event::kSignal: {
        const std::string& bytes = script->signal_bytes;
        [[maybe_unused]] const ssize_t typed = ::write(master, bytes.data(), bytes.size());
        break;
      }
      case Event::kHangUp:
        ::close(master);
        break;
    }
  }
  return Clock::time_point{} + milliseconds(pause_end.last_read);
}

// Runs a pause of four seconds by the script in a child process; gives how it ended and the
// child's wait status.
std::pair<PauseEnd, int> RunPause(const PauseScript& pause_script) {
  int terminal = -1;
  int slave = -1;
  int pipe_ends[2] = {-1, -1};
  if (::openpty(&terminal, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(pipe_ends) != 0) {
    ADD_FAILURE() << "no pseudo-terminal or no pipe";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const rlimit no_core{0, 0};  // Ctrl-\ leaves no core file
    ::setrlimit(RLIMIT_CORE, &no_core);
    script = &pause_script;
    master = terminal;
    report = pipe_ends[1];
    if (!pause_script.on_terminal) {
      ::close(slave);
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, STDIN_FILENO);
    } else if (::login_tty(slave) != 0) {
      ::_exit(2);
    }
    if (!pause_script.typed_before.empty()) {
      // Typed while the terminal reads lines and echoes them: waiting in its queue, once echoed.
      const std::string& keys = pause_script.typed_before;
      [[maybe_unused]] const ssize_t typed = ::write(master, keys.data(), keys.size());
      std::string echoed;
      char byte = 0;
      while (echoed.size() < keys.size() && ::read(master, &byte, 1) == 1) echoed += byte;
    }
    if (pause_script.ignore_hang_up) ::signal(SIGHUP, SIG_IGN);
    EndOnSignals([] {
      RestoreKeyboardMode();
      Report();
    });
    PauseForKey(seconds(4), TestClock);
    Report();
    ::_exit(0);
  }
  ::close(terminal);
  ::close(slave);
  ::close(pipe_ends[1]);
  PauseEnd end;
  const ssize_t got = ::read(pipe_ends[0], &end, sizeof end);
  ::close(pipe_ends[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(got, static_cast<ssize_t>(sizeof end)) << "the child reported nothing";
  return {end, status};
}

TEST(KeyPauseTest, EndsAtTheFirstKeyOrWhenTheClockSaysItsTimeIsUp) {
  struct PauseCase {
    const char* what;
    PauseScript script;
    PauseEnd expected;
  };
  const PauseCase cases[] = {
      {"a key during the pause ends it at once, and stays unread",
       {.readings = {0, 0, 4000}, .event = Event::kKey},
       {.readings = 2, .last_read = 0, .unread = 1, .mode_restored = true}},
      {"no key: it ends when the clock reaches four seconds",
       {.readings = {0, 3998, 3999, 4000}},
       {.readings = 4, .last_read = 4000, .unread = 0, .mode_restored = true}},
      {"keys typed before the pause do not end it",
       {.typed_before = "xy", .readings = {0, 3990, 4000}},
       {.readings = 3, .last_read = 4000, .unread = 2, .mode_restored = true}},
      {"a key after those typed before ends it",
       {.typed_before = "xy", .readings = {0, 0, 4000}, .event = Event::kKey},
       {.readings = 2, .last_read = 0, .unread = 3, .mode_restored = true}},
      // Under nohup, which SIGHUP does not end; a terminal that hung up tells neither its mode
      // nor its queue.
      {"the terminal hangs up, its signal ignored: no key can come, and it waits out its time",
       {.ignore_hang_up = true, .readings = {0, 0, 3990, 4000}, .event = Event::kHangUp},
       {.readings = 4, .last_read = 4000, .unread = -1, .mode_restored = false}},
      {"standard input is not a terminal: it waits out its time",
       {.on_terminal = false, .readings = {0, 3990, 4000}},
       {.readings = 3, .last_read = 4000, .unread = -1, .mode_restored = false}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [end, status] = RunPause(c.script);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(end.readings, c.expected.readings);
    EXPECT_EQ(end.last_read, c.expected.last_read);
    EXPECT_EQ(end.unread, c.expected.unread);
    EXPECT_EQ(end.mode_restored, c.expected.mode_restored);
  }
}

// Ctrl-C and Ctrl-\ still interrupt while the pause listens, and a program that they end has the
// terminal's mode put back; a hang-up ends it too.
TEST(KeyPauseTest, ASignalDuringThePauseEndsItsProgramWithTheModePutBack) {
  struct SignalCase {
    const char* what;
    PauseScript script;
    int signal;
  };
  const SignalCase cases[] = {
      {"Ctrl-C",
       {.readings = {0, 0, 4000}, .event = Event::kSignal, .signal_bytes = "\x03"},
       SIGINT},
      {"Ctrl-\\",
       {.readings = {0, 0, 4000}, .event = Event::kSignal, .signal_bytes = "\x1c"},
       SIGQUIT},
      {"a hang-up", {.readings = {0, 0, 4000}, .event = Event::kHangUp}, SIGHUP},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [end, status] = RunPause(c.script);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(end.readings, kListeningReading) << "during the pause";
    // A terminal that hung up has no mode to tell.
    if (c.signal != SIGHUP) {
      EXPECT_TRUE(end.mode_restored);
    }
  }
}

}  // namespace
}  // namespace kesdol
