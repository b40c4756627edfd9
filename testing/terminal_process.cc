#include "testing/terminal_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>

#include "testing/kesdol_process.h"

namespace kesdol::testing {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the terminal must stay quiet after the program ended before its output counts as
// complete: the pseudo-terminal passes bytes on asynchronously.
constexpr milliseconds kSettleTime{100};

// Appends whatever `descriptor` has to give now; false at its end.
bool ReadAvailable(int descriptor, std::string& sink) {
  char chunk[4096];
  const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
  if (got > 0) sink.append(chunk, static_cast<std::size_t>(got));
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR));
}

}  // namespace

TerminalResult RunKesdolOnTerminal(const std::string& directory, const TerminalOptions& options) {
  return RunOnTerminal(KesdolBinary(), {}, directory, options);
}

TerminalResult RunOnTerminal(const std::string& binary, const std::vector<std::string>& arguments,
                             const std::string& directory, const TerminalOptions& options) {
  const std::vector<char*> argv = ExecArguments(binary, arguments);
  TerminalResult result;
  int master = -1;
  int slave = -1;
  winsize size{static_cast<unsigned short>(options.rows),
               static_cast<unsigned short>(options.columns), 0, 0};
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "cannot open a pseudo-terminal";
    return result;
  }
  int error_pipe[2] = {-1, -1};
  if (!options.errors_on_terminal && ::pipe2(error_pipe, O_CLOEXEC) != 0)
    ADD_FAILURE() << "no pipe";

  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::login_tty(slave);
    if (error_pipe[1] >= 0) ::dup2(error_pipe[1], STDERR_FILENO);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    // A program ended by Ctrl-\ (SIGQUIT) leaves no core file among the files a test looks at.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("NO_COLOR");
    for (const auto& [name, value] : options.environment) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  // The slave stays open here, so that the terminal's mode and unread keys can be looked at
  // once the program has ended.
  if (error_pipe[1] >= 0) ::close(error_pipe[1]);
  ::fcntl(master, F_SETFL, O_NONBLOCK);

  std::size_t next_keys = 0;
  std::size_t output_since_keys = 0;  // where the output after the last keys typed begins
  int status = 0;
  bool ended = false;
  Clock::time_point quiet_since{};
  while (true) {
    const Clock::time_point now = Clock::now();
    while (next_keys < options.keys.size() && now - start >= options.keys[next_keys].at &&
           result.output.find(options.keys[next_keys].after_output, output_since_keys) !=
               std::string::npos) {
      const TypedKeys& keys = options.keys[next_keys++];
      EXPECT_EQ(::write(master, keys.bytes.data(), keys.bytes.size()),
                static_cast<ssize_t>(keys.bytes.size()));
      result.typed_at.push_back(std::chrono::duration_cast<milliseconds>(Clock::now() - start));
      output_since_keys = result.output.size();
      if (keys.then) keys.then();
    }
    if (!ended && ::waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      result.elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
      quiet_since = Clock::now();
    }
    if (ended && Clock::now() - quiet_since >= kSettleTime) break;
    pollfd ready[2] = {{master, POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
    ::poll(ready, error_pipe[0] >= 0 ? 2 : 1, 5);
    if ((ready[0].revents & POLLIN) != 0) {
      ReadAvailable(master, result.output);
      quiet_since = Clock::now();
    }
    if (error_pipe[0] >= 0 && (ready[1].revents & (POLLIN | POLLHUP)) != 0 &&
        !ReadAvailable(error_pipe[0], result.errors)) {
      ::close(error_pipe[0]);
      error_pipe[0] = -1;
    }
  }
  while (error_pipe[0] >= 0 && ReadAvailable(error_pipe[0], result.errors)) {
  }
  if (error_pipe[0] >= 0) ::close(error_pipe[0]);

  result.exit_status = ExitStatus(status);
  ::tcgetattr(slave, &result.final_mode);
  ::ioctl(slave, FIONREAD, &result.unread_input);
  ::close(slave);
  ::close(master);
  return result;
}

}  // namespace kesdol::testing
