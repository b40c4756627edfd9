/*
 * Opens the current directory and keeps that descriptor in hold_, since the flock taken on it
 * lasts no longer than the open directory does.
 */
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/run_error.h"
#include "platform/run_lock.h"

namespace kesdol {

void RunLock::Take() {
  hold_ = Descriptor(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!hold_) {
    throw RunError(std::string("cannot lock the board's folder, the current directory: kesdol "
                               "locks it so that no second run there overlaps this one, and needs "
                               "to read it for that (") +
                   std::strerror(errno) + ")");
  }
  if (::flock(hold_.get(), LOCK_EX | LOCK_NB) == 0) return;
  // With LOCK_NB a lock held elsewhere comes back at once as EWOULDBLOCK, the one error worded as
  // another run.
  if (errno == EWOULDBLOCK) throw RunError(kRunLockHeld);
  ThrowSystemError("cannot lock", "the current directory");
}

}  // namespace kesdol
