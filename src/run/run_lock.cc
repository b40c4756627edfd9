/*
 * Opens the current directory and takes an exclusive flock on it, keeping the descriptor in a
 * member because closing it would drop the lock.
 */
#include "run/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "text/run_error.h"

namespace kesdol {

void RunLock::Take() {
  directory_ = Descriptor(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory_) ThrowSystemError("cannot open", "the current directory");
  if (::flock(directory_.get(), LOCK_EX | LOCK_NB) == 0) return;
  // Only this errno means another holder; other failures are reported as system errors.
  if (errno == EWOULDBLOCK) {
    throw RunError(
        "another run is using the work files of this directory; try again when it has finished");
  }
  ThrowSystemError("cannot lock", "the current directory");
}

}  // namespace kesdol
