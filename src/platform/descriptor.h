#ifndef KESDOL_PLATFORM_DESCRIPTOR_H_
#define KESDOL_PLATFORM_DESCRIPTOR_H_

// The open files of the program, each with one owner, and the loops that write all of a text to
// one and read one whole: the system calls every file of the program goes through. A file is the
// system's own handle: a descriptor on POSIX, a HANDLE on Windows.

#include <cstddef>
#include <string_view>
#include <utility>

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
  // Closes it now; false, with errno telling why, when the system reports a failure, which for a
  // file written may be the first news of a full disk. Closing what is closed does nothing.
  bool Close();

 private:
  NativeFile descriptor_ = kNoFile;
};

// One read of up to `size` bytes into `buffer`, going on after an interruption: the number of
// bytes read, 0 at the end of the file, or -1 with errno telling why.
std::ptrdiff_t ReadSome(NativeFile descriptor, char* buffer, std::size_t size);
// The same at `offset` from the file's first byte, leaving the file's position alone: a file
// written through a descriptor is read back through it.
std::ptrdiff_t ReadAt(NativeFile descriptor, char* buffer, std::size_t size, std::size_t offset);
// One write of up to `size` bytes, going on after an interruption and waiting for a file opened
// without blocking to take some: the number of bytes written, or -1 with errno telling why, which
// is kDeviceStalled (run_error.h) for a device or FIFO that took no byte for kDeviceStallSeconds.
std::ptrdiff_t WriteSome(NativeFile descriptor, const char* bytes, std::size_t size);

// Writes every byte, going on after an interruption or a partial write; false, with errno telling
// why, when the rest cannot be written.
bool WriteAll(NativeFile descriptor, std::string_view bytes);

// How a line of the program's own text ends on its standard output and standard error (the final
// screen, a reason, the usage): CR LF on Windows, where a batch file's ECHO lines join them in
// one log, LF elsewhere. Files the run makes keep line ends of their own.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Writes `text`, whose lines end with "\n", as WriteAll does, each line ending with kLineEnd.
bool WriteLines(NativeFile descriptor, std::string_view text);

// Reads into the `size` bytes at `buffer` until they are full or the file ends, going on after an
// interruption or a partial read; the number of bytes read, or -1 with errno telling why.
std::ptrdiff_t ReadAll(NativeFile descriptor, char* buffer, std::size_t size);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_DESCRIPTOR_H_
