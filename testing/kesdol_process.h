#ifndef KESDOL_TESTING_KESDOL_PROCESS_H_
#define KESDOL_TESTING_KESDOL_PROCESS_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kesdol::testing {

// The path of the kesdol binary under test.
std::string KesdolBinary();
// The path of the kesdol-view binary under test.
std::string KesdolViewBinary();

struct ProcessResult {
  int exit_status = -1;  // the exit code, or 128 + the signal that ended the process
  std::string output;    // standard output
  std::string errors;    // standard error
};

struct RunOptions {
  // A file size limit for the process, with SIGXFSZ ignored, so that a write beyond it fails
  // the way a full disk does.
  std::optional<rlim_t> file_size_limit = std::nullopt;
  // With the file size limit, SIGXFSZ left at its default action, which ends a process that
  // writes beyond the limit, as a shell's "ulimit -f" leaves it.
  bool file_size_signal_default = false;
  // Standard output a pipe that nobody reads any more, as when a log pipe is closed early.
  bool output_unread = false;
  // A limit on the descriptors the process may have open, as a shell's "ulimit -n" sets it.
  std::optional<rlim_t> open_files_limit = std::nullopt;
  // Run as this account (its uid, its group alone) rather than as the test's own, which must be
  // root to give it.
  std::optional<std::pair<uid_t, gid_t>> account = std::nullopt;
};

// The arguments of execv for `binary`: its path, then `arguments`, then the null pointer ending
// them. The pointers are into the strings, which must outlive them.
std::vector<char*> ExecArguments(const std::string& binary,
                                 const std::vector<std::string>& arguments);

// A process's status as a result reports it from what waitpid gave: the exit code, or 128 + the
// signal that ended it.
int ExitStatus(int wait_status);

// Runs kesdol in `directory` with standard input from /dev/null and standard output and error
// captured (so not a terminal), and waits for it.
ProcessResult RunKesdol(const std::string& directory, const RunOptions& options = {});

// Runs `binary` with `arguments` (its name not among them) in the same way.
ProcessResult RunBinary(const std::string& binary, const std::vector<std::string>& arguments,
                        const std::string& directory, const RunOptions& options = {});

// A run of kesdol started as RunKesdol starts it, going on while the test does other things; Wait
// collects its result. A run not waited for is killed when the object goes.
class BackgroundKesdol {
 public:
  explicit BackgroundKesdol(const std::string& directory, const RunOptions& options = {});
  // The same for `binary` with `arguments`, as RunBinary runs it (strace running kesdol).
  BackgroundKesdol(const std::string& directory, const RunOptions& options,
                   const std::string& binary, const std::vector<std::string>& arguments);
  ~BackgroundKesdol();
  BackgroundKesdol(const BackgroundKesdol&) = delete;
  BackgroundKesdol& operator=(const BackgroundKesdol&) = delete;

  pid_t pid() const { return pid_; }
  ProcessResult Wait();

 private:
  pid_t pid_ = -1;
  int output_pipe_ = -1;
  int error_pipe_ = -1;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_KESDOL_PROCESS_H_
