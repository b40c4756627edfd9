/*
 * Turns the command line into a ViewOptions in one getopt_long pass over a private copy of the
 * arguments, then checks the rules that span several options; the texts for --help and --version
 * stand here too. A problem leaves as a UsageError, so a caller gets either complete options or
 * the exception. The pass runs on getopt's process-wide variables (optind, opterr, optarg,
 * optopt), so two threads must not parse at the same time.
 */
#include "view/view_options.h"

#include <getopt.h>

namespace kesdol {

const std::string_view kViewUsage =
    "Usage: kesdol-view [--png PREFIX] FILE...\n"
    "       kesdol-view --html PAGE FILE...\n"
    "Shows kesdol's bulletins, or any code-page-437 or ANSI file, as a caller of\n"
    "the board sees them. A FILE of - is standard input, read to its end.\n"
    "\n"
    "On a terminal of 80 columns or more each file is drawn in colour, the screen\n"
    "is cleared where the board clears it, and each pause, each full screen and\n"
    "the end of a file wait for a key: q, Q or Esc ends the viewing, any other key\n"
    "goes on. Otherwise (or with TERM unset or dumb) the pages are written to\n"
    "standard output as UTF-8 text, a form feed before each page but the first.\n"
    "\n"
    "  --png PREFIX   draw every page, in order, into PREFIX-1.png, PREFIX-2.png,\n"
    "                 ..., each an 80 x 25 screen or all the rows of a taller page\n"
    "  --html PAGE    write every page, in order, into the file PAGE as one web\n"
    "                 page of screens of text in the bulletins' colours\n"
    "  --codes CODES  the display codes of the files: ansi (the default), the ANSI\n"
    "                 sequences and @-macros of the bulletins, or plain text; or\n"
    "                 pipe, the colours |00 to |23 and |CL, |PA and |CR\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when every file was shown or written, 1 when one cannot be\n"
    "(the reason on standard error), 2 for a command line it cannot use.\n"
    "\n"
    "man kesdol-view tells more.\n";

// KESDOL_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
const std::string_view kViewVersion = "kesdol-view " KESDOL_VERSION "\n";

namespace {

constexpr const char* kCodesNeeded = "--codes needs ansi or pipe";

// The match is exact, so "PIPE" is refused; an empty value gets the same message as a missing one.
DisplayCodes ParseCodes(std::string_view value) {
  if (value == "ansi") return DisplayCodes::kAnsi;
  if (value == "pipe") return DisplayCodes::kPipe;
  if (value.empty()) throw UsageError(kCodesNeeded);
  throw UsageError("--codes takes ansi or pipe, not \"" + std::string(value) + "\"");
}

}  // namespace

UsageError::UsageError(const std::string& problem)
    : RunError(problem + "; kesdol-view --help tells how to use it") {}

ViewOptions ParseViewOptions(const std::vector<std::string>& arguments) {
  // getopt_long takes char pointers and reorders them, so it works on copies. The pointers in argv
  // lead into these strings: copies must not grow or shrink once argv is filled.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const option long_options[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"png", required_argument, nullptr, 'p'},
      {"html", required_argument, nullptr, 'w'},
      {"codes", required_argument, nullptr, 'c'},  // ansi or pipe
      {nullptr, 0, nullptr, 0},
  };
  ViewOptions options;
  optind = 0;  // glibc starts over, so the command line can be read more than once
  opterr = 0;  // the problems are reported as UsageErrors instead
  const int count = static_cast<int>(copies.size());
  // The leading colon makes a missing argument come back as ':' and not as the '?' of an unknown
  // option.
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
        if (*optarg == '\0') throw UsageError("--png needs a prefix for the names of its files");
        // Given twice, the last prefix stands.
        options.png_prefix = optarg;
        break;
      case 'w':
        if (*optarg == '\0') throw UsageError("--html needs the name of the file to write");
        options.html_file = optarg;
        break;
      case 'c':
        options.codes = ParseCodes(optarg);
        break;
      case ':':
        // optopt names the option whose argument is missing.
        if (optopt == 'c') throw UsageError(kCodesNeeded);
        // Three options take an argument, so with 'c' and 'w' ruled out this is 'p'.
        throw UsageError(optopt == 'w' ? "--html needs the name of the file to write"
                                       : "--png needs a prefix for the names of its files");
      // For -hx optopt is 'x', which gives "-x"; for --colour=16 it is 0 and the whole argument is
      // quoted.
      default: {
        // optopt names an unknown short option; an unknown long one is the argument just read.
        std::string option = optopt != 0 ? std::string{'-', char(optopt)} : argv[optind - 1];
        throw UsageError("unknown argument \"" + option + "\"");
      }
    }
  }
  // Checked after the loop, so the order of the two does not matter; --help does not excuse the
  // pair.
  if (options.png_prefix && options.html_file) {
    throw UsageError("--png and --html cannot be given together");
  }
  // getopt_long has moved the options before the files.
  for (int i = optind; i < count; ++i) options.files.emplace_back(argv[i]);
  // --help and --version are answered before any file is read, so they need none.
  if (!options.help && !options.version && options.files.empty())
    throw UsageError("no bulletin file given");
  return options;
}

}  // namespace kesdol
