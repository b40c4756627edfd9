#include "text/replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

#include "text/descriptor.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// The links a path may pass through before it counts as a loop, as the system counts them.
constexpr int kMostLinksFollowed = 40;

// mkostemp replaces these with letters and digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";

// The replacements not yet committed. Changed only while every signal is blocked, so that the
// signal handler walking it never meets a half-linked entry.
Replacement* volatile first_pending = nullptr;

// While it lives, every signal that can be blocked waits: a handler then sees a replacement either
// not yet made or both made and linked.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// The directory part of `path`, with its slash, or empty when it has none.
std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// The prefix of a temporary file for `target`: a hidden name beside it, "topusers.bbs" giving
// ".topusers.bbs.", before the unique suffix.
std::string TemporaryPrefix(std::string_view target) {
  const std::size_t slash = target.rfind('/');
  std::string prefix(".");
  prefix.append(target.substr(slash == std::string_view::npos ? 0 : slash + 1)).append(".");
  return prefix;
}

// Removes the temporary files that replacements of `target` killed before their end (SIGKILL,
// a power loss) left in `directory`: regular files named by the prefix and a unique suffix. What
// cannot be looked at or removed is left; the replacement goes on without it.
void RemoveLeftovers(const std::string& directory, const std::string& prefix) {
  DIR* const entries = ::opendir(directory.empty() ? "." : directory.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kUniqueSuffix.size() || !name.starts_with(prefix)) continue;
    const std::string_view suffix = name.substr(prefix.size());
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
    target = next.starts_with('/') ? std::string(next) : DirectoryOf(target) + std::string(next);
  }
}

Replacement::Replacement(std::string_view name, std::string target)
    : name_(name), target_(std::move(target)), directory_(DirectoryOf(target_)) {
  struct stat status;
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  // Renaming would get past a target the sysop made read-only; refuse it as writing it would be.
  if (exists && ::access(target_.c_str(), W_OK) != 0) ThrowSystemError("cannot create", name_);

  const std::string prefix = TemporaryPrefix(target_);
  RemoveLeftovers(directory_, prefix);
  temporary_ = directory_ + prefix + std::string(kUniqueSuffix);
  {
    const SignalsBlocked blocked;
    file_ = Descriptor(::mkostemp(temporary_.data(), O_CLOEXEC));
    if (!file_) ThrowSystemError("cannot create", name_);
    pending_ = true;
    next_pending_ = first_pending;
    first_pending = this;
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
  if (::fchmod(file_.get(), mode) != 0) {
    // No destructor runs for a constructor that throws: the temporary file goes here, and the
    // member closes it.
    const int error = errno;
    Abandon();
    errno = error;
    ThrowSystemError("cannot create", name_);
  }
}

Replacement::~Replacement() {
  if (pending_) Abandon();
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
      ::open(directory_.empty() ? "." : directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory || (::fsync(directory.get()) != 0 && errno != EINVAL)) {
    ThrowSystemError("cannot sync the directory of", name_);
  }
}

void Replacement::Abandon() {
  // Removed before it leaves the list: a signal in between removes nothing that exists.
  ::unlink(temporary_.c_str());
  Unlist();
}

void Replacement::Unlist() {
  const SignalsBlocked blocked;
  Replacement* volatile* link = &first_pending;
  while (*link != this) link = &(*link)->next_pending_;
  *link = next_pending_;
  pending_ = false;
}

void Replacement::RemoveAllPending() {
  for (Replacement* pending = first_pending; pending != nullptr; pending = pending->next_pending_) {
    ::unlink(pending->temporary_.c_str());
  }
}

}  // namespace kesdol
