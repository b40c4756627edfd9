#include "run/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "text/run_error.h"

namespace kesdol {

RunLock::~RunLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void RunLock::Take() {
  descriptor_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) ThrowSystemError("cannot open", "the current directory");
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    throw RunError(
        "another run is using the work files of this directory; try again when it has finished");
  }
  ThrowSystemError("cannot lock", "the current directory");
}

}  // namespace kesdol
