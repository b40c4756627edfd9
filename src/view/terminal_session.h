#ifndef KESDOL_VIEW_TERMINAL_SESSION_H_
#define KESDOL_VIEW_TERMINAL_SESSION_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace kesdol {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
};

// Where the keys that answer the prompts are read from.
enum class KeyInput {
  kStandardInput,
  // The program's controlling terminal, /dev/tty, when standard input has given a file to show,
  // as a pager reads its keys when its text comes through a pipe.
  kControllingTerminal,
};

// The size of the terminal the bulletins can be drawn on, or nothing when they are to be written
// as text: standard output is not a terminal, nor is the key input (standard input, or a
// controlling terminal that cannot be opened: a cron job's), TERM is unset, empty or "dumb" (a
// terminal that obeys no cursor or colour sequence), or the terminal is narrower than a caller's
// 80 columns, where every line would wrap. A terminal that tells no size counts as 80 x 25.
std::optional<TerminalSize> DrawableTerminal(KeyInput keys);

// The terminal while bulletins are shown on it: they are drawn on its alternate screen, and keys
// are read one at a time without echo. Everything is put back when the session ends, and by
// RestoreTerminal when a signal ends the program (Ctrl-C, a hangup, kill), so that the sysop's
// shell always gets its screen, colours and line editing back.
class TerminalSession {
 public:
  // Takes over the terminal on standard output and the key input; a terminal that cannot be set
  // up is a RunError.
  explicit TerminalSession(KeyInput keys);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes the bytes to the terminal as they are; a failed write is a RunError.
  void Write(std::string_view bytes);
  // Forgets the keys pressed so far, so that they do not answer a prompt not yet shown.
  void DiscardTypedKeys();
  // Waits for a key and returns all the bytes it sends (an arrow key sends several). A closed
  // terminal is a RunError.
  std::string WaitForKey();

 private:
  Descriptor terminal_;  // the controlling terminal, when the keys come from it
};

// Puts the terminal back as the session found it, attributes reset, if a session has it. Safe in a
// signal handler; a failure is not reported, since the program is ending or already reporting
// another failure.
void RestoreTerminal();

}  // namespace kesdol

#endif  // KESDOL_VIEW_TERMINAL_SESSION_H_
