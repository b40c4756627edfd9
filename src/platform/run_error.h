#ifndef KESDOL_PLATFORM_RUN_ERROR_H_
#define KESDOL_PLATFORM_RUN_ERROR_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace kesdol {

// The one failure of both programs. It is thrown wherever a failure is met and carries a reason
// a sysop can act on ("cannot open kesdol.cfg: No such file or directory"). It is caught only
// where a program ends: by kesdol's run driver, for its error exit, and by kesdol-view's driver,
// which reports it; the fuzz targets catch it as the outcome of an input that is refused. It lives
// here, in the platform's room beneath every other, because every room throws it: the platform's
// calls give a failed system call's error as their result (system_result.h), which the caller
// turns into its reason here, naming the file as the sysop knows it.
class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& reason) : std::runtime_error(reason) {}
};

// What Windows refuses and no errno value stands for, set in errno by the Windows file functions
// as the reason of a failure.
inline constexpr int kNotAWindowsName = 0x10000;     // a character or ending Windows forbids
inline constexpr int kAWindowsDeviceName = 0x10001;  // CON, PRN, AUX, COM1 and the like
inline constexpr int kInUseByAnotherProgram = 0x10002;
inline constexpr int kDeviceStalled = 0x10003;  // a device that took no byte in kDeviceStallSeconds

// How long a device or FIFO may take no byte before writing it fails with kDeviceStalled: a
// serial line held by XOFF or a terminal that nobody reads never holds the run for good.
inline constexpr int kDeviceStallSeconds = 10;

// Throws a RunError for a failed system call: "WHAT PATH: the system's text for `error`", which
// is one of errno's values or of those above. A failure the program tells itself (a directory
// where a file must be) passes its value here rather than setting errno first.
[[noreturn]] void ThrowSystemError(std::string_view what, std::string_view path, int error);
// The same for the failure that errno tells.
[[noreturn]] void ThrowSystemError(std::string_view what, std::string_view path);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_RUN_ERROR_H_
