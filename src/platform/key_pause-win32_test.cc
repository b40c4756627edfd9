// The pause on a console of the test's own, a pseudo console that the test attaches to, with a
// clock of the test's: the key events are written into the console's input at a reading of that
// clock, so that each comes at a known point of the pause, and the pause's time passes as the
// clock says rather than in real time.
// CreatePseudoConsole is of Windows 10 1809 on.
#define NTDDI_VERSION 0x0A000006
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/key_pause.h"

namespace kesdol {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// The pause's first reading of the clock sets its deadline; each later one comes before it
// looks at the console's input or waits, the second once it counted the events there.
constexpr int kListeningReading = 2;

// A console of the test's own while it lives, standard input its input: a pseudo console, held
// by a hold_console.exe started on it, through which the test attaches to it.
class TestConsole {
 public:
  TestConsole() {
    HANDLE console_input = nullptr;
    HANDLE console_output = nullptr;
    if (!::CreatePipe(&console_input, &input_pipe_, nullptr, 0) ||
        !::CreatePipe(&output_pipe_, &console_output, nullptr, 0) ||
        ::CreatePseudoConsole(COORD{80, 25}, console_input, console_output, 0, &console_) != S_OK) {
      ADD_FAILURE() << "no pseudo console: error " << ::GetLastError();
      return;
    }
    ::CloseHandle(console_input);
    ::CloseHandle(console_output);
    StartHolder();
    ::FreeConsole();
    if (!::AttachConsole(holder_.dwProcessId)) {
      ADD_FAILURE() << "cannot attach to the pseudo console: error " << ::GetLastError();
      return;
    }
    input_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (input_ == INVALID_HANDLE_VALUE) ADD_FAILURE() << "no console input: " << ::GetLastError();
    standard_input_ = ::GetStdHandle(STD_INPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, input_);
  }
  ~TestConsole() {
    ::SetStdHandle(STD_INPUT_HANDLE, standard_input_);
    if (input_ != INVALID_HANDLE_VALUE) ::CloseHandle(input_);
    ::FreeConsole();
    if (holder_.hProcess != nullptr) {
      ::CloseHandle(holder_input_);  // ends the holder
      ::WaitForSingleObject(holder_.hProcess, INFINITE);
      ::CloseHandle(holder_.hProcess);
      ::CloseHandle(holder_.hThread);
    }
    ::CloseHandle(output_pipe_);
    if (console_ != nullptr) ::ClosePseudoConsole(console_);
    ::CloseHandle(input_pipe_);
  }
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  HANDLE input() const { return input_; }

  // Writes the event of `key` pressed (or released) into the console's input.
  void Key(wchar_t key, bool pressed) const {
    INPUT_RECORD event{};
    event.EventType = KEY_EVENT;
    event.Event.KeyEvent.bKeyDown = pressed ? TRUE : FALSE;
    event.Event.KeyEvent.wRepeatCount = 1;
    event.Event.KeyEvent.uChar.UnicodeChar = key;
    DWORD written = 0;
    if (!::WriteConsoleInputW(input_, &event, 1, &written) || written != 1) {
      ADD_FAILURE() << "cannot write a key event: error " << ::GetLastError();
    }
  }

  // The events waiting in the console's input, -1 when it cannot tell.
  int EventsWaiting() const {
    DWORD count = 0;
    return ::GetNumberOfConsoleInputEvents(input_, &count) ? static_cast<int>(count) : -1;
  }

