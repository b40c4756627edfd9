/*
 * Wraps read, pread, write and close so that failures come back as a SystemFailure holding errno
 * instead of through errno itself. Reads and writes repeat after EINTR, and a successful call may
 * still move fewer bytes than asked; looping until everything is moved is left to callers.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// The result of a read or write that gave `done`, -1 for a failure that errno tells.
SystemResult<std::size_t> Transferred(ssize_t done) {
  if (done < 0) return SystemFailure{errno};
  return {static_cast<std::size_t>(done)};
}

}  // namespace

NativeFile StandardOutput() { return STDOUT_FILENO; }
NativeFile StandardError() { return STDERR_FILENO; }

SystemResult<> Descriptor::Close() {
  if (descriptor_ < 0) return {};
  // release() empties the owner before the system call, so even a failed close leaves nothing for
  // the destructor to close a second time.
  if (::close(release()) != 0) return SystemFailure{errno};
  return {};
}

SystemResult<std::size_t> ReadSome(NativeFile descriptor, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor, buffer, size);
  } while (got < 0 && errno == EINTR);
  return Transferred(got);
}

SystemResult<std::size_t> ReadSomeAt(NativeFile descriptor, char* buffer, std::size_t size,
                                     std::uint64_t offset) {
  ssize_t got;
  do {
    got = ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return Transferred(got);
}

SystemResult<std::size_t> WriteSome(NativeFile descriptor, const char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written >= 0 || (errno != EINTR && errno != EAGAIN)) return Transferred(written);
    if (errno == EAGAIN) {
      pollfd room{descriptor, POLLOUT, 0};
      // Room, an error or a hang-up all make poll return above 0; the loop then writes again, and
      // that write gives the byte count or the real errno. An interrupted poll goes round the same
      // way.
      const int ready = ::poll(&room, 1, kDeviceStallSeconds * 1000);
      if (ready == 0) return SystemFailure{kDeviceStalled};
      if (ready < 0 && errno != EINTR) return SystemFailure{errno};
    }
  }
}

}  // namespace kesdol
