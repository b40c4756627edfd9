#ifndef KESDOL_PLATFORM_FILE_SYSTEM_H_
#define KESDOL_PLATFORM_FILE_SYSTEM_H_

// The file system as both programs use it: files opened by path in a few fixed ways, what stands
// at a path, a file's identity, removing and syncing. One implementation stands for POSIX
// (file_system-posix.cc) and one for Windows (file_system-win32.cc), where a path is bytes in the
// OEM code page, as DOS programs wrote them, and a slash or backslash separates its parts. Each
// call gives its result as system_result.h says, a failure with the same error on both, so that
// a sysop gets the same reason on either.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/system_result.h"

namespace kesdol {

enum class Opening {
  kRead,       // an existing file, read and shared with whoever else has it open
  kWrite,      // created, or emptied, for writing from its first byte
  kCreateNew,  // made for writing, and reading back, where nothing stands: anything at the
               // path, a link too, fails with EEXIST
};

// kDevice is a character device of POSIX (/dev/zero, a terminal); Windows counts its devices
// as kOther.
enum class FileKind { kNone, kRegular, kDirectory, kDevice, kOther };

struct FileStatus {
  FileKind kind = FileKind::kNone;
  std::uint64_t size = 0;
  // The owner's user ID and the mode's permission bits, on POSIX. Windows leaves them 0, root's
  // and written by nobody: nothing there asks who may have written a file (RunsAsRoot).
  std::uint32_t owner = 0;
  std::uint32_t permissions = 0;
};

// Opens `path` as `opening` says, without waiting for a FIFO's other end. On POSIX, kRead and
// kWrite find the path part by part and follow only the links that root or the run's own account
// owns (path_resolution.h), a link of another account failing by that rule; a path naming one of
// the program's own open files (/dev/stdin) opens that.
struct OpenedFile {
  Descriptor file;
  // What was opened, as StatusOf tells it, for every opening but kCreateNew, which leaves it
  // kNone: its file is a new regular file of no bytes.
  FileStatus status;
};
SystemResult<OpenedFile> OpenFile(std::string_view path, Opening opening);

// Whether the process runs as root, who must take nothing another account could have written;
// never on Windows.
bool RunsAsRoot();

// What the open `file` is.
SystemResult<FileStatus> StatusOf(const Descriptor& file);

// What makes a file the one it is, whatever its name: two paths name one file, under any name,
// spelling or link, when they lead to the same identity (a device and inode on POSIX, a volume
// serial number and file index on Windows).
struct FileIdentity {
  std::uint64_t volume;
  std::uint64_t index;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, which fails when there is no file to be found there.
SystemResult<FileIdentity> IdentifyFile(std::string_view path);

// The file at `path` as a check of its names needs it: its identity, how many names (hard links)
// it has, and the name that the path's last part leads to through its symbolic links, as the
// file system spells it on Windows ("ksdcall.dat" for "link.dat", a link to "./ksdcall.dat").
struct FoundFile {
  FileIdentity identity;
  std::uint64_t names = 1;
  std::string last_name;
};
SystemResult<FoundFile> FindFile(std::string_view path);

// Makes the directory at `path` the current one, found as OpenFile finds a path to read.
SystemResult<> ChangeDirectory(std::string_view path);

// Removes what stands at `path`, a link itself rather than what it names; a directory fails with
// EISDIR. Safe in a signal handler on POSIX.
SystemResult<> RemoveFile(const std::string& path);

#ifdef _WIN32
// What `path` leads to through its links; kNone when nothing is there.
FileStatus StatusAt(std::string_view path);
#endif

// Puts what was written to `file` on the disk.
SystemResult<> SyncFile(const Descriptor& file);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_FILE_SYSTEM_H_
