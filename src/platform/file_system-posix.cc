#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "platform/path_resolution.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

int OpenFlags(Opening opening) {
  switch (opening) {
    case Opening::kRead:
      return O_RDONLY;
    case Opening::kWrite:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case Opening::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return O_RDONLY;
}

FileStatus StatusFrom(const struct stat& status) {
  const FileKind kind = S_ISREG(status.st_mode)   ? FileKind::kRegular
                        : S_ISDIR(status.st_mode) ? FileKind::kDirectory
                        : S_ISCHR(status.st_mode) ? FileKind::kDevice
                                                  : FileKind::kOther;
  return {kind, static_cast<std::uint64_t>(status.st_size), status.st_uid, status.st_mode & 07777};
}

}  // namespace

SystemResult<OpenedFile> OpenFile(std::string_view path, Opening opening) {
  // Opened without waiting, so that a FIFO in a file's place with nobody at its other end cannot
  // hold the run forever (writing it fails, reading it finds the end); reads and writes of what
  // is opened then wait as usual. A file made new is a regular file, which never waits.
  const bool may_wait = opening != Opening::kCreateNew;
  const int flags = OpenFlags(opening) | O_CLOEXEC | (may_wait ? O_NONBLOCK : 0);
  OpenedFile opened;
  bool shared = false;
  if (opening == Opening::kCreateNew) {
    // A work file's name in the current directory, where no link is ever followed.
    opened.file = Descriptor(::open(std::string(path).c_str(), flags, 0666));
    if (!opened.file) return SystemFailure(errno);
    if (!may_wait) return {std::move(opened)};
  } else {
    SystemResult<PathEnd> end = ResolvePath(path, flags);
    if (!end) return FailureOf(std::move(end));
    // Only an opening to read finds nothing there.
    if (!end->found && !end->stream) return SystemFailure(ENOENT);
    shared = static_cast<bool>(end->stream);
    opened.file = std::move(shared ? end.value.stream : end.value.found);
  }
  SystemResult<FileStatus> status = StatusOf(opened.file);
  if (!status) return FailureOf(std::move(status));
  opened.status = *status;
  // O_NONBLOCK, the one status flag set, changes nothing for a regular file; a file shared with
  // the program's own use of it keeps its flags.
  if (!shared && opened.status.kind != FileKind::kRegular &&
      ::fcntl(opened.file.get(), F_SETFL, 0) != 0) {
    return SystemFailure(errno);
  }
  return {std::move(opened)};
}

bool RunsAsRoot() { return ::geteuid() == 0; }

SystemResult<FileStatus> StatusOf(const Descriptor& file) {
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return SystemFailure{errno};
  return {StatusFrom(status)};
}

SystemResult<FileIdentity> IdentifyFile(std::string_view path) {
  struct stat status;
  if (::stat(std::string(path).c_str(), &status) != 0) return SystemFailure{errno};
  return {FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino)}};
}

SystemResult<FoundFile> FindFile(std::string_view path) {
  std::string at(path);
  for (int followed = 0;; ++followed) {
    struct stat status;
    if (::lstat(at.c_str(), &status) != 0) return SystemFailure{errno};
    const std::size_t slash = at.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    if (!S_ISLNK(status.st_mode)) {
      return {FoundFile{
          {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
          static_cast<std::uint64_t>(status.st_nlink),
          at.substr(name)}};
    }
    if (followed == kMostLinksFollowed) return SystemFailure{ELOOP};
    char text[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), text, sizeof text);
    if (length < 0) return SystemFailure{errno};
    if (static_cast<std::size_t>(length) == sizeof text) return SystemFailure{ENAMETOOLONG};
    // A link's text is found from the directory that holds the link.
    const std::string_view target(text, static_cast<std::size_t>(length));
    at = target.starts_with('/') ? std::string(target) : at.substr(0, name).append(target);
  }
}

SystemResult<> ChangeDirectory(std::string_view path) {
  SystemResult<OpenedFile> directory = OpenFile(path, Opening::kRead);
  if (!directory) return FailureOf(std::move(directory));
  if (::fchdir(directory->file.get()) != 0) return SystemFailure(errno);
  return {};
}

SystemResult<> RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return SystemFailure{errno};
  return {};
}

SystemResult<> SyncFile(const Descriptor& file) {
  if (::fsync(file.get()) != 0) return SystemFailure{errno};
  return {};
}

}  // namespace kesdol
