#ifndef KESDOL_PLATFORM_RUN_LOCK_H_
#define KESDOL_PLATFORM_RUN_LOCK_H_

#ifdef _WIN32
#include <memory>
#else
#include "platform/descriptor.h"
#endif

namespace kesdol {

// The reason a run gives when another holds the lock of its directory.
inline constexpr const char* kRunLockHeld =
    "another run is using the work files of this directory; try again when it has finished";

// The run's hold on its directory: an advisory lock (flock) on the current directory itself. The
// work files have fixed names there, so a second run beside the first would mix its lines into
// the first's. The lock belongs to the directory, not to "kesdol.cfg", so that an editor saving
// the configuration under a new inode cannot let a second run in, and two boards that share one
// configuration through a link do not hold each other up. The system drops the lock when the
// process ends, however it ends, so a crashed run holds none, and no lock file is made. On
// Windows, which has no lock on a directory, the lock is a named mutex of the directory's
// identity (volume serial number and file index), which the system gives up when the process
// ends, as well.
class RunLock {
 public:
  // Locks the current directory without waiting; one that another run holds is a RunError.
  void Take();
#ifndef _WIN32
  // The current directory, open for reading once the lock is taken (else -1), which the
  // replacements made in it borrow (ClearedFolders).
  int folder() const { return hold_.get(); }
#endif

 private:
#ifdef _WIN32
  // Gives the mutex up and closes its handle.
  struct GiveUp {
    void operator()(void* mutex) const;
  };
  std::unique_ptr<void, GiveUp> hold_;  // the mutex, a HANDLE, once it is open
#else
  Descriptor hold_;  // the directory locked
#endif
};

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_RUN_LOCK_H_
