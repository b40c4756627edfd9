#include "testing/wine_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "testing/scratch_dir.h"
#include "testing/traced_run.h"

namespace kesdol::testing {

std::string KesdolWindowsBinary() { return KESDOL_WINDOWS_BINARY; }

void SkipWithoutWindowsBuild(const std::string& path) {
  if (FileExists(path)) return;
  const std::string missing =
      path + " is not made; cmake --workflow --preset windows makes it (or, for a windows build " +
      "elsewhere, configure with -DKESDOL_WINDOWS_BINARY=that build's kesdol.exe)";
  const char* wanted = std::getenv("KESDOL_WINDOWS_TESTS");
  if (wanted != nullptr && std::string_view(wanted) == "required") FAIL() << missing;
  GTEST_SKIP() << missing;
}

void SkipWithoutWindowsBinary() { SkipWithoutWindowsBuild(KesdolWindowsBinary()); }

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

// Runs `command` (a program's path, then its arguments) as RunBinary runs a program, until the
// program ends.
ProcessResult RunUntilEnd(const std::vector<std::string>& command, const std::string& directory) {
  const std::vector<std::string> arguments(command.begin() + 1, command.end());
  const std::vector<char*> argv = ExecArguments(command.front(), arguments);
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
    ::execv(argv.front(), argv.data());
    ::_exit(127);
  }
  ::close(output_pipe[1]);
  ::close(error_pipe[1]);
  // The run ends when the program does, not when its pipes do: the Wine session that a run starts
  // (the wineserver and Wine's services) keeps that run's standard error open until it ends, a few
  // seconds after the last program.
  // Through syscall: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (process < 0) ADD_FAILURE() << "cannot watch the run: " << std::strerror(errno);
  pollfd watched[3] = {
      {output_pipe[0], POLLIN, 0}, {error_pipe[0], POLLIN, 0}, {process, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  for (int i = 0; i < 2; ++i) ::fcntl(watched[i].fd, F_SETFL, O_NONBLOCK);
  for (bool ended = process < 0; !ended;) {
    ::poll(watched, 3, -1);
    ended = watched[2].revents != 0;
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd >= 0 && !ReadAvailable(watched[i].fd, *sinks[i])) watched[i].fd = -1;
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(process);
  ::close(output_pipe[0]);
  ::close(error_pipe[0]);
  result.exit_status = ExitStatus(status);
  return result;
}

// The same for a command line that runs kesdol.exe (alone, or in a batch file that says something
// of its end), but for Wine's own failure to start it: now
// and then, when many Wine programs start at once, a run ends with status 1, nothing on either
// stream and no file touched. kesdol.exe never ends so (its status 1 comes with its reason), so
// such a run is Wine's, and is made again, once; a kesdol.exe that did end so would fail twice.
ProcessResult RunKesdolExeUntilEnd(const std::vector<std::string>& command,
                                   const std::string& directory) {
  const ProcessResult run = RunUntilEnd(command, directory);
  const bool silent_failure = run.exit_status == 1 && run.output.empty() && run.errors.empty();
  return silent_failure ? RunUntilEnd(command, directory) : run;
}

}  // namespace

ProcessResult RunUnderWine(const std::vector<std::string>& command, const std::string& directory) {
  // The runner makes the prefix once, under a lock, before the first program runs in it, and
  // names Wine's files in UTF-8.
  std::vector<std::string> run = {KESDOL_WINE_RUNNER};
  run.insert(run.end(), command.begin(), command.end());
  return RunUntilEnd(run, directory);
}

ProcessResult RunKesdolWindows(const std::string& directory,
                               const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {KESDOL_WINE_RUNNER, KesdolWindowsBinary()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunKesdolExeUntilEnd(command, directory);
}

std::string WindowsLines(const std::string& text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

ProcessResult RunUnderWineTraced(const std::vector<std::string>& command,
                                 const std::string& directory,
                                 const std::vector<std::string>& options) {
  std::vector<std::string> run = {StraceBinary()};
  run.insert(run.end(), options.begin(), options.end());
  run.push_back(KESDOL_WINE_RUNNER);
  run.insert(run.end(), command.begin(), command.end());
  return RunKesdolExeUntilEnd(run, directory);
}

WineHolder::WineHolder(const std::vector<std::string>& command, const std::string& directory) {
  std::vector<std::string> arguments = command;
  arguments.front() =
      (std::filesystem::path(KesdolWindowsBinary()).parent_path() / command.front()).string();
  // Closed on exec, so that no other program started meanwhile keeps the holder's input open.
  int input[2];
  int output[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return;
  if (::pipe2(output, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return;
  }
  const std::string runner = KESDOL_WINE_RUNNER;
  const std::vector<char*> argv = ExecArguments(runner, arguments);
  child_ = ::fork();
  if (child_ == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::close(input[1]);
    ::close(output[0]);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execv(runner.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  input_ = input[1];
  char said[5] = {};
  held_ = ::read(output[0], said, 4) == 4 && std::string(said) == "held";
  ::close(output[0]);
}

void WineHolder::End(int signal) {
  if (child_ <= 0) return;
  if (signal != 0) ::kill(child_, signal);
  ::close(input_);
  ::waitpid(child_, nullptr, 0);
  child_ = -1;
}

std::string WinePrefix() {
  if (const char* prefix = std::getenv("KESDOL_WINE_PREFIX")) return prefix;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  return (cache != nullptr ? std::string(cache)
                           : std::string(home != nullptr ? home : "") + "/.cache") +
         "/kesdol-wine";
}

std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

}  // namespace kesdol::testing
