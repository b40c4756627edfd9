/*
 * Runs a program in a forked child and collects its output, errors and exit status. StartBinary
 * sets the child up and gives back its pid and the read ends of two pipes; FinishChild drains
 * those, then reaps the child. RunBinary does both in a row, while BackgroundKesdol keeps the
 * three values in between, so that Wait or the destructor can finish the run later.
 */
#include "testing/kesdol_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kesdol::testing {

std::string KesdolBinary() { return KESDOL_BINARY; }

std::string KesdolViewBinary() { return KESDOL_VIEW_BINARY; }

std::vector<char*> ExecArguments(const std::string& binary,
                                 const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int ExitStatus(int wait_status) {
  // A process killed by SIGKILL (9) gives 137, the same as one that exits with 137.
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

namespace {

// Reads both pipes to their ends at once, so that neither can fill up and stall the child.
void Drain(int output_pipe, int error_pipe, ProcessResult& result) {
  pollfd pipes[2] = {{output_pipe, POLLIN, 0}, {error_pipe, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (::poll(pipes, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // poll ignores an entry whose fd is -1 and sets its revents to 0, so a finished pipe is
      // skipped.
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char chunk[4096];
      // A hang-up without POLLIN also leads here, where read returns 0 and the pipe is closed.
      const ssize_t got = ::read(pipes[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      } else {
        ::close(pipes[i].fd);
        pipes[i].fd = -1;
        --open_pipes;
      }
    }
  }
}

struct Child {
  pid_t pid = -1;
  int output_pipe = -1;
  int error_pipe = -1;
};

// In the child, a failed account change or chdir exits with 126 and a failed exec with 127, so a
// test sees these as exit statuses.
Child StartBinary(const std::string& binary, const std::vector<std::string>& arguments,
                  const std::string& directory, const RunOptions& options) {
  const std::vector<char*> argv = ExecArguments(binary, arguments);
  int output_pipe[2];
  int error_pipe[2];
  // The program keeps only the dup2 copies, which do not inherit close-on-exec.
  if (::pipe2(output_pipe, O_CLOEXEC) != 0) return {};
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
    ::close(output_pipe[0]);
    ::close(output_pipe[1]);
    // The default pid of -1 makes FinishChild return an empty result with exit status -1.
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output_pipe[1], STDOUT_FILENO);
    // With the read end closed, a write to standard output raises SIGPIPE, or fails with EPIPE
    // where that is ignored.
    int unread[2];
    if (options.output_unread && ::pipe(unread) == 0) {
      ::close(unread[0]);
      ::dup2(unread[1], STDOUT_FILENO);
    }
    ::dup2(error_pipe[1], STDERR_FILENO);
    // A binary run as another account is opened before the account is taken on, and run from the
    // open file: the build may stand in a folder that only the test's own account may enter.
    const int program = options.account ? ::open(binary.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    // The groups and the gid change first, since setuid gives up the root rights they need.
    if (options.account &&
        (::setgroups(0, nullptr) != 0 || ::setgid(options.account->second) != 0 ||
         ::setuid(options.account->first) != 0)) {
      ::_exit(126);
    }
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (options.file_size_limit) {
      ::signal(SIGXFSZ, options.file_size_signal_default ? SIG_DFL : SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Set after the child has opened its own descriptors, which a lower limit leaves open.
    if (options.open_files_limit) {
      const rlimit limit{*options.open_files_limit, *options.open_files_limit};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (program >= 0) {
      ::fexecve(program, argv.data(), environ);
    } else {
      ::execv(binary.c_str(), argv.data());
    }
    ::_exit(127);
  }
  ::close(output_pipe[1]);
  ::close(error_pipe[1]);
  // The parent's write ends are closed by now; otherwise Drain would never see the end of either
  // pipe.
  return {child, output_pipe[0], error_pipe[0]};
}

ProcessResult FinishChild(const Child& child) {
  ProcessResult result;
  if (child.pid < 0) return result;
  // Draining comes before waitpid, because a child blocked on a full pipe would never exit.
  Drain(child.output_pipe, child.error_pipe, result);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  result.exit_status = ExitStatus(status);
  return result;
}

}  // namespace

ProcessResult RunKesdol(const std::string& directory, const RunOptions& options) {
  return RunBinary(KesdolBinary(), {}, directory, options);
}

ProcessResult RunBinary(const std::string& binary, const std::vector<std::string>& arguments,
                        const std::string& directory, const RunOptions& options) {
  return FinishChild(StartBinary(binary, arguments, directory, options));
}

BackgroundKesdol::BackgroundKesdol(const std::string& directory, const RunOptions& options)
    : BackgroundKesdol(directory, options, KesdolBinary(), {}) {}

BackgroundKesdol::BackgroundKesdol(const std::string& directory, const RunOptions& options,
                                   const std::string& binary,
                                   const std::vector<std::string>& arguments) {
  const Child child = StartBinary(binary, arguments, directory, options);
  pid_ = child.pid;
  output_pipe_ = child.output_pipe;
  error_pipe_ = child.error_pipe;
}

BackgroundKesdol::~BackgroundKesdol() {
  // A pid of -1 must not reach kill, which would then signal every process the test may signal.
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  // Reaps the killed child and closes its pipes.
  Wait();
}

ProcessResult BackgroundKesdol::Wait() {
  const ProcessResult result = FinishChild({pid_, output_pipe_, error_pipe_});
  // Marks the run as collected, so that the destructor does not kill a pid the system may have
  // reused.
  pid_ = -1;
  return result;
}

}  // namespace kesdol::testing
