#include "platform/descriptor.h"

#include <string>

namespace kesdol {

bool WriteAll(NativeFile descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t written = WriteSome(descriptor, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteLines(NativeFile descriptor, std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n') {
      lines.append(kLineEnd);
    } else {
      lines.push_back(c);
    }
  }
  return WriteAll(descriptor, lines);
}

std::ptrdiff_t ReadAll(NativeFile descriptor, char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const std::ptrdiff_t got = ReadSome(descriptor, buffer + filled, size - filled);
    if (got < 0) return -1;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(filled);
}

}  // namespace kesdol
