#ifndef KESDOL_PLATFORM_DESCRIPTOR_H_
#define KESDOL_PLATFORM_DESCRIPTOR_H_

// The open files of the program, each with one owner, and the loops that write all of a text to
// one and read one whole: the system calls every file of the program goes through. A file is the
// system's own handle: a descriptor on POSIX, a HANDLE on Windows.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/system_result.h"

namespace kesdol {

#ifdef _WIN32
using NativeFile = void*;                                            // a HANDLE
inline NativeFile const kNoFile = reinterpret_cast<NativeFile>(-1);  // INVALID_HANDLE_VALUE
#else
using NativeFile = int;
inline constexpr NativeFile kNoFile = -1;
#endif

// The program's standard output and standard error, which no Descriptor owns.
NativeFile StandardOutput();
NativeFile StandardError();

// One owner for an open file descriptor: it closes the descriptor when it goes. Move-only.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(NativeFile descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      descriptor_ = other.release();
    }
    return *this;
  }
  ~Descriptor() { Close(); }

  NativeFile get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ != kNoFile; }
  // Gives the descriptor up without closing it.
  NativeFile release() { return std::exchange(descriptor_, kNoFile); }
  // Closes it now; a failure that the system reports may be, for a file written, the first news
  // of a full disk. Closing what is closed does nothing.
  SystemResult<> Close();

 private:
  NativeFile descriptor_ = kNoFile;
};

// One read of up to `size` bytes into `buffer`, going on after an interruption: the number of
// bytes read, 0 at the end of the file.
SystemResult<std::size_t> ReadSome(NativeFile descriptor, char* buffer, std::size_t size);
// The same from the file's byte `offset` on, leaving the file's own position where it is on
// POSIX (pread; on Windows a read at an offset moves it).
SystemResult<std::size_t> ReadSomeAt(NativeFile descriptor, char* buffer, std::size_t size,
                                     std::uint64_t offset);
// One write of up to `size` bytes, going on after an interruption and waiting for a file opened
// without blocking to take some: the number of bytes written. A device or FIFO that took no byte
// for kDeviceStallSeconds fails with kDeviceStalled (run_error.h).
SystemResult<std::size_t> WriteSome(NativeFile descriptor, const char* bytes, std::size_t size);

// Writes every byte, going on after an interruption or a partial write.
SystemResult<> WriteAll(NativeFile descriptor, std::string_view bytes);

// How a line of the program's own text ends on its standard output and standard error (the final
// screen, a reason, the usage): CR LF on Windows, where a batch file's ECHO lines join them in
// one log, LF elsewhere. Files the run makes keep line ends of their own.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Writes `text`, whose lines end with "\n", as WriteAll does, each line ending with kLineEnd.
SystemResult<> WriteLines(NativeFile descriptor, std::string_view text);

// Reads into the `size` bytes at `buffer` until they are full or the file ends, going on after an
// interruption or a partial read: the number of bytes read.
SystemResult<std::size_t> ReadAll(NativeFile descriptor, char* buffer, std::size_t size);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_DESCRIPTOR_H_
