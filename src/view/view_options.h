#ifndef KESDOL_VIEW_VIEW_OPTIONS_H_
#define KESDOL_VIEW_VIEW_OPTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_error.h"
#include "view/bulletin.h"

namespace kesdol {

// The text of kesdol-view --help, and the line of --version.
extern const std::string_view kViewUsage;
extern const std::string_view kViewVersion;

// What the command line asks of kesdol-view.
struct ViewOptions {
  bool help = false;                      // --help or -h
  bool version = false;                   // --version or -V
  std::optional<std::string> png_prefix;  // --png PREFIX: write pictures instead of showing pages
  std::optional<std::string> html_file;   // --html PAGE: write a web page instead of showing pages
  DisplayCodes codes = DisplayCodes::kAnsi;  // --codes ansi or pipe: the codes of every file
  std::vector<std::string> files;
};

// A command line that kesdol-view cannot use, which ends it with status 2 as it ends kesdol. The
// reason says what is wrong and where to look, in kesdol's words: "unknown argument "--colour";
// kesdol-view --help tells how to use it".
class UsageError : public RunError {
 public:
  explicit UsageError(const std::string& problem);
};

// Reads the command line, its first argument the program's name. An unknown option, --png
// without its prefix, --html without its file, both of them at once, --codes without "ansi" or
// "pipe", or no file to show (unless --help or --version is given) is a UsageError that says so.
// A file of "-" is standard input.
ViewOptions ParseViewOptions(const std::vector<std::string>& arguments);

}  // namespace kesdol

#endif  // KESDOL_VIEW_VIEW_OPTIONS_H_
