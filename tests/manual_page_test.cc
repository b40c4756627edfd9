// The manual pages read cleanly: groff formats them without a single warning, mandoc finds nothing
// to lint, and each has the sections a sysop looks for, in the usual order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ProcessResult;
using testing::RunBinary;
using testing::ScratchDir;

struct ManualPage {
  std::string file;
  std::vector<std::string> sections;
};

// A failure names the page by its file.
void PrintTo(const ManualPage& page, std::ostream* out) { *out << page.file; }

class ManualPageTest : public ::testing::TestWithParam<ManualPage> {};

TEST_P(ManualPageTest, FormatsWithoutWarningsWithItsSectionsInOrder) {
  const ManualPage& page = GetParam();
  ScratchDir scratch;
  // -ww: every warning; -P-cbou: plain text, so the headings can be found as they read.
  const ProcessResult formatted = RunBinary(
      KESDOL_GROFF,
      {"-man", "-Tutf8", "-ww", "-P-cbou", std::string(KESDOL_SOURCE_DIR) + "/docs/" + page.file},
      scratch.path());
  EXPECT_EQ(formatted.exit_status, 0);
  EXPECT_EQ(formatted.errors, "");
  std::size_t at = 0;
  for (const std::string& section : page.sections) {
    const std::size_t found = formatted.output.find("\n" + section + "\n", at);
    ASSERT_NE(found, std::string::npos) << section << " missing, or out of order, in " << page.file;
    at = found + 1;
  }
}

// Both formatters of manual pages read each page without a remark: mandoc's lint, which also
// checks the date and the style (lines of at most 80 bytes), and groff with every warning.
TEST_P(ManualPageTest, MandocAndGroffFindNothingToRemark) {
  ASSERT_STRNE(KESDOL_MANDOC, "") << "mandoc is not installed: bash .ci/install-packages tests";
  const std::string page = std::string(KESDOL_SOURCE_DIR) + "/docs/" + GetParam().file;
  ScratchDir scratch;
  for (const auto& [formatter, arguments] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {KESDOL_MANDOC, {"-T", "lint", page}}, {KESDOL_GROFF, {"-man", "-ww", "-z", page}}}) {
    const ProcessResult checked = RunBinary(formatter, arguments, scratch.path());
    EXPECT_EQ(checked.exit_status, 0) << formatter;
    EXPECT_EQ(checked.output + checked.errors, "") << formatter;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManualPageTest,
    ::testing::Values(ManualPage{"kesdol.1",
                                 {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONFIGURATION",
                                  "FILES", "CONSOLE", "EXIT STATUS", "NOTES", "LIMITS", "EXAMPLES",
                                  "SEE ALSO"}},
                      ManualPage{"kesdol.cfg.5",
                                 {"NAME", "SYNOPSIS", "DESCRIPTION", "SETTINGS", "PITFALLS",
                                  "EXAMPLES", "SEE ALSO"}},
                      ManualPage{"kesdol-templates.5",
                                 {"NAME", "SYNOPSIS", "DESCRIPTION", "PLACEHOLDERS", "FORMAT",
                                  "DISPLAY CODES", "ERRORS", "LIMITS", "EXAMPLES", "SEE ALSO"}},
                      ManualPage{"kesdol-view.1",
                                 {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                  "EXAMPLES", "SEE ALSO"}}),
    // Each case is named by its page's file: "kesdol_cfg_5".
    [](const ::testing::TestParamInfo<ManualPage>& info) {
      std::string name = info.param.file;
      std::replace_if(
          name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
      return name;
    });

}  // namespace
}  // namespace kesdol
