/*
 * Moves whole texts and files through descriptors on top of WriteSome and ReadSome, which may
 * handle fewer bytes than asked. WriteAll and ReadAll repeat those calls until the work is done,
 * and the other functions build on these two. ReadWholeFile opens a path and leaves the reading to
 * ReadToEnd, which grows its result chunk by chunk.
 */
#include "text/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "text/file_system.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// What ReadToEnd asks of the system at a time, so that a small file costs no large buffer.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

bool WriteAll(NativeFile descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t written = WriteSome(descriptor, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Converts the whole text before the first write; a '\r' already in it is kept.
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

// A count below `size` means the end of the file, which ReadToEnd relies on. An error gives -1
// even after some bytes have arrived.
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

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  const Descriptor file = OpenFile(path, Opening::kRead, "cannot open", path);
  // Told before reading, as Windows tells nothing useful of reading a directory.
  if (StatusOf(file).kind == FileKind::kDirectory) {
    // No system call has failed at this point, so errno is set by hand.
    errno = EISDIR;
    ThrowSystemError("cannot read", path);
  }
  return ReadToEnd(file.get(), limit, path);
}

std::string ReadToEnd(NativeFile file, std::size_t limit, std::string_view name) {
  std::string bytes;
  for (;;) {
    const std::size_t start = bytes.size();
    // Asks for up to one byte beyond `limit`, so a result of limit + 1 bytes tells the caller that
    // the file is longer. With a limit of 100000, the rounds ask for 65536 and then 34465 bytes.
    const std::size_t wanted = std::min(kReadChunk, limit + 1 - start);
    bytes.resize(start + wanted);
    const std::ptrdiff_t got = ReadAll(file, bytes.data() + start, wanted);
    if (got < 0) ThrowSystemError("cannot read", name);
    // Cuts off the part of the chunk that was not filled.
    bytes.resize(start + static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < wanted || bytes.size() > limit) return bytes;
  }
}

}  // namespace kesdol
