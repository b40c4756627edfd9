#include "view/view_options.h"

#include <getopt.h>

#include "text/run_error.h"

namespace kesdol {

const std::string_view kViewUsage =
    "Usage: kesdol-view [--png PREFIX] FILE...\n"
    "Shows kesdol's bulletins, MONO or ANSI, as a caller of the board sees them.\n"
    "\n"
    "On a terminal each bulletin is drawn in colour, the screen is cleared where the board\n"
    "clears it, and each pause waits for a key. Otherwise the pages are written to standard\n"
    "output as UTF-8 text, a form feed before each page but the first.\n"
    "\n"
    "  --png PREFIX  draw every page, in order, into PREFIX-1.png, PREFIX-2.png, ...\n"
    "  --help        show this text\n";

namespace {

[[noreturn]] void ThrowUsageError(const std::string& problem) {
  throw RunError(problem + " (kesdol-view --help tells how to use it)");
}

}  // namespace

ViewOptions ParseViewOptions(const std::vector<std::string>& arguments) {
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const option long_options[] = {
      {"help", no_argument, nullptr, 'h'},
      {"png", required_argument, nullptr, 'p'},
      {nullptr, 0, nullptr, 0},
  };
  ViewOptions options;
  optind = 0;  // glibc starts over, so the command line can be read more than once
  opterr = 0;  // the problems are reported as RunErrors instead
  const int count = static_cast<int>(copies.size());
  for (int choice;
       (choice = ::getopt_long(count, argv.data(), ":", long_options, nullptr)) != -1;) {
    switch (choice) {
      case 'h':
        options.help = true;
        break;
      case 'p':
        if (*optarg == '\0') ThrowUsageError("--png needs a prefix for the names of its files");
        options.png_prefix = optarg;
        break;
      case ':':
        ThrowUsageError("--png needs a prefix for the names of its files");
      default: {
        // optopt names an unknown short option; an unknown long one is the argument just read.
        std::string option = optopt != 0 ? std::string{'-', char(optopt)} : argv[optind - 1];
        ThrowUsageError("unknown option " + option);
      }
    }
  }
  // getopt_long has moved the options before the files.
  for (int i = optind; i < count; ++i) options.files.emplace_back(argv[i]);
  if (!options.help && options.files.empty()) ThrowUsageError("no bulletin file given");
  return options;
}

}  // namespace kesdol
