#include "bulletins/bulletin_paths.h"

#include <optional>
#include <string>
#include <vector>

#include "text/run_error.h"
#include "text/text_file.h"
#include "text/work_file_names.h"

namespace kesdol {

namespace {

// A file that no bulletin may be written over, and why.
struct KeptFile {
  std::optional<FileIdentity> identity;
  std::string reason;
};

void CheckBulletinPath(const std::string& path, const FileIdentity& identity, const char* bulletin,
                       const std::vector<KeptFile>& kept_files) {
  for (const KeptFile& kept : kept_files) {
    if (kept.identity == identity) {
      // The reason calls a bulletin a "screen", as the program always has: scripts match it.
      throw RunError(std::string("cannot write the ") + bulletin + " screen to " + path + ": " +
                     kept.reason);
    }
  }
}

}  // namespace

void CheckBulletinPaths(const Configuration& configuration) {
  // Every path is looked up once, however many others it is compared with; a bulletin not yet
  // written is none of the kept files, and the kept files need no look-up when both are new.
  const std::optional<FileIdentity> mono = IdentifyFile(configuration.mono_bulletin_path);
  const std::optional<FileIdentity> ansi = IdentifyFile(configuration.ansi_bulletin_path);
  if (!mono && !ansi) return;
  std::vector<KeptFile> kept_files = {
      {IdentifyFile(configuration.user_file_path),
       "it is the board's user file " + configuration.user_file_path},
      {IdentifyFile(kConfigurationFile), std::string("it is ") + kConfigurationFile},
  };
  for (const char* work_file : WorkFiles()) {
    kept_files.push_back({IdentifyFile(work_file), std::string("it is the work file ") + work_file +
                                                       ", which the run deletes at its end"});
  }
  if (mono) CheckBulletinPath(configuration.mono_bulletin_path, *mono, "MONO", kept_files);
  if (ansi) CheckBulletinPath(configuration.ansi_bulletin_path, *ansi, "ANSI", kept_files);
}

}  // namespace kesdol
