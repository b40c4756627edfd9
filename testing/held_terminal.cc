/*
 * Opens a pseudo-terminal and stops its output by sending XOFF from the master end, keeping both
 * ends open until destruction.
 */
#include "testing/held_terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kesdol::testing {

HeldTerminal::HeldTerminal() {
  termios settings;
  if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 ||
      ::tcgetattr(slave_, &settings) != 0) {
    ADD_FAILURE() << "no pseudo-terminal to hold";
    return;
  }
  // IXON must be on before the XOFF is written, or the byte would pass as ordinary input.
  settings.c_iflag |= IXON;
  const bool held =
      ::tcsetattr(slave_, TCSANOW, &settings) == 0 && ::write(master_, "\x13", 1) == 1;  // XOFF
  if (!held) ADD_FAILURE() << "the pseudo-terminal could not be held";
  path_ = ::ttyname(slave_);
}

HeldTerminal::~HeldTerminal() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

}  // namespace kesdol::testing
