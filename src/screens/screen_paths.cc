/*
 * Compares the MONO path and then the ANSI path with the user file, the configuration file and
 * each work file, and throws a RunError at the first match. Nothing is written here, so the check
 * protects a file only if it runs before the screens are opened.
 */
#include "screens/screen_paths.h"

#include <string>

#include "text/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

void CheckScreenPath(const std::string& path, const char* screen,
                     const Configuration& configuration, std::span<const char* const> work_files) {
  const std::string refusal = std::string("cannot write the ") + screen + " screen to " + path;
  if (IsSameFile(path, configuration.user_file_path)) {
    throw RunError(refusal + ": it is the board's user file " + configuration.user_file_path);
  }
  if (IsSameFile(path, kConfigurationFile)) {
    throw RunError(refusal + ": it is " + kConfigurationFile);
  }
  for (const char* work_file : work_files) {
    if (IsSameFile(path, work_file)) {
      throw RunError(refusal + ": it is the work file " + work_file +
                     ", which the run deletes at its end");
    }
  }
}

}  // namespace

void CheckScreenPaths(const Configuration& configuration, std::span<const char* const> work_files) {
  // The two paths are not compared with each other, so equal ones pass. When both are refusable,
  // the error names the MONO one.
  CheckScreenPath(configuration.mono_screen_path, "MONO", configuration, work_files);
  CheckScreenPath(configuration.ansi_screen_path, "ANSI", configuration, work_files);
}

}  // namespace kesdol
