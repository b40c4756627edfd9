#include "text/run_error.h"

#include <cerrno>
#include <cstring>

namespace kesdol {

void ThrowSystemError(std::string_view what, std::string_view path) {
  const int error = errno;
  throw RunError(std::string(what) + " " + std::string(path) + ": " + std::strerror(error));
}

}  // namespace kesdol
