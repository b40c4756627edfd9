// kesdol: ranks a bulletin board's users and writes the board's top-users bulletins. Without
// arguments it does its run, in the current directory, from its "kesdol.cfg"; -C takes it to the
// board's folder first, --check tells what a run would do, and the others only tell about it,
// and touch no file and draw no console.
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "run/run_driver.h"
#include "text/text.h"

namespace {

constexpr const char* kUsage =
    "Usage: kesdol [-C DIR] [--check]\n"
    "       kesdol --help | --version\n"
    "\n"
    "kesdol ranks a bulletin board's users by calls, uploads, downloads and messages\n"
    "and writes the board's top-users bulletins, a MONO and an ANSI one. It works in\n"
    "the current directory, from the ten settings of kesdol.cfg there, and shows its\n"
    "progress on the console.\n"
    "\n"
    "  -C, --directory DIR  work in DIR, the board's folder, instead\n"
    "      --check          tell what a run would do, writing and removing nothing\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when both bulletins are written (or the check passes), 1 when\n"
    "the run fails (the reason on standard error), 2 for an argument it does not\n"
    "know.\n"
    "\n";

// Where the rest is told: the manual pages, which the Windows archive holds as HTML pages beside
// kesdol.exe.
#ifdef _WIN32
constexpr const char* kManualPages =
    "kesdol.1.html tells the rest, kesdol.cfg.5.html the settings: the manual\n"
    "pages, beside kesdol.exe, for a web browser.\n";
#else
constexpr const char* kManualPages = "man kesdol tells the rest, man kesdol.cfg the settings.\n";
#endif

// A usage error: the reason on standard error, and the exit status 2.
int UsageError(std::string_view reason) {
  std::string line = "kesdol: ";
  line.append(kesdol::MaskReasonControls(reason)).append("; kesdol --help tells how to use it\n");
  kesdol::WriteLines(kesdol::StandardError(), line);
  return 2;
}

// Appended to the opening quote: g++ 12 takes an insertion before the text for an overlapping
// copy (a false -Wrestrict).
std::string Quoted(std::string_view text) {
  std::string quoted("\"");
  return quoted.append(text).append("\"");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (!arguments.empty()) {
    const bool help = arguments[0] == "--help" || arguments[0] == "-h";
    if (help || arguments[0] == "--version" || arguments[0] == "-V") {
      // Known but not alone: the first argument after it is the one not known.
      if (arguments.size() > 1) return UsageError("unknown argument " + Quoted(arguments[1]));
      kesdol::WriteLines(kesdol::StandardOutput(),
                         help ? std::string(kUsage) + kManualPages : "kesdol 1.0\n");
      return 0;
    }
  }
  // The folders of -C are entered in their order, as make and git enter them, each from the one
  // before, and only once every argument is known.
  std::vector<std::string_view> directories;
  bool check = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (argument == "--check") {
      check = true;
    } else if (argument == "-C" || argument == "--directory") {
      if (k + 1 == arguments.size()) return UsageError(std::string(argument) + " needs a folder");
      directories.push_back(arguments[++k]);
    } else if (argument.starts_with("--directory=")) {
      directories.push_back(argument.substr(argument.find('=') + 1));
    } else {
      return UsageError("unknown argument " + Quoted(argument));
    }
  }
  for (const std::string_view directory : directories) {
    try {
      kesdol::OrThrow(kesdol::ChangeDirectory(directory), "cannot enter",
                      Quoted(directory) + ", the board's folder (-C)");
    } catch (const kesdol::RunError& error) {
      return UsageError(error.what());
    }
  }
  return check ? kesdol::CheckProgram() : kesdol::RunProgram();
}