 private:
  // Starts hold_console.exe on the pseudo console, its standard streams pipes of the test's, and
  // waits until it runs there.
  void StartHolder() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE holder_input = nullptr;
    HANDLE holder_output = nullptr;
    HANDLE said = nullptr;
    ::CreatePipe(&holder_input, &holder_input_, &inherited, 0);
    ::CreatePipe(&said, &holder_output, &inherited, 0);
    ::SetHandleInformation(holder_input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(said, HANDLE_FLAG_INHERIT, 0);
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    ::InitializeProcThreadAttributeList(list, 1, 0, &size);
    ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                                sizeof console_, nullptr, nullptr);
    STARTUPINFOEXA startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = holder_input;
    startup.StartupInfo.hStdOutput = holder_output;
    startup.StartupInfo.hStdError = holder_output;
    startup.lpAttributeList = list;
    std::string command = std::string("\"") + KESDOL_HOLD_CONSOLE + "\"";
    if (!::CreateProcessA(KESDOL_HOLD_CONSOLE, command.data(), nullptr, nullptr, TRUE,
                          EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                          &holder_)) {
      ADD_FAILURE() << "cannot start " << KESDOL_HOLD_CONSOLE << ": error " << ::GetLastError();
      holder_ = {};
    }
    ::DeleteProcThreadAttributeList(list);
    ::CloseHandle(holder_input);
    ::CloseHandle(holder_output);
    char held[5] = {};
    DWORD got = 0;
    if (!::ReadFile(said, held, sizeof held, &got, nullptr) || std::string(held, got) != "held\n") {
      ADD_FAILURE() << "hold_console.exe did not start";
    }
    ::CloseHandle(said);
  }

  HPCON console_ = nullptr;
  HANDLE input_pipe_ = nullptr;   // what the console reads as typed, which the test leaves empty
  HANDLE output_pipe_ = nullptr;  // what the console shows, which the pause leaves empty
  PROCESS_INFORMATION holder_{};
  HANDLE holder_input_ = nullptr;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE standard_input_ = nullptr;
};

// What happens in the console's input at the listening reading.
enum class Event { kNone, kKeyPressed, kKeyReleased };

struct PauseScript {
  std::vector<int> readings{};  // the clock's readings in milliseconds, the last one repeated
  Event event = Event::kNone;
};

// The state that the test's clock sees.
const PauseScript* script = nullptr;
const TestConsole* console = nullptr;
int readings = 0;
int last_read = -1;

Clock::time_point TestClock() {
  ++readings;
  const std::size_t last = script->readings.size() - 1;
  last_read = script->readings[std::min<std::size_t>(readings - 1, last)];
  if (readings == kListeningReading && script->event != Event::kNone) {
    console->Key(L'k', script->event == Event::kKeyPressed);
  }
  return Clock::time_point{} + milliseconds(last_read);
}

void Pause(const PauseScript& pause_script) {
  script = &pause_script;
  readings = 0;
  last_read = -1;
  PauseForKey(seconds(4), TestClock);
}

TEST(KeyPauseTest, EndsAtTheFirstKeyPressedOrWhenTheClockSaysItsTimeIsUp) {
  struct PauseCase {
    const char* what;
    int typed_before;  // keys pressed and released before the pause
    PauseScript script;
    int readings;
    int last_read;
  };
  const PauseCase cases[] = {
      {"a key pressed during the pause ends it at once",
       0,
       {{0, 0, 4000}, Event::kKeyPressed},
       2,
       0},
      {"no key: it ends when the clock reaches four seconds", 0, {{0, 3998, 3999, 4000}}, 4, 4000},
      {"a key released is no key pressed", 0, {{0, 3990, 4000}, Event::kKeyReleased}, 3, 4000},
      {"keys typed before the pause do not end it", 2, {{0, 3990, 4000}}, 3, 4000},
      {"a key pressed after those typed before ends it",
       2,
       {{0, 0, 4000}, Event::kKeyPressed},
       2,
       0},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TestConsole test_console;
    console = &test_console;
    for (int i = 0; i < c.typed_before; ++i) {
      test_console.Key(L'x', true);
      test_console.Key(L'x', false);
    }
    Pause(c.script);
    EXPECT_EQ(readings, c.readings);
    EXPECT_EQ(last_read, c.last_read);
    const int events = 2 * c.typed_before + (c.script.event == Event::kNone ? 0 : 1);
    EXPECT_EQ(test_console.EventsWaiting(), events) << "the events stay unread";
  }
}

// Standard input redirected, with no console to listen to: the pause sleeps what the clock
// leaves of its time.
TEST(KeyPauseTest, WithoutAConsoleItSleepsOutItsTime) {
  const HANDLE standard_input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nothing, INVALID_HANDLE_VALUE);
  ::SetStdHandle(STD_INPUT_HANDLE, nothing);
  Pause({{0, 3990}});
  ::SetStdHandle(STD_INPUT_HANDLE, standard_input);
  ::CloseHandle(nothing);
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(last_read, 3990);
}

}  // namespace
}  // namespace kesdol
