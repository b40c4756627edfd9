#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "platform/descriptor.h"
#include "platform/ending_signals_held.h"
#include "platform/extended_attributes.h"
#include "platform/path_resolution.h"
#include "platform/replacement.h"
#include "platform/run_error.h"
#include "platform/run_lock.h"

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
// holds locked. Nothing else is ever removed; what cannot be looked at is left. The directory,
// open for reading and read from its start, is listed through its own descriptor (getdents64),
// which needs no copy of it and no look at it, as a DIR stream would.
void RemoveLeftovers(int directory) {
  // From the heap, whose pages the run has mostly used already: on the stack the probes that guard
  // it would make each of its eight pages anew.
  constexpr std::size_t kListingBytes = 32 * 1024;
  const auto entries = std::make_unique_for_overwrite<char[]>(kListingBytes);
  for (;;) {
    const ssize_t listed = ::getdents64(directory, entries.get(), kListingBytes);
    if (listed <= 0) return;
    for (ssize_t at = 0; at < listed;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries.get() + at);
      at += entry->d_reclen;
      if (!IsTemporaryFileName(entry->d_name)) continue;
      const Descriptor file(
          ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      struct stat status;
      if (file && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
          status.st_uid == ::geteuid() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlinkat(directory, entry->d_name, 0);
      }
    }
  }
}

// What stands at a replacement's target, found as a replacement finds it.
struct Target {
  enum Kind { kStream, kDevice, kNew, kFile } kind;
  PathEnd end;  // whose status is what stands there, for kFile and kDevice
};

// Finds what `path` leads to and refuses what a replacement never writes: a block device, a
// directory, anything else that is neither a regular file nor a character device nor a FIFO, and
// a regular file that the run may not write.
Target FindTarget(std::string_view path, const std::string& name) {
  Target target{Target::kNew, OrThrow(ResolvePath(path, O_PATH), "cannot create", name)};
  if (target.end.stream) {
    target.kind = Target::kStream;
    return target;
  }
  if (!target.end.found) return target;
  const struct stat& status = target.end.status;
  if (S_ISBLK(status.st_mode)) {
    throw RunError("cannot write " + name + ": it is a block device, which is never written");
  }
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
    target.kind = Target::kDevice;
    return target;
  }
  if (!S_ISREG(status.st_mode)) {
    ThrowSystemError("cannot create", name, S_ISDIR(status.st_mode) ? EISDIR : errno);
  }
  // Renaming would get past a target the sysop made read-only; refuse it as writing it would be.
  if (::faccessat(target.end.directory(), target.end.name.c_str(), W_OK, 0) != 0) {
    ThrowSystemError("cannot create", name);
  }
  target.kind = Target::kFile;
  return target;
}

// The reason of a folder that does not let the run make the temporary file that replaces `name`.
[[noreturn]] void RefuseFolder(const std::string& name, const std::string& folder) {
  throw RunError("cannot replace " + name + ": a file is replaced whole through a new file " +
                 "beside it, and " + FolderName(folder) + " does not let " + RunAccount() +
                 " make one (" + std::strerror(errno) + ")");
}

