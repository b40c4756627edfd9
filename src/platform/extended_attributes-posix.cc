#include <linux/limits.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/extended_attributes.h"

namespace kesdol {

namespace {

// The failures of setting an attribute that pass it over: the process may not set it, or the
// file system or the system's policy does not take it (a label the policy does not know).
bool MayNotSet(int error) {
  return error == EPERM || error == EACCES || error == ENOTSUP || error == EINVAL;
}

}  // namespace

bool CopyExtendedAttributes(const Descriptor& from, const Descriptor& to) {
  // flistxattr and fgetxattr refuse an O_PATH descriptor; its /proc link leads to the file.
  const std::string path = "/proc/self/fd/" + std::to_string(from.get());
  // Buffers of the most the system gives, so that neither the list nor a value can outgrow its
  // buffer between asking for its size and reading it.
  const auto names = std::make_unique_for_overwrite<char[]>(XATTR_LIST_MAX);
  const ssize_t listed = ::listxattr(path.c_str(), names.get(), XATTR_LIST_MAX);
  if (listed <= 0) return true;
  const auto value = std::make_unique_for_overwrite<char[]>(XATTR_SIZE_MAX);
  for (const char* name = names.get(); name < names.get() + listed; name += std::strlen(name) + 1) {
    const ssize_t size = ::getxattr(path.c_str(), name, value.get(), XATTR_SIZE_MAX);
    if (size < 0) continue;  // not the process's to read (trusted.*), or removed meanwhile
    if (::fsetxattr(to.get(), name, value.get(), static_cast<std::size_t>(size), 0) != 0 &&
        !MayNotSet(errno)) {
      return false;
    }
  }
  return true;
}

}  // namespace kesdol
