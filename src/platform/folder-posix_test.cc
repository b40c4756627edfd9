#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/folder.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using ::testing::UnorderedElementsAre;
using testing::WriteBytes;

// Only the run's own plain files are listed: what it may remove as its own.
TEST(FolderTest, ListsTheRunsOwnPlainFilesAndRemovesThroughTheFolderFound) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  WriteBytes("history/own.txt", "x");
  WriteBytes("history/other.txt", "x");
  std::filesystem::create_directory("history/folder");
  std::filesystem::create_symlink("own.txt", "history/link.txt");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("history/other.txt", 65534, 65534), 0);
  }

  SystemResult<Folder> folder = Folder::Open("history");
  ASSERT_TRUE(folder);
  if (root) {
    EXPECT_THAT(folder->OwnFileNames(), UnorderedElementsAre("own.txt"));
  } else {
    EXPECT_THAT(folder->OwnFileNames(), UnorderedElementsAre("own.txt", "other.txt"));
  }
  // The folder moved away after it was found: the removal still takes its own file.
  std::filesystem::rename("history", "moved");
  std::filesystem::create_directory("history");
  WriteBytes("history/own.txt", "another");
  EXPECT_TRUE(folder->Remove("own.txt"));
  EXPECT_FALSE(std::filesystem::exists("moved/own.txt"));
  EXPECT_TRUE(std::filesystem::exists("history/own.txt"));
  EXPECT_EQ(folder->Remove("own.txt").error, ENOENT);

  EXPECT_EQ(Folder::Open("missing").error, ENOENT);
  EXPECT_EQ(Folder::Open("history/own.txt").error, ENOTDIR);
  EXPECT_EQ(*CurrentFolder(), std::filesystem::current_path().string());
}

}  // namespace
}  // namespace kesdol
