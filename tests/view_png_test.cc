// kesdol-view --png: every page of the sample board's bulletins drawn as a PNG picture of a whole
// 80 x 25 screen in the PC font, numbered on from the prefix in the order of the pages; a signal
// that ends it leaves no temporary file beside them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"

namespace kesdol {
namespace {

using testing::KesdolViewBinary;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteSampleBulletins;

// libansilove draws 80 columns of its 8-pixel-wide PC font and 25 rows of 16 pixels.
constexpr std::uint32_t kPageWidth = 640;
constexpr std::uint32_t kPageHeight = 400;

// A big-endian number of the PNG header: the width at offset 16, the height at 20.
std::uint32_t HeaderNumber(const std::string& png, std::size_t offset) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    number = number << 8 | static_cast<unsigned char>(png.at(offset + i));
  }
  return number;
}

TEST(ViewPngTest, DrawsEveryPageOfTheBulletins) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::vector<std::string> board = ListDirectory(scratch.path());
  const ProcessResult result = RunBinary(
      KesdolViewBinary(),
      {"--png", "top", testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin}, scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.output, "top-1.png\ntop-2.png\ntop-3.png\n");
  std::vector<std::string> expected = board;
  expected.insert(expected.end(), {"top-1.png", "top-2.png", "top-3.png"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListDirectory(scratch.path()), expected);

  const std::string pages[] = {ReadBytes("top-1.png"), ReadBytes("top-2.png"),
                               ReadBytes("top-3.png")};
  // Every page a whole screen, the MONO bulletin's 35 lines too, so that the pictures line up.
  for (const std::string& png : pages) {
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(HeaderNumber(png, 16), kPageWidth);
    EXPECT_EQ(HeaderNumber(png, 20), kPageHeight);
  }
  EXPECT_NE(pages[0], pages[1]);
}

TEST(ViewPngTest, CommittedPicturesAreWhatItDraws) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const ProcessResult result = RunBinary(
      KesdolViewBinary(), {"--png", "sample-ansi", testing::kSampleAnsiBulletin}, scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  for (const char* page : {"sample-ansi-1.png", "sample-ansi-2.png"}) {
    // Compared as a whole, since a picture's bytes tell a reader nothing.
    EXPECT_TRUE(ReadBytes(page) == ReadBytes(std::string(KESDOL_DOCS_DIR) + "/" + page))
        << "docs/" << page << " is out of date: bash docs/make-bulletin-pictures.sh draws it anew";
  }
}

// A bulletin of many more pages than the process may open files: every page is written, each as
// kesdol-view draws it for a bulletin of its own.
TEST(ViewPngTest, WritesMorePagesThanItMayOpenFiles) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::size_t board_files = ListDirectory(scratch.path()).size();
  constexpr int kCopies = 50;  // of the ANSI bulletin's two pages
  std::vector<std::string> arguments = {"--png", "top"};
  std::string listed;
  for (int copy = 0; copy < kCopies; ++copy) {
    arguments.push_back(testing::kSampleAnsiBulletin);
    listed += "top-" + std::to_string(2 * copy + 1) + ".png\ntop-" + std::to_string(2 * copy + 2) +
              ".png\n";
  }
  testing::RunOptions options;
  options.open_files_limit = 20;
  const ProcessResult result = RunBinary(KesdolViewBinary(), arguments, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.output, listed);
  const std::string first = ReadBytes(std::string(KESDOL_DOCS_DIR) + "/sample-ansi-1.png");
  const std::string second = ReadBytes(std::string(KESDOL_DOCS_DIR) + "/sample-ansi-2.png");
  for (int copy = 0; copy < kCopies; ++copy) {
    SCOPED_TRACE("copy " + std::to_string(copy + 1));
    EXPECT_TRUE(ReadBytes(scratch / ("top-" + std::to_string(2 * copy + 1) + ".png")) == first);
    EXPECT_TRUE(ReadBytes(scratch / ("top-" + std::to_string(2 * copy + 2) + ".png")) == second);
  }
  EXPECT_EQ(ListDirectory(scratch.path()).size(), board_files + 2 * kCopies);
}

// Draws the sample board's three pages under strace with `options`.
ProcessResult DrawPagesTraced(const ScratchDir& scratch, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = testing::StraceArguments(options);
  arguments.insert(arguments.end(), {KesdolViewBinary(), "--png", "top",
                                     testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin});
  return RunBinary(testing::StraceBinary(), arguments, scratch.path());
}

// SIGTERM as each opening (the temporary files' creation among them), write, sync and rename of
// a run returns: a run ended while it holds several pictures' temporary files removes them all.
TEST(ViewPngTest, ARunEndedBySignalLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::string trace = scratch / "calls.trace";
  for (const std::string system_call : {"openat", "write", "fsync", "renameat"}) {
    ASSERT_EQ(DrawPagesTraced(scratch, {"-e", "trace=" + system_call, "-o", trace}).exit_status, 0);
    const int calls = testing::CallsInTrace(trace, system_call);
    EXPECT_GT(calls, 0) << system_call;
    for (int k = 1; k <= calls; ++k) {
      SCOPED_TRACE(system_call + " call " + std::to_string(k));
      const ProcessResult result =
          DrawPagesTraced(scratch, {"-e", "trace=" + system_call, "-e",
                                    "inject=" + system_call + ":signal=" + std::to_string(SIGTERM) +
                                        ":when=" + std::to_string(k),
                                    "-o", "/dev/null"});
      EXPECT_EQ(result.exit_status, 128 + SIGTERM);
      for (const std::string& name : ListDirectory(scratch.path())) {
        EXPECT_FALSE(name.starts_with(".")) << name;
      }
    }
  }
}

}  // namespace
}  // namespace kesdol
