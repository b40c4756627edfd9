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

// The links a path may pass through before it counts as a loop, as the system counts them.
constexpr int kMostLinksFollowed = 40;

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

Descriptor OpenDirectory(int at, const char* name) {
  return Descriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// "bbs (uid 1001)", or "uid 1001" for an account without a name.
std::string AccountNamed(uid_t uid) {
  const std::string number = "uid " + std::to_string(uid);
  const std::optional<std::string> named = AccountName(uid);
  return named ? *named + " (" + number + ")" : number;
}

// Whether `directory` is the program's own /proc/self/fd, whose links are its open files.
bool IsOwnDescriptorFolder(const Descriptor& directory) {
  struct stat own;
  struct stat status;
  return ::stat("/proc/self/fd", &own) == 0 && ::fstat(directory.get(), &status) == 0 &&
         own.st_dev == status.st_dev && own.st_ino == status.st_ino;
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

PathEnd ResolvePath(std::string_view path, std::string_view what, std::string_view name) {
  if (path.empty()) {
    ThrowSystemError(what, name, ENOENT);
  }
  std::deque<std::string> parts = PartsOf(path);
  PathEnd end;
  // Built a byte at a time: g++ 12 at -O3 takes an assignment of "/" for an overlapping copy (a
  // false -Wrestrict).
  if (path.starts_with('/')) end.folder.push_back('/');
  end.directory = OpenDirectory(AT_FDCWD, path.starts_with('/') ? "/" : ".");
  if (!end.directory) ThrowSystemError(what, name);
  if (parts.empty()) parts.emplace_back(".");  // the path "/" itself
  int followed = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    if (!last && part == ".") continue;
    if (!last && part == "..") {
      end.directory = OpenDirectory(end.directory.get(), "..");
      if (!end.directory) ThrowSystemError(what, name);
      end.folder.append(part).append("/");
      continue;
    }
    // The link itself, held open while its owner is looked at and its text read, so that no
    // other link can be put in its place between the two.
    Descriptor found(::openat(end.directory.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!found) {
      if (!last || errno != ENOENT) ThrowSystemError(what, name);
      end.name = std::move(part);  // nothing there yet, to be made
      break;
    }
    struct stat status;
    if (::fstat(found.get(), &status) != 0) ThrowSystemError(what, name);
    if (S_ISLNK(status.st_mode)) {
      if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        throw RunError(std::string(what) + " " + std::string(name) + ": the symbolic link \"" +
                       end.folder + part + "\" is owned by " + AccountNamed(status.st_uid) +
                       ", and a link is followed only when root or the account of the run, " +
                       AccountNamed(::geteuid()) + ", owns it");
      }
      if (++followed > kMostLinksFollowed) {
        ThrowSystemError(what, name, ELOOP);
      }
      if (const NativeFile own = DescriptorNamed(part);
          last && own != kNoFile && IsOwnDescriptorFolder(end.directory)) {
        end.stream = Descriptor(::fcntl(own, F_DUPFD_CLOEXEC, 0));
        if (!end.stream) ThrowSystemError(what, name);
        end.name = std::move(part);
        return end;
      }
      char text[PATH_MAX];
      const ssize_t length = ::readlinkat(found.get(), "", text, sizeof text);
      if (length < 0) ThrowSystemError(what, name);
      if (static_cast<std::size_t>(length) == sizeof text) {  // cut short: no path is that long
        ThrowSystemError(what, name, ENAMETOOLONG);
      }
      const std::string_view target(text, static_cast<std::size_t>(length));
      const std::deque<std::string> more = PartsOf(target);
      parts.insert(parts.begin(), more.begin(), more.end());
      if (target.starts_with('/')) {
        end.directory = OpenDirectory(AT_FDCWD, "/");
        if (!end.directory) ThrowSystemError(what, name);
        end.folder.assign(1, '/');
        if (parts.empty()) parts.emplace_back(".");
      }
      continue;
    }
    if (last) {
      end.name = std::move(part);
      end.found = std::move(found);
      break;
    }
    if (!S_ISDIR(status.st_mode)) {
      ThrowSystemError(what, name, ENOTDIR);
    }
    end.directory = std::move(found);
    end.folder.append(part).append("/");
  }
  return end;
}

}  // namespace kesdol
