#include "text/descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace kesdol {

bool Descriptor::Close() {
  if (descriptor_ < 0) return true;
  return ::close(release()) == 0;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace kesdol
