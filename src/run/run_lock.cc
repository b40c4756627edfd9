#include "run/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "run/configuration.h"
#include "text/run_error.h"

namespace kesdol {

RunLock::~RunLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void RunLock::Take() {
  // Opened without waiting, as the reading opens it: settings fed through a FIFO of that name
  // are read as they come, but a FIFO that nobody writes must not hold the run forever.
  descriptor_ = ::open(kConfigurationFile, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor_ < 0) ThrowSystemError("cannot open", kConfigurationFile);
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    throw RunError(std::string("another run is using ") + kConfigurationFile +
                   " and the work files of this directory; try again when it has finished");
  }
  ThrowSystemError("cannot lock", kConfigurationFile);
}

}  // namespace kesdol
