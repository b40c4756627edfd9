#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/path_resolution.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// The parts of `path` between its slashes, empty ones left out; a path ending in a slash names a
// directory, so "." stands for what follows that slash.
std::deque<std::string> PartsOf(std::string_view path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (path.ends_with('/') && !parts.empty()) parts.emplace_back(".");
  return parts;
}

// The directory `name` in `at`, without following a link: opened for reading where it may be
// read, else for finding names only; `readable` tells which.
Descriptor OpenDirectory(int at, const char* name, bool& readable) {
  constexpr int kDirectory = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  Descriptor directory(::openat(at, name, O_RDONLY | kDirectory));
  readable = static_cast<bool>(directory);
  if (!directory && errno == EACCES)
    directory = Descriptor(::openat(at, name, O_PATH | kDirectory));
  return directory;
}

// "bbs (uid 1001)", or "uid 1001" for an account without a name.
std::string AccountNamed(uid_t uid) {
  const std::string number = "uid " + std::to_string(uid);
  const std::optional<std::string> named = AccountName(uid);
  return named ? *named + " (" + number + ")" : number;
}

// Whether `directory` is the program's own /proc/self/fd, whose links are its open files.
bool IsOwnDescriptorFolder(int directory) {
  struct stat own;
  struct stat status;
  return ::stat("/proc/self/fd", &own) == 0 &&
         ::fstatat(directory, "", &status, AT_EMPTY_PATH) == 0 && own.st_dev == status.st_dev &&
         own.st_ino == status.st_ino;
}

// The descriptor that `name` (digits alone) stands for, or kNoFile.
NativeFile DescriptorNamed(std::string_view name) {
  if (name.empty() || name.size() > 9 ||
      !std::all_of(name.begin(), name.end(), [](char byte) { return byte >= '0' && byte <= '9'; }))
    return kNoFile;
  return std::stoi(std::string(name));
}

}  // namespace

std::optional<std::string> AccountName(uid_t uid) {
  const passwd* account = ::getpwuid(uid);
  if (account == nullptr) return std::nullopt;
  return std::string(account->pw_name);
}

int PathEnd::directory() const { return held ? held.get() : AT_FDCWD; }

SystemResult<PathEnd> ResolvePath(std::string_view path, int flags) {
  if (path.empty()) return SystemFailure{ENOENT};
  std::deque<std::string> parts = PartsOf(path);
  PathEnd end;
  // Built a byte at a time: g++ 12 at -O3 takes an assignment of "/" for an overlapping copy (a
  // false -Wrestrict).
  if (path.starts_with('/')) {
    end.folder.push_back('/');
    end.held = OpenDirectory(AT_FDCWD, "/", end.readable);
    if (!end.held) return SystemFailure{errno};
  }
  if (parts.empty()) parts.emplace_back(".");  // the path "/" itself
  int followed = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    if (!last && part == ".") continue;
    bool readable = true;
    Descriptor opened = last ? Descriptor(::openat(end.directory(), part.c_str(),
                                                   flags | O_NOFOLLOW | O_CLOEXEC, 0666))
                             : OpenDirectory(end.directory(), part.c_str(), readable);
    const int error = opened ? 0 : errno;
    // Only an opening for finding names takes a link itself; any other fails on one.
    struct stat status;
    if (opened && last && (flags & O_PATH) != 0) {
      if (::fstat(opened.get(), &status) != 0) return SystemFailure{errno};
      if (!S_ISLNK(status.st_mode)) {
        end.name = std::move(part);
        end.found = std::move(opened);
        end.status = status;
        break;
      }
    } else if (opened) {
      if (last) {
        end.name = std::move(part);
        end.found = std::move(opened);
        break;
      }
      end.held = std::move(opened);
      end.readable = readable;
      end.folder.append(part).append("/");
      continue;
    } else if (last && error == ENOENT) {
      end.name = std::move(part);  // nothing there yet, to be made
      break;
    } else if (error != ELOOP && error != ENOTDIR) {
      return SystemFailure{error};
    }
    // The link itself, held open while its owner is looked at and its text read, so that no
    // other link can be put in its place between the two.
    const Descriptor found(opened ? std::move(opened)
                                  : Descriptor(::openat(end.directory(), part.c_str(),
                                                        O_PATH | O_NOFOLLOW | O_CLOEXEC)));
    if (!found || ::fstat(found.get(), &status) != 0) return SystemFailure{errno};
    if (!S_ISLNK(status.st_mode)) return SystemFailure{error};  // a file where a folder must be
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
      return SystemFailure{EPERM, "the symbolic link \"" + end.folder + part + "\" is owned by " +
                                      AccountNamed(status.st_uid) +
                                      ", and a link is followed only when root or the account of "
                                      "the run, " +
                                      AccountNamed(::geteuid()) + ", owns it"};
    }
    if (++followed > kMostLinksFollowed) return SystemFailure{ELOOP};
    if (const NativeFile own = DescriptorNamed(part);
        last && own != kNoFile && IsOwnDescriptorFolder(end.directory())) {
      end.stream = Descriptor(::fcntl(own, F_DUPFD_CLOEXEC, 0));
      if (!end.stream) return SystemFailure{errno};
      end.name = std::move(part);
      return {std::move(end)};
    }
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(found.get(), "", text, sizeof text);
    if (length < 0) return SystemFailure{errno};
    // Cut short: no path is that long.
    if (static_cast<std::size_t>(length) == sizeof text) return SystemFailure{ENAMETOOLONG};
    const std::string_view target(text, static_cast<std::size_t>(length));
    const std::deque<std::string> more = PartsOf(target);
    parts.insert(parts.begin(), more.begin(), more.end());
    if (target.starts_with('/')) {
      end.held = OpenDirectory(AT_FDCWD, "/", end.readable);
      if (!end.held) return SystemFailure{errno};
      end.folder.assign(1, '/');
      if (parts.empty()) parts.emplace_back(".");
    }
  }
  return {std::move(end)};
}

}  // namespace kesdol
