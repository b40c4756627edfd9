/*
 * Gives fuzz targets a private scratch directory, exact file bytes and a check that aborts the
 * process. The first Get creates the directory and makes it current, so relative paths land there;
 * calling Clear before each input keeps one input's files from reaching the next. A failed
 * directory creation or file open goes through Require too, and so ends the run like a broken
 * property.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kesdol::fuzz {

void Require(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %.*s\n", static_cast<int>(property.size()),
               property.data());
  std::abort();
}

FuzzDirectory& FuzzDirectory::Get() {
  static FuzzDirectory directory;
  return directory;
}

FuzzDirectory::FuzzDirectory() {
  // A memory file system where there is one: the runs' many small files and syncs then cost
  // nothing.
  std::error_code error;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "kesdol-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so path_ can be taken from it only after this
  // call.
  Require(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
  path_ = pattern;
  std::filesystem::current_path(path_);
  // libFuzzer ends with exit(), so the directory goes with the process's static objects.
  static const struct Remover {
    // A copy of its own, because this static is complete before the FuzzDirectory is and therefore
    // outlives it at exit.
    std::string path;
    ~Remover() {
      std::error_code ignored;
      std::filesystem::current_path("/", ignored);
      std::filesystem::remove_all(path, ignored);
    }
  } remover{path_};
}

void FuzzDirectory::Clear() const {
  std::filesystem::current_path(path_);
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::filesystem::remove_all(entry.path());
  }
}

FileBytes ReadFileBytes(const std::string& path) {
  std::error_code error;
  // A missing file gives {false, ""}, which compares unequal to an existing empty file, {true,
  // ""}.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  Require(in.good(), "an existing file can be read");
  return {true, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "a scratch file can be written");
}

std::vector<std::string> ListNames(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so sorting makes two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

int OpenDescriptorCount() {
  // With only descriptors 0, 1 and 2 open, the listing has four entries and the result is 3.
  const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  // The iterator holds one descriptor of its own while it counts.
  return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator())) - 1;
}

}  // namespace kesdol::fuzz
