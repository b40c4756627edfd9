#ifndef KESDOL_PLATFORM_FOLDER_H_
#define KESDOL_PLATFORM_FOLDER_H_

// A folder of the run's own files among others' (the history's snapshots): listed, and some of
// its files removed by name, through the folder as it was found, not through its path again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/system_result.h"

namespace kesdol {

class Folder {
 public:
  // The folder at `path`, found as OpenFile finds a path to read (on POSIX following only the
  // links of root or the run's own account).
  static SystemResult<Folder> Open(std::string_view path);

  // None, as a failed Open gives it.
  Folder() = default;
  Folder(Folder&&) noexcept = default;
  Folder& operator=(Folder&&) noexcept = default;

  // The names of the plain files in it that the run's own account owns (on Windows: every plain
  // file); links, folders and others' files are left out, in no order.
  std::vector<std::string> OwnFileNames() const;
  // Removes the file `name` in it.
  SystemResult<> Remove(std::string_view name) const;

 private:
#ifdef _WIN32
  std::string path_;  // ending in a separator, or empty for the current folder
#else
  Descriptor folder_;
#endif
};

// The current folder's absolute path.
SystemResult<std::string> CurrentFolder();

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_FOLDER_H_
