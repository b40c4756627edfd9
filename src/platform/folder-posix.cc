#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "platform/folder.h"
#include "platform/path_resolution.h"

namespace kesdol {

SystemResult<Folder> Folder::Open(std::string_view path) {
  SystemResult<PathEnd> end = ResolvePath(path, O_RDONLY | O_DIRECTORY);
  if (!end) return FailureOf(std::move(end));
  Folder folder;
  if (end->stream) return SystemFailure(ENOTDIR);
  if (!end->found) return SystemFailure(ENOENT);
  folder.folder_ = std::move(end.value.found);
  return {std::move(folder)};
}

std::vector<std::string> Folder::OwnFileNames() const {
  std::vector<std::string> names;
  // Listed through its own descriptor, from its start: a second listing sees the first's names.
  ::lseek(folder_.get(), 0, SEEK_SET);
  // From the heap: on the stack the probes that guard it would make each of its eight pages anew.
  constexpr std::size_t kListingBytes = 32 * 1024;
  const auto entries = std::make_unique_for_overwrite<char[]>(kListingBytes);
  for (ssize_t listed; (listed = ::getdents64(folder_.get(), entries.get(), kListingBytes)) > 0;) {
    for (ssize_t at = 0; at < listed;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries.get() + at);
      at += entry->d_reclen;
      struct stat status;
      if (::fstatat(folder_.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
        names.emplace_back(entry->d_name);
      }
    }
  }
  return names;
}

SystemResult<> Folder::Remove(std::string_view name) const {
  if (::unlinkat(folder_.get(), std::string(name).c_str(), 0) != 0) return SystemFailure(errno);
  return {};
}

SystemResult<std::string> CurrentFolder() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return SystemFailure(errno);
  return {std::string(path)};
}

}  // namespace kesdol
