#include "platform/descriptor.h"

#include <string>

namespace kesdol {

namespace {

// Fills the `size` bytes at `buffer` with what `read_part(to, most, filled)` gives, until they are
// full or a part is empty (the end of the file).
template <typename ReadPart>
SystemResult<std::size_t> Fill(char* buffer, std::size_t size, ReadPart read_part) {
  std::size_t filled = 0;
  while (filled < size) {
    SystemResult<std::size_t> got = read_part(buffer + filled, size - filled, filled);
    if (!got) return got;
    if (*got == 0) break;
    filled += *got;
  }
  return {filled};
}

}  // namespace

SystemResult<> WriteAll(NativeFile descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const SystemResult<std::size_t> written = WriteSome(descriptor, bytes.data(), bytes.size());
    if (!written) return SystemFailure{written.error};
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
  return Fill(buffer, size, [descriptor](char* to, std::size_t most, std::size_t) {
    return ReadSome(descriptor, to, most);
  });
}

SystemResult<std::size_t> ReadAt(NativeFile descriptor, char* buffer, std::size_t size,
                                 std::uint64_t offset) {
  return Fill(buffer, size, [descriptor, offset](char* to, std::size_t most, std::size_t filled) {
    return ReadSomeAt(descriptor, to, most, offset + filled);
  });
}

}  // namespace kesdol
