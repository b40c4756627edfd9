// kesdol: ranks a bulletin board's users and writes the board's top-users bulletins. Without
// arguments it does its run, in the current directory, from its "kesdol.cfg"; the arguments it
// knows only tell about it, and touch no file and draw no console.
#include <string>
#include <string_view>

#include "run/run_driver.h"
#include "text/descriptor.h"
#include "text/text.h"

namespace {

constexpr const char* kUsage =
    "Usage: kesdol [--help | --version]\n"
    "\n"
    "kesdol ranks a bulletin board's users by calls, uploads, downloads and messages\n"
    "and writes the board's top-users bulletins, a MONO and an ANSI one. It works in\n"
    "the current directory, from the ten settings of kesdol.cfg there, and shows its\n"
    "progress on the console.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when both bulletins are written, 1 when the run fails (the reason\n"
    "on standard error), 2 for an argument it does not know.\n"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return kesdol::RunProgram();
  const std::string_view option = argv[1];
  const bool help = option == "--help" || option == "-h";
  const bool version = option == "--version" || option == "-V";
  if (argc == 2 && (help || version)) {
    kesdol::WriteLines(kesdol::StandardOutput(),
                       help ? std::string(kUsage) + kManualPages : "kesdol 1.0\n");
    return 0;
  }
  // An option known but not alone: the first argument after it is the one not known.
  const std::string_view unknown = help || version ? argv[2] : option;
  std::string line = "kesdol: unknown argument \"";
  line.append(kesdol::MaskReasonControls(unknown))
      .append("\"; kesdol --help tells how to use it\n");
  kesdol::WriteLines(kesdol::StandardError(), line);
  return 2;
}
