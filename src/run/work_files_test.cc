/*
 * Checks DeleteWorkFiles against real files in a scratch directory: a full set must go while
 * neighbouring files stay, and a gap at each position in turn must stop the deletions at that
 * point.
 */
#include "run/work_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ScratchDir;
using testing::WriteBytes;

// Spelled out here rather than taken from WorkFiles(), so that a changed name or order there fails
// the tests.
const std::vector<std::string> kDeletionOrder = {
    "ksdname.dat", "ksdcall.dat", "ksdupld.dat", "ksddnld.dat", "ksdmess.dat",
    "ksdcout.dat", "ksduout.dat", "ksddout.dat", "ksdmout.dat", "ksdcsor.dat",
    "ksdusor.dat", "ksddsor.dat", "ksdmsor.dat"};

TEST(DeleteWorkFilesTest, DeletesEveryWorkFileAndNothingElse) {
  ScratchDir scratch;
  for (const std::string& file : kDeletionOrder) WriteBytes(file, "x\r\n");
  WriteBytes("kesdol.cfg", "kept");
  // Shares its stem with a work file, so deleting by stem instead of by exact name would show.
  WriteBytes("ksdname.bak", "kept");
  DeleteWorkFiles();
  EXPECT_EQ(ListDirectory(scratch.path()), (std::vector<std::string>{"kesdol.cfg", "ksdname.bak"}));
}

TEST(DeleteWorkFilesTest, AMissingFileStopsTheDeletionsThere) {
  for (std::size_t missing = 0; missing < kDeletionOrder.size(); ++missing) {
    ScratchDir scratch;
    for (std::size_t i = 0; i < kDeletionOrder.size(); ++i) {
      if (i != missing) WriteBytes(kDeletionOrder[i], "x\r\n");
    }
    EXPECT_THROW(DeleteWorkFiles(), RunError) << kDeletionOrder[missing];
    // Files before the gap are already gone when the error is thrown. With index 11 missing, only
    // "ksdmsor.dat" is left.
    std::vector<std::string> left(kDeletionOrder.begin() + missing + 1, kDeletionOrder.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(ListDirectory(scratch.path()), left) << kDeletionOrder[missing] << " missing";
  }
}

}  // namespace
}  // namespace kesdol
