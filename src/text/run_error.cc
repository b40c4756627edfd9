#include "text/run_error.h"

#include <cerrno>
#include <cstring>

namespace kesdol {

void ThrowSystemError(std::string_view what, std::string_view path) {
  const int error = errno;
  // The Windows C library has no text for ELOOP, which the program sets itself for a link it will
  // not follow: it gets glibc's.
  const char* const text =
      error == ELOOP ? "Too many levels of symbolic links" : std::strerror(error);
  throw RunError(std::string(what) + " " + std::string(path) + ": " + text);
}

}  // namespace kesdol
