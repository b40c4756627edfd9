#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/run_error.h"

namespace kesdol {

NativeFile StandardOutput() { return STDOUT_FILENO; }
NativeFile StandardError() { return STDERR_FILENO; }

bool Descriptor::Close() {
  if (descriptor_ < 0) return true;
  return ::close(release()) == 0;
}

std::ptrdiff_t ReadSome(NativeFile descriptor, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

std::ptrdiff_t ReadAt(NativeFile descriptor, char* buffer, std::size_t size, std::size_t offset) {
  ssize_t got;
  do {
    got = ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

std::ptrdiff_t WriteSome(NativeFile descriptor, const char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written >= 0 || (errno != EINTR && errno != EAGAIN)) return written;
    if (errno == EAGAIN) {
      pollfd room{descriptor, POLLOUT, 0};
      const int ready = ::poll(&room, 1, kDeviceStallSeconds * 1000);
      if (ready == 0) errno = kDeviceStalled;
      if (ready == 0 || (ready < 0 && errno != EINTR)) return -1;
    }
  }
}

}  // namespace kesdol
