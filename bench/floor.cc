// kesdol_floor: the least a run of kesdol can cost, for the benchmark to compare against. It reads
// the user file with one read, writes each file a run leaves or passes through with one write
// (the bulletins are kept, the work files deleted again), and writes the final console screen to
// standard output with one write. The files hold blanks: only their sizes, taken from a real run
// or computed from the board, matter to the figures.
//
// Built with KESDOL_DURABLE_FLOOR=1 it is kesdol_durable_floor, the least a run costs that leaves
// its bulletins on the disk: each kept file is written to a temporary file beside it, synced,
// renamed over it, and the folder that holds it synced, four fsync calls for the two bulletins.
//
//   kesdol_floor USER_FILE CONSOLE_BYTES {keep|work} PATH SIZE ...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr bool kDurable = KESDOL_DURABLE_FLOOR;

struct OutputFile {
  std::string path;
  std::size_t size;
  bool kept;
};

bool Fail(std::string_view what, const std::string& path) {
  std::perror(("kesdol_floor: " + std::string(what) + " " + path).c_str());
  return false;
}

bool ReadUserFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return Fail("cannot open", path);
  struct stat status;
  if (::fstat(fd, &status) != 0) return Fail("cannot stat", path);
  // Left uninitialised: the read fills it, and clearing it first would be work kesdol need not do.
  const auto bytes = std::make_unique_for_overwrite<char[]>(status.st_size);
  const bool read = ::read(fd, bytes.get(), status.st_size) == status.st_size;
  ::close(fd);
  return read || Fail("cannot read", path);
}

// Writes the first `size` bytes of `blanks`, which is long enough for every output.
bool WriteAll(int fd, const std::string& blanks, std::size_t size) {
  return ::write(fd, blanks.data(), size) == static_cast<ssize_t>(size);
}

bool WriteFile(const std::string& path, std::size_t size, bool sync, const std::string& blanks) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return Fail("cannot create", path);
  const bool written = WriteAll(fd, blanks, size) && (!sync || ::fsync(fd) == 0);
  return (::close(fd) == 0 && written) || Fail("cannot write", path);
}

// The durable replacement of a kept file: the new bytes synced under a name beside it, renamed
// over it, and the rename synced with the folder that holds it.
bool ReplaceFile(const OutputFile& file, const std::string& blanks) {
  const std::string temporary = file.path + ".new";
  if (!WriteFile(temporary, file.size, true, blanks)) return false;
  if (::rename(temporary.c_str(), file.path.c_str()) != 0) return Fail("cannot rename", temporary);
  const std::size_t slash = file.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : file.path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return Fail("cannot open", folder);
  const bool synced = ::fsync(fd) == 0;
  return (::close(fd) == 0 && synced) || Fail("cannot sync", folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: kesdol_floor USER_FILE CONSOLE_BYTES {keep|work} PATH SIZE ...\n");
    return 2;
  }
  std::vector<OutputFile> files;
  for (int i = 3; i < argc; i += 3) {
    files.push_back({argv[i + 1], std::stoul(argv[i + 2]), std::string_view(argv[i]) == "keep"});
  }
  const std::size_t console_bytes = std::stoul(argv[2]);
  std::size_t longest = console_bytes;
  for (const OutputFile& file : files) longest = std::max(longest, file.size);
  const std::string blanks(longest, ' ');

  if (!ReadUserFile(argv[1])) return 1;
  for (const OutputFile& file : files) {
    const bool written = kDurable && file.kept ? ReplaceFile(file, blanks)
                                               : WriteFile(file.path, file.size, false, blanks);
    if (!written) return 1;
  }
  for (const OutputFile& file : files) {
    if (!file.kept && ::unlink(file.path.c_str()) != 0) {
      Fail("cannot delete", file.path);
      return 1;
    }
  }
  return WriteAll(STDOUT_FILENO, blanks, console_bytes) ? 0 : 1;
}
