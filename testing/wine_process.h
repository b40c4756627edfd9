#ifndef KESDOL_TESTING_WINE_PROCESS_H_
#define KESDOL_TESTING_WINE_PROCESS_H_

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "testing/kesdol_process.h"

namespace kesdol::testing {

// The path of kesdol.exe under test, as the windows preset builds it (KESDOL_WINDOWS_BINARY).
std::string KesdolWindowsBinary();

// For a test's SetUp: skips the test, saying how to make it, when `path`, a file that the windows
// build makes, is missing; fails it instead when KESDOL_WINDOWS_TESTS is "required", as the test
// preset sets it.
void SkipWithoutWindowsBuild(const std::string& path);

// The same for kesdol.exe.
void SkipWithoutWindowsBinary();

// Runs a Windows command line under Wine in `directory`, as RunBinary runs a program: standard
// input from /dev/null, standard output and error captured (so not a console), through
// cmake/wine.sh: in the tests' one Wine prefix, quietly, with Wine's file names in UTF-8 (a folder
// that Windows calls "\x90" in code page 437 is "\xc3\x89" here). exit_status is the low byte
// of the Windows exit code: Wine hands on no more.
ProcessResult RunUnderWine(const std::vector<std::string>& command, const std::string& directory);

// Runs kesdol.exe under Wine in `directory`, as RunKesdol runs kesdol; a run that Wine fails to
// start, now and then when many start at once (status 1, nothing on either stream, no file
// touched, which kesdol.exe never does), is made again, once; `arguments` follow its name.
ProcessResult RunKesdolWindows(const std::string& directory,
                               const std::vector<std::string>& arguments = {});

// What kesdol.exe writes on standard output or standard error where kesdol writes `text`: the same
// lines, each ending with CR LF instead of LF.
std::string WindowsLines(const std::string& text);

// Runs a Windows command line as RunUnderWine does, under strace (StraceBinary) with `options`:
// a signal sent at an exact point of the run, a Ctrl-C among them, which Wine hands to a program
// that gets SIGINT as a CTRL_C_EVENT. What strace follows (with -f, the programs a batch file
// starts) must not include the Wine session, so one should be going already. The command runs
// kesdol.exe, alone or in a batch file that says something of its end: a run that Wine fails to
// start (status 1, nothing said) is made again, once, as RunKesdolWindows makes it.
ProcessResult RunUnderWineTraced(const std::vector<std::string>& command,
                                 const std::string& directory,
                                 const std::vector<std::string>& options);

// A Windows program of the tests (one the windows preset builds beside kesdol.exe, named by its
// path below that build's directory, and its arguments) running under Wine in `directory`, that
// takes hold of something (a lock, a file), says "held" on standard output and keeps its hold
// until its standard input ends.
class WineHolder {
 public:
  WineHolder(const std::vector<std::string>& command, const std::string& directory);
  ~WineHolder() { End(SIGKILL); }
  WineHolder(const WineHolder&) = delete;
  WineHolder& operator=(const WineHolder&) = delete;

  // Whether it said it holds; an end of its output first means it could not.
  bool held() const { return held_; }

  // Ends the holder: by the end of its input, as it gives up its hold itself, or by a signal
  // that kills it where it stands.
  void End(int signal = 0);

 private:
  pid_t child_ = -1;
  int input_ = -1;
  bool held_ = false;
};

// The Wine prefix that the tests run in, as cmake/wine.sh chooses it.
std::string WinePrefix();

// The Windows path of a path of this machine, through the drive Z: that Wine maps to "/":
// "/tmp/board" is "Z:\tmp\board".
std::string WindowsPath(const std::string& path);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_WINE_PROCESS_H_
