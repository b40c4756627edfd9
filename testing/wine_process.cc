#include "testing/wine_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "testing/scratch_dir.h"

namespace kesdol::testing {

std::string KesdolWindowsBinary() { return KESDOL_WINDOWS_BINARY; }

void SkipWithoutWindowsBinary() {
  if (FileExists(KesdolWindowsBinary())) return;
  const std::string missing =
      KesdolWindowsBinary() + " is not built; cmake --workflow --preset windows builds it";
  const char* wanted = std::getenv("KESDOL_WINDOWS_TESTS");
  if (wanted != nullptr && std::string_view(wanted) == "required") FAIL() << missing;
  GTEST_SKIP() << missing;
}

namespace {

// Moves what a pipe holds now into `sink`; false once the pipe is at its end.
bool ReadAvailable(int pipe, std::string& sink) {
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(pipe, chunk, sizeof chunk);
    if (got <= 0) return got < 0;
    sink.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

ProcessResult RunUnderWine(const std::vector<std::string>& command, const std::string& directory) {
  // The runner makes the prefix once, under a lock, before the first program runs in it, and
  // names Wine's files in UTF-8.
  const std::string runner = KESDOL_WINE_RUNNER;
  const std::vector<char*> argv = ExecArguments(runner, command);
  ProcessResult result;
  int output_pipe[2];
  int error_pipe[2];
  if (::pipe2(output_pipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
    ::close(output_pipe[0]);
    ::close(output_pipe[1]);
    return result;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output_pipe[1], STDOUT_FILENO);
    ::dup2(error_pipe[1], STDERR_FILENO);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execv(runner.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(output_pipe[1]);
  ::close(error_pipe[1]);
  // The run ends when the program does, not when its pipes do: the Wine session that a run starts
  // (the wineserver and Wine's services) keeps that run's standard error open until it ends, a few
  // seconds after the last program.
  pollfd pipes[2] = {{output_pipe[0], POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  for (const pollfd& pipe : pipes) ::fcntl(pipe.fd, F_SETFL, O_NONBLOCK);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    ::poll(pipes, 2, 50);
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd >= 0 && !ReadAvailable(pipes[i].fd, *sinks[i])) pipes[i].fd = -1;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (pipes[i].fd >= 0) ReadAvailable(pipes[i].fd, *sinks[i]);
  }
  ::close(output_pipe[0]);
  ::close(error_pipe[0]);
  result.exit_status = ExitStatus(status);
  return result;
}

ProcessResult RunKesdolWindows(const std::string& directory) {
  return RunUnderWine({KesdolWindowsBinary()}, directory);
}

std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

}  // namespace kesdol::testing
