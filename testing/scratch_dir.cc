/*
 * Gives a test a directory of its own and helpers that read, write and list files. The constructor
 * moves the whole process there and the destructor moves it back, so nested objects must end in
 * reverse order of creation. A failed read or write is recorded as a non-fatal failure, and the
 * helper still returns.
 */
#include "testing/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace kesdol::testing {

ScratchDir::ScratchDir() {
  // A name no other test has: create_directory makes it only where nothing stands.
  static std::mt19937_64 generator(std::random_device{}());
  std::error_code error;
  for (int tries = 0; path_.empty() && tries < 100; ++tries) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kesdol-test-" + std::to_string(generator() % 1000000000));
    if (std::filesystem::create_directory(path, error)) path_ = path.string();
  }
  if (path_.empty()) ADD_FAILURE() << "cannot create a scratch directory: " << error.message();
  previous_directory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // Leave before deleting, or the process would stand in a removed directory and later relative
  // paths would fail.
  std::filesystem::current_path(previous_directory_);
  std::error_code ignored;
  // A test may have taken write permission away from something inside; give it back first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // The iterator enters a directory only after this step, so a locked one is opened up before
    // its entries are read.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  // A file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << path;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order; sorting lets a test compare the list as a whole.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListFilesBelow(const std::string& path) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    // is_directory follows links, so a link to a directory is left out too, and the iterator does
    // not descend into it.
    if (!entry.is_directory()) {
      files.push_back(std::filesystem::relative(entry.path(), path).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, std::string> DirectoryContents(const std::string& path) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    // Worked out from the text of the paths alone, so a link is listed under its own name and not
    // its target's.
    const std::string name = entry.path().lexically_relative(path).string();
    if (entry.is_directory()) {
      contents[name] = "<directory>";
    } else if (entry.is_regular_file()) {
      contents[name] = ReadBytes(entry.path().string());
    } else {
      // A dangling link ends here as well.
      contents[name] = "<other>";
    }
  }
  return contents;
}

}  // namespace kesdol::testing
