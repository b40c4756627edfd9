#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "text/descriptor.h"
#include "text/ending_signals.h"
#include "text/extended_attributes.h"
#include "text/path_resolution.h"
#include "text/replacement.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// Names tried before a temporary file that cannot be made unique counts as a failure.
constexpr int kMostTries = 100;

std::string FolderName(const std::string& folder) {
  return folder.empty() ? std::string("the current folder") : "the folder \"" + folder + "\"";
}

std::string RunAccount() {
  return AccountName(::geteuid()).value_or("uid " + std::to_string(::geteuid()));
}

// Removes what replacements killed before their end (SIGKILL, a power loss) left in `directory`:
// regular files of the run's own account with a temporary file's name that no live replacement
// holds locked. Nothing else is ever removed; what cannot be looked at is left.
void RemoveLeftovers(const Descriptor& directory) {
  DIR* const entries = ::fdopendir(::fcntl(directory.get(), F_DUPFD_CLOEXEC, 0));
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryFileName(entry->d_name)) continue;
    const Descriptor file(
        ::openat(directory.get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(directory.get(), entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

}  // namespace

Replacement::Replacement(std::string_view name, std::string_view path, Leftovers leftovers)
    : name_(name) {
  PathEnd end = ResolvePath(path, "cannot create", name_);
  if (end.stream) {
    // A log that standard output appends to, or a pipe: the bulletin follows what it holds.
    file_ = std::move(end.stream);
    direct_ = true;
    return;
  }
  const Descriptor old = std::move(end.found);
  struct stat status;
  if (old && ::fstat(old.get(), &status) != 0) ThrowSystemError("cannot create", name_);
  if (old && S_ISBLK(status.st_mode)) {
    throw RunError("cannot write " + name_ + ": it is a block device, which is never written");
  }
  if (old && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
    // Opened without waiting for a FIFO's reader and left so: a device that takes nothing makes
    // the writes fail in time (WriteSome) instead of holding the run.
    file_ = Descriptor(::openat(end.directory.get(), end.name.c_str(),
                                O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file_) ThrowSystemError("cannot create", name_);
    direct_ = true;
    return;
  }
  if (old && S_ISDIR(status.st_mode)) errno = EISDIR;
  if (old && !S_ISREG(status.st_mode)) ThrowSystemError("cannot create", name_);
  // Renaming would get past a target the sysop made read-only; refuse it as writing it would be.
  if (old && ::faccessat(end.directory.get(), end.name.c_str(), W_OK, 0) != 0) {
    ThrowSystemError("cannot create", name_);
  }

  target_ = std::move(end.name);
  // Opened for reading, as listing and syncing its entries need.
  directory_ = Descriptor(::openat(end.directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory_) {
    throw RunError("cannot replace " + name_ + ": " + FolderName(end.folder) +
                   ", which holds it, cannot be read (" + std::strerror(errno) +
                   "); a new file there is synced and what killed runs left is cleared");
  }
  if (leftovers == Leftovers::kRemove) RemoveLeftovers(directory_);
  for (int tries = 1;; ++tries) {
    {
      const EndingSignalsHeld held;
      temporary_ = TemporaryFileName();
      file_ = Descriptor(::openat(directory_.get(), temporary_.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (file_) List();
    }
    if (!file_) {
      if (errno == EEXIST && tries < kMostTries) continue;
      if (old && (errno == EACCES || errno == EPERM)) {
        throw RunError("cannot replace " + name_ + ": a file is replaced whole through a new " +
                       "file beside it, and " + FolderName(end.folder) + " does not let " +
                       RunAccount() + " make one (" + std::strerror(errno) + ")");
      }
      ThrowSystemError("cannot create", name_);
    }
    // Locked while it exists, so that another run's clearing of leftovers passes over it. A
    // clearing that took it between its making and the lock has left it without a name: another
    // is made.
    struct stat made;
    if (::flock(file_.get(), LOCK_EX) != 0 || ::fstat(file_.get(), &made) != 0) {
      const int error = errno;
      Abandon();
      errno = error;
      ThrowSystemError("cannot create", name_);
    }
    if (made.st_nlink > 0) break;
    Unlist();
    file_.Close();
    if (tries == kMostTries) {
      errno = EEXIST;
      ThrowSystemError("cannot create", name_);
    }
  }

  mode_t mode;
  if (old) {
    // The board's account must still own the bulletin that a run as root replaces. A process that
    // may not give the file away keeps at least the group where it belongs to it, and the mode.
    if (::fchown(file_.get(), status.st_uid, status.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(file_.get(), static_cast<uid_t>(-1), status.st_gid);
    }
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // The attributes after the mode, since the access ACL sets the group's mode bits from its mask.
  if (::fchmod(file_.get(), mode) != 0 || (old && !CopyExtendedAttributes(old, file_))) {
    // No destructor runs for a constructor that throws: the temporary file goes here, and the
    // member closes it.
    const int error = errno;
    Abandon();
    errno = error;
    ThrowSystemError("cannot create", name_);
  }
}

std::uint32_t TemporaryNameSeed() { return std::random_device{}(); }

void Replacement::RemoveTemporaryFile() const {
  ::unlinkat(directory_.get(), temporary_.c_str(), 0);
}

void Replacement::Commit() {
  if (::renameat(directory_.get(), temporary_.c_str(), directory_.get(), target_.c_str()) != 0) {
    if (errno == EBUSY) {
      throw RunError("cannot replace " + name_ +
                     ": it is a mount point, which no rename can replace; mount the folder "
                     "that holds it instead");
    }
    ThrowSystemError("cannot replace", name_);
  }
  Unlist();
  // The rename is only on the disk once the directory is: until then a power loss could bring
  // back the old file after a run that reported success. A file system that cannot sync a
  // directory (EINVAL) keeps its entries on the disk in its own way.
  if (::fsync(directory_.get()) != 0 && errno != EINVAL) {
    ThrowSystemError("cannot sync the directory of", name_);
  }
}

}  // namespace kesdol
