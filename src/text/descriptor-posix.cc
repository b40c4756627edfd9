/*
 * Carries out the descriptor operations with POSIX calls, repeating a read or write that a signal
 * interrupted.
 */
#include <unistd.h>

#include <cerrno>

#include "text/descriptor.h"

namespace kesdol {

NativeFile StandardOutput() { return STDOUT_FILENO; }
NativeFile StandardError() { return STDERR_FILENO; }

bool Descriptor::Close() {
  if (descriptor_ < 0) return true;
  // release() empties the member before the result is known, so after a failed close the
  // destructor does not close a number that may by then belong to another file.
  return ::close(release()) == 0;
}

std::ptrdiff_t ReadSome(NativeFile descriptor, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

std::ptrdiff_t WriteSome(NativeFile descriptor, const char* bytes, std::size_t size) {
  ssize_t written;
  do {
    written = ::write(descriptor, bytes, size);
  } while (written < 0 && errno == EINTR);
  return written;
}

}  // namespace kesdol
