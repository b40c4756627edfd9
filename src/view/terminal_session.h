#ifndef KESDOL_VIEW_TERMINAL_SESSION_H_
#define KESDOL_VIEW_TERMINAL_SESSION_H_

#include <string_view>

namespace kesdol {

// Whether standard input and standard output are both a terminal: someone is there to see the
// bulletins and press a key at each pause.
bool OnTerminal();

// The terminal while bulletins are shown on it: they are drawn on its alternate screen, and keys
// are read one at a time without echo. Everything is put back when the session ends, and by
// RestoreTerminal when a signal ends the program (Ctrl-C, a hangup, kill), so that the sysop's
// shell always gets its screen, colours and line editing back.
class TerminalSession {
 public:
  // Takes over the terminal on standard input and output; a terminal that cannot be set up is a
  // RunError.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes the bytes to the terminal as they are; a failed write is a RunError.
  void Write(std::string_view bytes);
  // Forgets the keys pressed so far, so that they do not answer a prompt not yet shown.
  void DiscardTypedKeys();
  // Waits for a key and reads all the bytes it sends (an arrow key sends several). A closed
  // terminal is a RunError.
  void WaitForKey();
};

// Puts the terminal back as the session found it, attributes reset, if a session has it. Safe in a
// signal handler; a failure is not reported, since the program is ending or already reporting
// another failure.
void RestoreTerminal();

}  // namespace kesdol

#endif  // KESDOL_VIEW_TERMINAL_SESSION_H_