// The identity of the open directory `directory`, or none when it cannot be looked at.
std::optional<FileIdentity> IdentityOf(int directory) {
  struct stat status;
  if (::fstat(directory, &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

ClearedFolders::ClearedFolders(const RunLock& lock) : lent_(lock.folder()) {}

int ClearedFolders::Clear(PathEnd& end, const std::string& name) {
  Folder folder{.owned = {}, .descriptor = -1, .current = !end.held, .identity = std::nullopt};
  if (folder.current) {
    // The current directory stays the same one through the run.
    for (const Folder& cleared : folders_) {
      if (cleared.current) return cleared.descriptor;
    }
  } else {
    folder.identity = IdentityOf(end.held.get());
    for (Folder& cleared : folders_) {
      if (!cleared.identity) cleared.identity = IdentityOf(cleared.descriptor);
      if (folder.identity && cleared.identity == folder.identity) return cleared.descriptor;
    }
  }
  if (folder.current && lent_ >= 0) {
    folder.descriptor = lent_;
  } else {
    // Open for reading, as listing and syncing its entries need: as the path's folder was opened,
    // unless that is the current directory or could only be opened for finding names.
    folder.owned =
        end.held && end.readable
            ? std::move(end.held)
            : Descriptor(::openat(end.directory(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.owned) {
      throw RunError("cannot replace " + name + ": " + FolderName(end.folder) +
                     ", which holds it, cannot be read (" + std::strerror(errno) +
                     "); a new file there is synced and what killed runs left is cleared");
    }
    folder.descriptor = folder.owned.get();
  }
  RemoveLeftovers(folder.descriptor);
  folders_.push_back(std::move(folder));
  return folders_.back().descriptor;
}

ReplacementPlan PlanReplacement(std::string_view name, std::string_view path) {
  const std::string named(name);
  const Target target = FindTarget(path, named);
  const std::string found = target.end.folder + target.end.name;
  switch (target.kind) {
    case Target::kStream:
      return {std::string(path), "written after what the program's own output holds"};
    case Target::kDevice:
      if (::faccessat(target.end.directory(), target.end.name.c_str(), W_OK, 0) != 0) {
        ThrowSystemError("cannot create", named);
      }
      return {found, "written directly, a device or a FIFO"};
    case Target::kNew:
    case Target::kFile:
      break;
  }
  if (::faccessat(target.end.directory(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    if (target.kind == Target::kFile && (errno == EACCES || errno == EPERM)) {
      RefuseFolder(named, target.end.folder);
    }
    ThrowSystemError("cannot create", named);
  }
  return {found, target.kind == Target::kFile ? "replaced whole" : "made"};
}

Replacement::Replacement(std::string_view name, std::string_view path, ClearedFolders& folders)
    : name_(name) {
  Target found = FindTarget(path, name_);
  PathEnd& end = found.end;
  const struct stat& status = end.status;
  if (found.kind == Target::kStream) {
    // A log that standard output appends to, or a pipe: the bulletin follows what it holds.
    file_ = std::move(end.stream);
    direct_ = true;
    return;
  }
  if (found.kind == Target::kDevice) {
    // Opened without waiting for a FIFO's reader and left so: a device that takes nothing makes
    // the writes fail in time (WriteSome) instead of holding the run.
    file_ = Descriptor(::openat(end.directory(), end.name.c_str(),
                                O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file_) ThrowSystemError("cannot create", name_);
    direct_ = true;
    return;
  }
  const Descriptor old = std::move(end.found);

  target_ = std::move(end.name);
  directory_ = folders.Clear(end, name_);
  struct stat made;  // the temporary file, as it was made
  for (int tries = 1;; ++tries) {
    {
      const EndingSignalsHeld held;
      temporary_ = TemporaryFileName();
      // Made with the old file's mode, or 0666 for a new target, less the process's mask, as the
      // system makes any new file; an old file's owner and mode are given below where they
      // differ, while the file is still empty.
      file_ = Descriptor(::openat(directory_, temporary_.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  old ? status.st_mode & 07777 : 0666));
      if (file_) List();
    }
    if (!file_) {
      if (errno == EEXIST && tries < kMostTries) continue;
      if (old && (errno == EACCES || errno == EPERM)) RefuseFolder(name_, end.folder);
      ThrowSystemError("cannot create", name_);
    }
    // Locked while it exists, so that another run's clearing of leftovers passes over it. A
    // clearing that took it between its making and the lock has left it without a name: another
    // is made.
    if (::flock(file_.get(), LOCK_EX) != 0 || ::fstat(file_.get(), &made) != 0) {
      const int error = errno;
      Abandon();
      ThrowSystemError("cannot create", name_, error);
    }
    if (made.st_nlink > 0) break;
    Unlist();
    file_.Close();
    if (tries == kMostTries) {
      ThrowSystemError("cannot create", name_, EEXIST);
    }
  }

  if (!old) return;
  // The board's account must still own the bulletin that a run as root replaces. A process that
  // may not give the file away keeps at least the group where it belongs to it, and the mode.
  const bool owner_given = made.st_uid != status.st_uid || made.st_gid != status.st_gid;
  if (owner_given && ::fchown(file_.get(), status.st_uid, status.st_gid) != 0) {
    [[maybe_unused]] const int ignored =
        ::fchown(file_.get(), static_cast<uid_t>(-1), status.st_gid);
  }
  // The mode after the owner, whose change may clear its set-ID bits, and the attributes after
  // the mode, since the access ACL sets the group's mode bits from its mask. A mode that the
  // process's mask left whole needs no giving.
  const bool mode_given = owner_given || (made.st_mode & 07777) != (status.st_mode & 07777);
  if ((mode_given && ::fchmod(file_.get(), status.st_mode & 07777) != 0) ||
      !CopyExtendedAttributes(old, file_)) {
    // No destructor runs for a constructor that throws: the temporary file goes here, and the
    // member closes it.
    const int error = errno;
    Abandon();
    ThrowSystemError("cannot create", name_, error);
  }
}

std::uint32_t TemporaryNameSeed() { return std::random_device{}(); }

void Replacement::RemoveTemporaryFile() const { ::unlinkat(directory_, temporary_.c_str(), 0); }

void Replacement::Commit() {
  if (::renameat(directory_, temporary_.c_str(), directory_, target_.c_str()) != 0) {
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
  if (::fsync(directory_) != 0 && errno != EINVAL) {
    ThrowSystemError("cannot sync the directory of", name_);
  }
}

}  // namespace kesdol
