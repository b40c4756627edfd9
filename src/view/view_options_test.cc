/*
 * Feeds whole command lines, program name first, to ParseViewOptions and compares what it returns
 * or throws. Two tables hold lines it accepts, one for the files and output options and one for
 * the display codes; the third holds lines it refuses, with the reason for each. The cases of a
 * table run in one process, so they also rely on the parser starting getopt over for each line.
 */
#include "view/view_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kesdol {
namespace {

using Arguments = std::vector<std::string>;

// Options count before and after the files, with their argument apart or behind an equals sign;
// after a lone -- even "--help" is a file.
TEST(ParseViewOptionsTest, ReadsTheFilesAndOptions) {
  const struct {
    Arguments arguments;
    bool help;
    bool version;
    std::optional<std::string> png_prefix;
    std::optional<std::string> html_file;
    Arguments files;
  } cases[] = {
      {{"kesdol-view", "a.ans"}, false, false, std::nullopt, std::nullopt, {"a.ans"}},
      {{"kesdol-view", "a.bbs", "b.ans"},
       false,
       false,
       std::nullopt,
       std::nullopt,
       {"a.bbs", "b.ans"}},
      {{"kesdol-view", "--png", "docs/top", "a.ans"},
       false,
       false,
       "docs/top",
       std::nullopt,
       {"a.ans"}},
      {{"kesdol-view", "a.ans", "--png=top"}, false, false, "top", std::nullopt, {"a.ans"}},
      {{"kesdol-view", "--html", "/var/www/bbs/top.html", "a.ans", "b.bbs"},
       false,
       false,
       std::nullopt,
       "/var/www/bbs/top.html",
       {"a.ans", "b.bbs"}},
      {{"kesdol-view", "a.ans", "--html=top.html"},
       false,
       false,
       std::nullopt,
       "top.html",
       {"a.ans"}},
      {{"kesdol-view", "--help"}, true, false, std::nullopt, std::nullopt, {}},
      {{"kesdol-view", "-h"}, true, false, std::nullopt, std::nullopt, {}},
      {{"kesdol-view", "--version"}, false, true, std::nullopt, std::nullopt, {}},
      {{"kesdol-view", "-V"}, false, true, std::nullopt, std::nullopt, {}},
      {{"kesdol-view", "--", "--help"}, false, false, std::nullopt, std::nullopt, {"--help"}},
      {{"kesdol-view", "-"}, false, false, std::nullopt, std::nullopt, {"-"}},
  };
  for (const auto& c : cases) {
    const ViewOptions options = ParseViewOptions(c.arguments);
    // arguments[1] labels a failed case, so each line of this table needs a word after the
    // program's name.
    EXPECT_EQ(options.help, c.help) << c.arguments[1];
    EXPECT_EQ(options.version, c.version) << c.arguments[1];
    EXPECT_EQ(options.png_prefix, c.png_prefix) << c.arguments[1];
    EXPECT_EQ(options.html_file, c.html_file) << c.arguments[1];
    EXPECT_EQ(options.files, c.files) << c.arguments[1];
  }
}

// Without --codes the files are read as ANSI. In the last case --codes and --png follow the file
// and take "pipe" and "top" for themselves, so a.txt is the one file left.
TEST(ParseViewOptionsTest, ReadsTheDisplayCodes) {
  const struct {
    Arguments arguments;
    DisplayCodes codes;
    Arguments files;
  } cases[] = {
      {{"kesdol-view", "a.ans"}, DisplayCodes::kAnsi, {"a.ans"}},
      {{"kesdol-view", "--codes", "ansi", "a.ans"}, DisplayCodes::kAnsi, {"a.ans"}},
      {{"kesdol-view", "--codes", "pipe", "a.txt", "b.txt"},
       DisplayCodes::kPipe,
       {"a.txt", "b.txt"}},
      {{"kesdol-view", "a.txt", "--codes=pipe", "--png", "top"}, DisplayCodes::kPipe, {"a.txt"}},
  };
  for (const auto& c : cases) {
    const ViewOptions options = ParseViewOptions(c.arguments);
    EXPECT_EQ(options.codes, c.codes) << c.arguments[1];
    EXPECT_EQ(options.files, c.files) << c.arguments[1];
  }
}

// An option takes the next word whatever it is: "--png top" leaves no file, and "--codes a.ans" is
// refused for its value, not for a missing file. In "-hx" the h is accepted and the x still
// refused, since --help does not stop the parse.
TEST(ParseViewOptionsTest, SaysWhatIsWrongWithTheCommandLine) {
  const struct {
    Arguments arguments;
    // The reason alone; the hint that UsageError adds is joined on in the comparison below.
    std::string problem;
  } cases[] = {
      {{"kesdol-view"}, "no bulletin file given"},
      {{"kesdol-view", "--png", "top"}, "no bulletin file given"},
      {{"kesdol-view", "a.ans", "--png"}, "--png needs a prefix for the names of its files"},
      {{"kesdol-view", "--png=", "a.ans"}, "--png needs a prefix for the names of its files"},
      {{"kesdol-view", "--html", "top.html"}, "no bulletin file given"},
      {{"kesdol-view", "a.ans", "--html"}, "--html needs the name of the file to write"},
      {{"kesdol-view", "--html=", "a.ans"}, "--html needs the name of the file to write"},
      {{"kesdol-view", "--html", "top.html", "--png", "top", "a.ans"},
       "--png and --html cannot be given together"},
      {{"kesdol-view", "--colour", "a.ans"}, "unknown argument \"--colour\""},
      {{"kesdol-view", "--colour=16", "a.ans"}, "unknown argument \"--colour=16\""},
      {{"kesdol-view", "-x", "a.ans"}, "unknown argument \"-x\""},
      {{"kesdol-view", "-hx", "a.ans"}, "unknown argument \"-x\""},
      {{"kesdol-view", "a.ans", "--codes"}, "--codes needs ansi or pipe"},
      {{"kesdol-view", "--codes=", "a.ans"}, "--codes needs ansi or pipe"},
      {{"kesdol-view", "--codes", "PIPE", "a.ans"}, "--codes takes ansi or pipe, not \"PIPE\""},
      {{"kesdol-view", "--codes", "a.ans"}, "--codes takes ansi or pipe, not \"a.ans\""},
  };
  for (const auto& c : cases) {
    try {
      ParseViewOptions(c.arguments);
      // Reached only when nothing was thrown. The problem labels the case, since the first one has
      // no arguments[1] to print.
      ADD_FAILURE() << "accepted " << c.problem;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.problem + "; kesdol-view --help tells how to use it");
    }
  }
}

}  // namespace
}  // namespace kesdol
