#include "platform/run_error.h"

#include <cerrno>
#include <cstring>

namespace kesdol {

namespace {

std::string ErrorText(int error) {
  switch (error) {
    // The Windows C library has no text for ELOOP, which the program sets itself for a link it
    // will not follow: it gets glibc's.
    case ELOOP:
      return "Too many levels of symbolic links";
    case kNotAWindowsName:
      return "not a valid Windows file name";
    case kAWindowsDeviceName:
      return "the name of a Windows device, not a valid Windows file name";
    case kInUseByAnotherProgram:
      return "the file is in use by another program";
    case kDeviceStalled:
      return "the device took no byte for " + std::to_string(kDeviceStallSeconds) + " seconds";
    default:
      return std::strerror(error);
  }
}

}  // namespace

void ThrowSystemError(std::string_view what, std::string_view path, int error) {
  throw RunError(std::string(what) + " " + std::string(path) + ": " + ErrorText(error));
}

void ThrowSystemError(std::string_view what, std::string_view path) {
  ThrowSystemError(what, path, errno);
}

}  // namespace kesdol
