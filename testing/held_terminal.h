#ifndef KESDOL_TESTING_HELD_TERMINAL_H_
#define KESDOL_TESTING_HELD_TERMINAL_H_

#include <string>

namespace kesdol::testing {

// A pseudo-terminal whose output is held as Ctrl-S holds it, or a serial line's flow control: it
// honours XON/XOFF and has been sent XOFF, so that a write to it takes nothing until the test
// ends. Both ends are closed when it goes; a terminal that cannot be had fails the test.
class HeldTerminal {
 public:
  HeldTerminal();
  ~HeldTerminal();
  HeldTerminal(const HeldTerminal&) = delete;
  HeldTerminal& operator=(const HeldTerminal&) = delete;

  // The terminal's path (/dev/pts/N), for a run to write to.
  const std::string& path() const { return path_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_HELD_TERMINAL_H_
