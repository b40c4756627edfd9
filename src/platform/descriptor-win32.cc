#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/descriptor.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"

namespace kesdol {

namespace {

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kLargestTransfer = 1 << 30;

}  // namespace

NativeFile StandardOutput() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }
NativeFile StandardError() { return ::GetStdHandle(STD_ERROR_HANDLE); }

bool Descriptor::Close() {
  if (descriptor_ == kNoFile) return true;
  if (::CloseHandle(release())) return true;
  SetErrnoFromLastError();
  return false;
}

std::ptrdiff_t ReadSome(NativeFile descriptor, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (::ReadFile(descriptor, buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)), &got,
                 nullptr)) {
    return got;
  }
  // A pipe whose writer has gone has ended, as on POSIX.
  if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
  SetErrnoFromLastError();
  return -1;
}

std::ptrdiff_t ReadAt(NativeFile descriptor, char* buffer, std::size_t size, std::size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (::ReadFile(descriptor, buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)), &got,
                 &at)) {
    return got;
  }
  if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
  SetErrnoFromLastError();
  return -1;
}

std::ptrdiff_t WriteSome(NativeFile descriptor, const char* bytes, std::size_t size) {
  DWORD written = 0;
  if (::WriteFile(descriptor, bytes, static_cast<DWORD>(std::min(size, kLargestTransfer)), &written,
                  nullptr)) {
    // Only a port's write timeout ends a write of something with nothing written.
    if (written == 0 && size > 0) {
      errno = kDeviceStalled;
      return -1;
    }
    return written;
  }
  SetErrnoFromLastError();
  return -1;
}

}  // namespace kesdol
