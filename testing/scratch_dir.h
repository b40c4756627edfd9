#ifndef KESDOL_TESTING_SCRATCH_DIR_H_
#define KESDOL_TESTING_SCRATCH_DIR_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesdol::testing {

// A fresh temporary directory, made the current directory for the object's life (the system's
// file operations take paths relative to it) and removed with everything in it afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
  std::string previous_directory_;
};

// The exact bytes of a file; a missing file fails the test.
std::string ReadBytes(const std::string& path);
// Creates or replaces a file with exactly these bytes.
void WriteBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& path);
// Everything under a directory by relative path: a regular file's bytes, "<directory>" for a
// directory and "<other>" for anything else (a FIFO is never opened), to show that a run left
// every byte as it was.
std::map<std::string, std::string> DirectoryContents(const std::string& path);
// The files anywhere below a directory, as paths relative to it ("usr/bin/kesdol"), sorted;
// directories themselves are not listed.
std::vector<std::string> ListFilesBelow(const std::string& path);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_SCRATCH_DIR_H_
