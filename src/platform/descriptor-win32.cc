#include <windows.h>

#include <algorithm>

#include "platform/descriptor.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"

namespace kesdol {

namespace {

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kLargestTransfer = 1 << 30;

// One ReadFile, at `at` when given: the number of bytes read.
SystemResult<std::size_t> ReadPart(NativeFile descriptor, char* buffer, std::size_t size,
                                   OVERLAPPED* at) {
  DWORD got = 0;
  if (::ReadFile(descriptor, buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)), &got,
                 at)) {
    return {got};
  }
  // A pipe whose writer has gone has ended, as on POSIX, and so has a file read past its end.
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0};
  return SystemFailure{ErrorFromLastError()};
}

}  // namespace

NativeFile StandardOutput() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }
NativeFile StandardError() { return ::GetStdHandle(STD_ERROR_HANDLE); }

SystemResult<> Descriptor::Close() {
  if (descriptor_ == kNoFile) return {};
  if (::CloseHandle(release())) return {};
  return SystemFailure{ErrorFromLastError()};
}

SystemResult<std::size_t> ReadSome(NativeFile descriptor, char* buffer, std::size_t size) {
  return ReadPart(descriptor, buffer, size, nullptr);
}

SystemResult<std::size_t> ReadSomeAt(NativeFile descriptor, char* buffer, std::size_t size,
                                     std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ReadPart(descriptor, buffer, size, &at);
}

SystemResult<std::size_t> WriteSome(NativeFile descriptor, const char* bytes, std::size_t size) {
  DWORD written = 0;
  if (::WriteFile(descriptor, bytes, static_cast<DWORD>(std::min(size, kLargestTransfer)), &written,
                  nullptr)) {
    // Only a port's write timeout ends a write of something with nothing written.
    if (written == 0 && size > 0) return SystemFailure{kDeviceStalled};
    return {written};
  }
  return SystemFailure{ErrorFromLastError()};
}

}  // namespace kesdol
