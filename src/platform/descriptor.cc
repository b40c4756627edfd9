/*
 * Builds whole transfers from the single-step WriteSome and ReadSome, passing on the first
 * failure.
 */
#include "platform/descriptor.h"

#include <string>

namespace kesdol {

SystemResult<> WriteAll(NativeFile descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const SystemResult<std::size_t> written = WriteSome(descriptor, bytes.data(), bytes.size());
    if (!written) return SystemFailure{written.error};
    // If 4 of 10 bytes were taken, the next round offers the remaining 6.
    bytes.remove_prefix(*written);
  }
  return {};
}

SystemResult<> WriteLines(NativeFile descriptor, std::string_view text) {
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

SystemResult<std::size_t> ReadAll(NativeFile descriptor, char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    SystemResult<std::size_t> got = ReadSome(descriptor, buffer + filled, size - filled);
    if (!got) return got;
    // Zero bytes mean the end of the file, so a count below `size` is a success, not a failure.
    if (*got == 0) break;
    filled += *got;
  }
  return {filled};
}

}  // namespace kesdol
