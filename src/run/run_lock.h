#ifndef KESDOL_RUN_RUN_LOCK_H_
#define KESDOL_RUN_RUN_LOCK_H_

namespace kesdol {

// The run's hold on its directory: an advisory lock (flock) on "kesdol.cfg". The work files have
// fixed names in the current directory, so a second run beside the first would mix its lines
// into the first's. The system drops the lock when the process ends, however it ends, so a
// crashed run holds none, and no lock file is made.
class RunLock {
 public:
  RunLock() = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

  // Opens "kesdol.cfg" and locks it without waiting; a file another run holds is a RunError.
  void Take();

 private:
  int descriptor_ = -1;
};

}  // namespace kesdol

#endif  // KESDOL_RUN_RUN_LOCK_H_
