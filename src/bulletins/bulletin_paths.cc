#include "bulletins/bulletin_paths.h"

#include <optional>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// A file that no bulletin may be written over, and why.
struct KeptFile {
  std::optional<FileIdentity> identity;
  std::string reason;
};

// `name` is the bulletin as reasons name it.
void CheckBulletinPath(const std::string& name, const FileIdentity& identity,
                       const std::vector<KeptFile>& kept_files) {
  for (const KeptFile& kept : kept_files) {
    if (kept.identity == identity) throw RunError("cannot write " + name + ": " + kept.reason);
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
       "it is " + UserFileLabel(configuration.user_file_path)},
      {IdentifyFile(kConfigurationFile), std::string("it is ") + kConfigurationFile},
  };
  for (const char* work_file : WorkFiles()) {
    kept_files.push_back({IdentifyFile(work_file), std::string("it is the work file ") + work_file +
                                                       ", which the run deletes at its end"});
  }
  if (mono)
    CheckBulletinPath(MonoBulletinLabel(configuration.mono_bulletin_path), *mono, kept_files);
  if (ansi)
    CheckBulletinPath(AnsiBulletinLabel(configuration.ansi_bulletin_path), *ansi, kept_files);
}

}  // namespace kesdol
