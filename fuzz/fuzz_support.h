#ifndef KESDOL_FUZZ_FUZZ_SUPPORT_H_
#define KESDOL_FUZZ_FUZZ_SUPPORT_H_

// What every fuzz target shares: a scratch directory to work in, exact file bytes, and property
// checks that end the process the way libFuzzer records as a finding. (The helpers of testing/
// report through GoogleTest, which a fuzz target does not run.)

#include <string>
#include <string_view>
#include <vector>

namespace kesdol::fuzz {

// Ends the process with a report when a property does not hold; libFuzzer keeps the input.
void Require(bool holds, std::string_view property);

// A directory of the process's own, made on first use, made the current directory and removed
// with everything in it when the process ends. Clear empties it for the next input.
class FuzzDirectory {
 public:
  static FuzzDirectory& Get();
  const std::string& path() const { return path_; }
  void Clear() const;

 private:
  FuzzDirectory();
  std::string path_;
};

// The exact bytes of a file; `exists` is false when no regular file is at the path.
struct FileBytes {
  bool exists = false;
  std::string bytes;
  bool operator==(const FileBytes&) const = default;
};
FileBytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

// The names in a directory, sorted, without "." and "..".
std::vector<std::string> ListNames(const std::string& directory);

// How many file descriptors the process has open, to show that nothing is left open.
int OpenDescriptorCount();

}  // namespace kesdol::fuzz

#endif  // KESDOL_FUZZ_FUZZ_SUPPORT_H_
