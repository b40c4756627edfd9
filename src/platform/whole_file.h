#ifndef KESDOL_PLATFORM_WHOLE_FILE_H_
#define KESDOL_PLATFORM_WHOLE_FILE_H_

// A file read whole into memory, up to a limit: the way kesdol-view takes a bulletin.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace kesdol {

// The bytes of the file at `path`, read to its end, or only its first `limit` + 1 when it holds
// more, so that the caller tells a file too long. A file that cannot be opened or read (a
// directory) is a RunError naming it.
std::string ReadWholeFile(const std::string& path, std::size_t limit);

// The same for a file already open (standard input), read from where it stands; a failed read is
// a RunError naming the file by `name`.
std::string ReadToEnd(NativeFile file, std::size_t limit, std::string_view name);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_WHOLE_FILE_H_
