#include "screens/screen_paths.h"

#include <sys/stat.h>

#include <string>

#include "text/run_error.h"

namespace kesdol {

namespace {

// Whether both paths exist and are one file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void CheckScreenPath(const std::string& path, const char* screen,
                     const Configuration& configuration, std::span<const char* const> work_files) {
  const std::string refusal = std::string("cannot write the ") + screen + " screen to " + path;
  if (SameFile(path, configuration.user_file_path)) {
    throw RunError(refusal + ": it is the board's user file " + configuration.user_file_path);
  }
  if (SameFile(path, kConfigurationFile)) {
    throw RunError(refusal + ": it is " + kConfigurationFile);
  }
  for (const char* work_file : work_files) {
    if (SameFile(path, work_file)) {
      throw RunError(refusal + ": it is the work file " + work_file +
                     ", which the run deletes at its end");
    }
  }
}

}  // namespace

void CheckScreenPaths(const Configuration& configuration, std::span<const char* const> work_files) {
  CheckScreenPath(configuration.mono_screen_path, "MONO", configuration, work_files);
  CheckScreenPath(configuration.ansi_screen_path, "ANSI", configuration, work_files);
}

}  // namespace kesdol
