/*
 * Locks the current directory with a non-blocking flock, so a second run fails at once instead of
 * waiting.
 */
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "run/run_lock.h"
#include "text/run_error.h"

namespace kesdol {

void RunLock::Take() {
  // Kept in the member because closing the descriptor would drop the flock.
  hold_ = Descriptor(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!hold_) ThrowSystemError("cannot open", "the current directory");
  if (::flock(hold_.get(), LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) throw RunError(kRunLockHeld);
  ThrowSystemError("cannot lock", "the current directory");
}

}  // namespace kesdol
