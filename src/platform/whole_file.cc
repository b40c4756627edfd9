#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// What ReadToEnd asks of the system at a time, so that a small file costs no large buffer.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  const OpenedFile opened = OrThrow(OpenFile(path, Opening::kRead), "cannot open", path);
  // Told before reading, as Windows tells nothing useful of reading a directory.
  if (opened.status.kind == FileKind::kDirectory) {
    ThrowSystemError("cannot read", path, EISDIR);
  }
  return ReadToEnd(opened.file.get(), limit, path);
}

std::string ReadToEnd(NativeFile file, std::size_t limit, std::string_view name) {
  std::string bytes;
  for (;;) {
    const std::size_t start = bytes.size();
    const std::size_t wanted = std::min(kReadChunk, limit + 1 - start);
    bytes.resize(start + wanted);
    const std::size_t got =
        OrThrow(ReadAll(file, bytes.data() + start, wanted), "cannot read", name);
    bytes.resize(start + got);
    if (got < wanted || bytes.size() > limit) return bytes;
  }
}

}  // namespace kesdol
