#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    case Opening::kReadNoLink:
      return O_RDONLY | O_NOFOLLOW;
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

Descriptor OpenFile(std::string_view path, Opening opening, std::string_view what,
                    std::string_view name) {
  // Opened without waiting, so that a FIFO in a file's place with nobody at its other end cannot
  // hold the run forever (writing it fails, reading it finds the end); reads and writes of what
  // is opened then wait as usual. A file made new is a regular file, which never waits.
  const bool may_wait = opening != Opening::kCreateNew;
  const int flags = OpenFlags(opening) | O_CLOEXEC | (may_wait ? O_NONBLOCK : 0);
  Descriptor descriptor;
  if (opening == Opening::kReadNoLink || opening == Opening::kCreateNew) {
    // A work file's name in the current directory, where no link is ever followed.
    descriptor = Descriptor(::open(std::string(path).c_str(), flags, 0666));
  } else {
    PathEnd end = ResolvePath(path, what, name);
    // Shared with the program's own use of it: its flags are left alone.
    if (end.stream) return std::move(end.stream);
    descriptor =
        Descriptor(::openat(end.directory.get(), end.name.c_str(), flags | O_NOFOLLOW, 0666));
  }
  if (!descriptor) ThrowSystemError(what, name);
  if (may_wait)
    ::fcntl(descriptor.get(), F_SETFL, ::fcntl(descriptor.get(), F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

bool RunsAsRoot() { return ::geteuid() == 0; }

FileStatus StatusOf(const Descriptor& file) {
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return {};
  return StatusFrom(status);
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
  struct stat status;
  if (::stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

void ChangeDirectory(std::string_view path, std::string_view name) {
  const Descriptor directory = OpenFile(path, Opening::kRead, "cannot enter", name);
  if (::fchdir(directory.get()) != 0) ThrowSystemError("cannot enter", name);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool SyncFile(const Descriptor& file) { return ::fsync(file.get()) == 0; }

}  // namespace kesdol
