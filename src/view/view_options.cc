/*
 * Turns the command line into a ViewOptions in one pass of getopt_long over a private copy of the
 * arguments, then checks what the finished line alone can show: --png together with --html, or no
 * file. A problem leaves through ThrowUsageError, so the caller gets a complete ViewOptions or an
 * exception. getopt keeps its place in process-wide variables, so two calls must not overlap. A
 * new option needs its place in the usage text, the option table and the switch.
 */
#include "view/view_options.h"

#include <getopt.h>

#include "text/run_error.h"

namespace kesdol {

const std::string_view kViewUsage =
    "Usage: kesdol-view [--png PREFIX] FILE...\n"
    "       kesdol-view --html PAGE FILE...\n"
    "Shows kesdol's bulletins, or any code-page-437 or ANSI file, as a caller of the board\n"
    "sees them.\n"
    "\n"
    "On a terminal of 80 columns or more each file is drawn in colour, the screen is cleared\n"
    "where the board clears it, and each pause, each full screen and the end of a file wait\n"
    "for a key: q, Q or Esc ends the viewing, any other key goes on. Otherwise (or with TERM\n"
    "unset or dumb) the pages are written to standard output as UTF-8 text, a form feed\n"
    "before each page but the first.\n"
    "\n"
    "  --png PREFIX   draw every page, in order, as an 80 x 25 screen into PREFIX-1.png,\n"
    "                 PREFIX-2.png, ...\n"
    "  --html PAGE    write every page, in order, into the file PAGE as one web page\n"
    "                 of 80 x 25 screens of text in the bulletins' colours\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "\n"
    "man kesdol-view tells more.\n";

// KESDOL_VERSION must be a string literal, as the compiler joins it to its neighbours.
const std::string_view kViewVersion = "kesdol-view " KESDOL_VERSION "\n";

namespace {

// Being [[noreturn]], it lets the ':' case below end without a break and not run on into default.
[[noreturn]] void ThrowUsageError(const std::string& problem) {
  throw RunError(problem + " (kesdol-view --help tells how to use it)");
}

}  // namespace

ViewOptions ParseViewOptions(const std::vector<std::string>& arguments) {
  // getopt_long reorders the pointers in argv, and optarg points into these strings, so they must
  // stay alive and unchanged until the files are copied out.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // 'p' and 'w' are not in the short list ":hV", so -p and -w are unknown options.
  const option long_options[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"png", required_argument, nullptr, 'p'},
      {"html", required_argument, nullptr, 'w'},
      {nullptr, 0, nullptr, 0},
  };
  ViewOptions options;
  optind = 0;  // glibc starts over, so the command line can be read more than once
  opterr = 0;  // the problems are reported as RunErrors instead
  const int count = static_cast<int>(copies.size());
  // The leading ':' makes a missing argument come back as ':' instead of '?', which default
  // handles.
  for (int choice;
       (choice = ::getopt_long(count, argv.data(), ":hV", long_options, nullptr)) != -1;) {
    switch (choice) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'p':
        // "--png=" does have an argument, an empty one, so getopt_long does not report it as
        // missing.
        if (*optarg == '\0') ThrowUsageError("--png needs a prefix for the names of its files");
        options.png_prefix = optarg;
        break;
      case 'w':
        if (*optarg == '\0') ThrowUsageError("--html needs the name of the file to write");
        options.html_file = optarg;
        break;
      case ':':
        // optopt names the option whose argument is missing.
        ThrowUsageError(optopt == 'w' ? "--html needs the name of the file to write"
                                      : "--png needs a prefix for the names of its files");
      default: {
        // optopt names an unknown short option; an unknown long one is the argument just read.
        std::string option = optopt != 0 ? std::string{'-', char(optopt)} : argv[optind - 1];
        ThrowUsageError("unknown option " + option);
      }
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (options.png_prefix && options.html_file) {
    ThrowUsageError("--png and --html cannot be given together");
  }
  // getopt_long has moved the options before the files.
  for (int i = optind; i < count; ++i) options.files.emplace_back(argv[i]);
  if (!options.help && !options.version && options.files.empty())
    ThrowUsageError("no bulletin file given");
  return options;
}

}  // namespace kesdol
