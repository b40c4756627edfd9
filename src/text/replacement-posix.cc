#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

#include "text/descriptor.h"
#include "text/ending_signals.h"
#include "text/extended_attributes.h"
#include "text/file_system.h"
#include "text/replacement.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// The links a path may pass through before it counts as a loop, as the system counts them.
constexpr int kMostLinksFollowed = 40;

// mkostemp replaces these with letters and digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";

// The directory of `path` as a name to open: "." for the current one.
std::string DirectoryToOpen(std::string_view path) {
  const std::string_view directory = DirectoryPart(path);
  return directory.empty() ? std::string(".") : std::string(directory);
}

// Removes the temporary files that replacements of a target killed before their end (SIGKILL,
// a power loss) left beside it: regular files named by the `prefix` and a unique suffix. What
// cannot be looked at or removed is left; the replacement goes on without it.
void RemoveLeftovers(const std::string& prefix) {
  const std::string_view start = std::string_view(prefix).substr(DirectoryPart(prefix).size());
  DIR* const entries = ::opendir(DirectoryToOpen(prefix).c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name.size() != start.size() + kUniqueSuffix.size() || !name.starts_with(start)) continue;
    const std::string_view suffix = name.substr(start.size());
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char byte) { return std::isalnum(static_cast<unsigned char>(byte)); })) {
      continue;
    }
    struct stat status;
    if (::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

}  // namespace

std::string FollowLinks(std::string_view path, std::string_view name) {
  std::string target(path);
  for (int followed = 0;; ++followed) {
    struct stat status;
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    if (followed == kMostLinksFollowed) {
      errno = ELOOP;
      ThrowSystemError("cannot create", name);
    }
    char link[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
    if (length < 0) ThrowSystemError("cannot create", name);
    if (static_cast<std::size_t>(length) == sizeof link) {  // cut short: no path is that long
      errno = ENAMETOOLONG;
      ThrowSystemError("cannot create", name);
    }
    const std::string_view next(link, static_cast<std::size_t>(length));
    target =
        next.starts_with('/') ? std::string(next) : std::string(DirectoryPart(target)).append(next);
  }
}

Replacement::Replacement(std::string_view name, std::string target)
    : name_(name), target_(std::move(target)) {
  struct stat status;
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  // Renaming would get past a target the sysop made read-only; refuse it as writing it would be.
  if (exists && ::access(target_.c_str(), W_OK) != 0) ThrowSystemError("cannot create", name_);

  const std::string prefix = TemporaryPrefix(target_);
  RemoveLeftovers(prefix);
  temporary_ = prefix + std::string(kUniqueSuffix);
  {
    const EndingSignalsHeld held;
    file_ = Descriptor(::mkostemp(temporary_.data(), O_CLOEXEC));
    if (!file_) ThrowSystemError("cannot create", name_);
    List();
  }
  mode_t mode;
  if (exists) {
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
  bool given = ::fchmod(file_.get(), mode) == 0;
  if (given && exists) {
    // After the mode, since the access ACL sets the group's mode bits from its mask.
    const Descriptor old(::open(target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    given = !old || CopyExtendedAttributes(old, file_);
  }
  if (!given) {
    // No destructor runs for a constructor that throws: the temporary file goes here, and the
    // member closes it.
    const int error = errno;
    Abandon();
    errno = error;
    ThrowSystemError("cannot create", name_);
  }
}

void Replacement::Commit() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    ThrowSystemError("cannot replace", name_);
  }
  Unlist();
  // The rename is only on the disk once the directory is: until then a power loss could bring
  // back the old file after a run that reported success. A file system that cannot sync a
  // directory (EINVAL) keeps its entries on the disk in its own way.
  const Descriptor directory(
      ::open(DirectoryToOpen(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory || (::fsync(directory.get()) != 0 && errno != EINVAL)) {
    ThrowSystemError("cannot sync the directory of", name_);
  }
}

}  // namespace kesdol
