#ifndef KESDOL_TEXT_RUN_ERROR_H_
#define KESDOL_TEXT_RUN_ERROR_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace kesdol {

// The one failure signal of the program. It is thrown wherever a failure is met, carries a reason
// a sysop can act on ("cannot open kesdol.cfg: No such file or directory"), and is caught only by
// the run driver's error exit. It lives here, in the lowest library, because every layer throws it.
class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& reason) : std::runtime_error(reason) {}
};

// Throws a RunError for a failed system call: "WHAT PATH: the system's text for errno".
[[noreturn]] void ThrowSystemError(std::string_view what, std::string_view path);

}  // namespace kesdol

#endif  // KESDOL_TEXT_RUN_ERROR_H_
