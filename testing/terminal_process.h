#ifndef KESDOL_TESTING_TERMINAL_PROCESS_H_
#define KESDOL_TESTING_TERMINAL_PROCESS_H_

#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kesdol::testing {

// Bytes typed on the terminal (keys, Ctrl-C as "\x03") at a moment after the program started; none
// for a step that only waits for the moment and calls `then`.
struct TypedKeys {
  std::chrono::milliseconds at;
  std::string bytes;
  // When not empty, the keys wait as well until this text has come out on the terminal since the
  // keys before them were typed (a prompt, or the echo of those keys), however slow the machine.
  std::string after_output{};  // "{}" lets a key list leave it out without a warning
  // When set, called as soon as the keys are typed: a step of the test that must follow them
  // (closing the pipe that the program waits on, say).
  std::function<void()> then{};
};

struct TerminalOptions {
  std::vector<TypedKeys> keys;
  // Standard error on the terminal as well, as in an interactive session; otherwise captured
  // on its own.
  bool errors_on_terminal = true;
  // The terminal's size as TIOCGWINSZ reports it.
  int rows = 25;
  int columns = 80;
  // The environment's variables set (a value) or unset (none) for the program, after TERM is set
  // to "xterm-256color" and NO_COLOR unset, as a colour terminal has them, whatever the test's own
  // environment holds.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

struct TerminalResult {
  int exit_status = -1;                 // the exit code, or 128 + the signal that ended the process
  std::chrono::milliseconds elapsed{};  // from the start until the program had ended
  // When each TypedKeys of the options was typed, from the start; none for keys never typed.
  std::vector<std::chrono::milliseconds> typed_at;
  std::string output;     // every byte written to the terminal, echoed keys included
  std::string errors;     // standard error, when it is not on the terminal
  termios final_mode{};   // the terminal's mode once the program has ended
  int unread_input = -1;  // the bytes typed but never read by the program
};

// Runs kesdol in `directory` as an interactive session does: on a pseudo-terminal (of 80 x 25
// unless the options say otherwise) that is its controlling terminal and its standard input and
// output. Types the keys at their moments and collects everything written until the program has
// ended.
TerminalResult RunKesdolOnTerminal(const std::string& directory,
                                   const TerminalOptions& options = {});

// Runs `binary` with `arguments` (its name not among them) in the same way.
TerminalResult RunOnTerminal(const std::string& binary, const std::vector<std::string>& arguments,
                             const std::string& directory, const TerminalOptions& options = {});

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_TERMINAL_PROCESS_H_
