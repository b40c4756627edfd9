// Whole runs that show what the ranking makes of a board's user file: the list and ranked files
// it leaves. A run whose MONO bulletin cannot be written ends after the ranking and leaves every
// work file in place, which is how these runs keep them for inspection.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"
#include "text/text.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::UserFileBuilder;

// A board whose MONO bulletin cannot be written, so that its run stops after the ranking.
void WriteConfiguration(const std::string& include_all,
                        const std::array<std::string, 4>& excluded_names) {
  ConfigurationFile configuration;
  configuration.excluded_names = excluded_names;
  configuration.mono_bulletin_path = "no-such-directory/topusers.bbs";
  configuration.include_all = include_all;
  configuration.WriteTo(".");
}

// Runs the board and checks that the run ended at its MONO bulletin, with every work file left.
void RunToTheBulletins(const ScratchDir& scratch) {
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.errors.find("no-such-directory/topusers.bbs"), std::string::npos)
      << result.errors;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A line of a ranked file: the user's list line without its trailing blanks.
std::string RankedFileLine(const std::string& name, std::int32_t count) {
  return TrimRight(RankedLine(name, count));
}

// The calls count is stored in 16 bits, so 40000 comes back as -25536 and is cut to five bytes.
// The double quote inside Bob's name is written as it is into the name column file; every user
// still keeps their own counts.
TEST(RankingRunTest, LeavesTheListAndRankedFilesOfASmallBoard) {
  ScratchDir scratch;
  WriteConfiguration("Y", {"Sysop", "Guest", "x", "y"});
  UserFileBuilder()
      .Add({.name = "Ann Lee", .calls = 12, .uploads = 3, .downloads = 0, .messages = 40})
      .Add({.name = "Bob \"Ace\" Lee", .calls = 7, .uploads = 30, .downloads = 5, .messages = 40})
      .Add({.name = "Cy", .calls = 40000, .uploads = 123456, .downloads = 5, .messages = 2})
      .Add({.name = "Dee", .calls = 12, .uploads = 0, .downloads = 9, .messages = 1})
      .WriteTo("users.dat");
  RunToTheBulletins(scratch);

  EXPECT_EQ(ReadBytes("ksdcout.dat"),
            " Ann Lee                      12   \r\n"
            " Bob \"Ace\" Lee                7    \r\n"
            " Cy                           -2553\r\n"
            " Dee                          12   \r\n");
  EXPECT_EQ(ReadBytes("ksdcsor.dat"),
            " Ann Lee                      12\r\n"
            " Dee                          12\r\n"
            " Bob \"Ace\" Lee                7\r\n"
            " Cy                           -2553\r\n");

  const std::string ann = "Ann Lee", bob = "Bob \"Ace\" Lee", cy = "Cy", dee = "Dee";
  EXPECT_EQ(ReadBytes("ksduout.dat"), Lines({RankedLine(ann, 3), RankedLine(bob, 30),
                                             RankedLine(cy, 12345), RankedLine(dee, 0)}));
  EXPECT_EQ(ReadBytes("ksdusor.dat"), Lines({RankedFileLine(cy, 12345), RankedFileLine(bob, 30),
                                             RankedFileLine(ann, 3), RankedFileLine(dee, 0)}));
  EXPECT_EQ(ReadBytes("ksddout.dat"),
            Lines({RankedLine(ann, 0), RankedLine(bob, 5), RankedLine(cy, 5), RankedLine(dee, 9)}));
  EXPECT_EQ(ReadBytes("ksddsor.dat"), Lines({RankedFileLine(dee, 9), RankedFileLine(bob, 5),
                                             RankedFileLine(cy, 5), RankedFileLine(ann, 0)}));
  EXPECT_EQ(ReadBytes("ksdmout.dat"), Lines({RankedLine(ann, 40), RankedLine(bob, 40),
                                             RankedLine(cy, 2), RankedLine(dee, 1)}));
  EXPECT_EQ(ReadBytes("ksdmsor.dat"), Lines({RankedFileLine(ann, 40), RankedFileLine(bob, 40),
                                             RankedFileLine(cy, 2), RankedFileLine(dee, 1)}));
}

// The excluded names come from the configuration file exactly as written there: another letter
// case, or a name that only begins the same, is listed.
TEST(RankingRunTest, LeavesOutTheConfiguredNames) {
  ScratchDir scratch;
  WriteConfiguration("n", {"Sysop", "Guest User", "Nobody", "\"Ann, the Sysop\""});
  UserFileBuilder()
      .Add({.name = "Sysop", .calls = 99})
      .Add({.name = "sysop", .calls = 1})
      .Add({.name = "Guest User", .calls = 5})
      .Add({.name = "Guest", .calls = 4})
      .Add({.name = "Ann, the Sysop", .calls = 50})
      .Add({.name = "Ann", .calls = 3})
      .WriteTo("users.dat");
  RunToTheBulletins(scratch);

  EXPECT_EQ(ReadBytes("ksdcout.dat"),
            Lines({RankedLine("sysop", 1), RankedLine("Guest", 4), RankedLine("Ann", 3)}));
  EXPECT_EQ(ReadBytes("ksdcsor.dat"), Lines({RankedFileLine("Guest", 4), RankedFileLine("Ann", 3),
                                             RankedFileLine("sysop", 1)}));
}

}  // namespace
}  // namespace kesdol
