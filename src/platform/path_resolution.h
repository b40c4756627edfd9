#ifndef KESDOL_PLATFORM_PATH_RESOLUTION_H_
#define KESDOL_PLATFORM_PATH_RESOLUTION_H_

// Paths found part by part from an open directory (POSIX only). A symbolic link is followed only
// when root or the account the program runs as owns it: another account that may write a folder
// on the way (a group-writable board folder, a web folder) could otherwise choose, through a link
// of its own, what a run as root reads or writes. The system's own protection of links does not
// apply here, since the program follows them itself.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace kesdol {

// Where a path ends: the open directory that holds its last name, with no link at that name.
struct PathEnd {
  Descriptor directory;  // opened for finding names only (O_PATH)
  // The directory's path as a prefix of its names, for reasons: empty for the current directory,
  // else ending in a slash.
  std::string folder;
  std::string name;  // the last name, which may name nothing yet
  Descriptor found;  // what stands at `name`, opened for finding it only (O_PATH), or none
  // Set instead when the path names one of the program's own open files, as /dev/stdout and
  // /proc/self/fd/N do: a copy of that descriptor, sharing its offset.
  Descriptor stream;
};

// The name of the account `uid`, or none when the system knows none.
std::optional<std::string> AccountName(uid_t uid);

// Follows `path` as the system would, through at most 40 links. A part that cannot be found or is
// not a directory, and a link owned by another account, are a RunError "WHAT NAME: ...", naming
// the link, its owner and the rule.
PathEnd ResolvePath(std::string_view path, std::string_view what, std::string_view name);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_PATH_RESOLUTION_H_
