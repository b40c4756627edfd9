#ifndef KESDOL_PLATFORM_PATH_RESOLUTION_H_
#define KESDOL_PLATFORM_PATH_RESOLUTION_H_

// Paths found part by part from an open directory (POSIX only). A symbolic link is followed only
// when root or the account the program runs as owns it: another account that may write a folder
// on the way (a group-writable board folder, a web folder) could otherwise choose, through a link
// of its own, what a run as root reads or writes. The system's own protection of links does not
// apply here, since the program follows them itself.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/system_result.h"

namespace kesdol {

// Where a path ends: the directory that holds its last name, with no link at that name.
struct PathEnd {
  // The directory, opened for reading where it may be read and else for finding names only
  // (O_PATH); none while it is the current directory, which needs no opening.
  Descriptor held;
  bool readable = true;  // whether `held` is open for reading
  // The directory's path as a prefix of its names, for reasons: empty for the current directory,
  // else ending in a slash.
  std::string folder;
  std::string name;  // the last name, which may name nothing yet
  Descriptor found;  // what stands at `name`, opened as the caller asked, or none
  // What `found` is, when it was opened for finding it only (O_PATH), which is looked at for a
  // link.
  struct stat status {};
  // Set instead when the path names one of the program's own open files, as /dev/stdout and
  // /proc/self/fd/N do: a copy of that descriptor, sharing its offset.
  Descriptor stream;

  // The directory for the *at calls: `held`, or AT_FDCWD.
  int directory() const;
};

// The links a path may pass through before it counts as a loop, as the system counts them.
inline constexpr int kMostLinksFollowed = 40;

// The name of the account `uid`, or none when the system knows none.
std::optional<std::string> AccountName(uid_t uid);

// Follows `path` as the system would, through at most 40 links, and opens what stands at its last
// name with the open(2) `flags` (O_NOFOLLOW and O_CLOEXEC added; with O_CREAT, a new file gets
// 0666 less the umask). Each part is opened as what it must be, a directory or the end, without
// following a link, and only a part that fails so (ELOOP, ENOTDIR) is looked at for a link. A part
// that cannot be found or is not a directory fails; a link owned by another account fails with
// EPERM and a rule naming the link, its owner and the rule.
SystemResult<PathEnd> ResolvePath(std::string_view path, int flags);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_PATH_RESOLUTION_H_
