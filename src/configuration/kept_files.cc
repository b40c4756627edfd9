#include "configuration/kept_files.h"

#include <optional>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "platform/file_system.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// A file that a path must not lead to, and what it is.
struct KeptFile {
  std::optional<FileIdentity> identity;
  std::string what;
};

// The work files, each as a path that leads to it is told: "it is the work file NAME, " + `fate`.
void AddWorkFiles(std::vector<KeptFile>& kept_files, const char* fate) {
  for (const char* work_file : WorkFiles()) {
    kept_files.push_back(
        {IdentifyFile(work_file), std::string("it is the work file ") + work_file + ", " + fate});
  }
}

// Refuses the file of `identity`, the path `label` names, when it is one of `kept_files`; `what`
// is what the run would do with it, "cannot read" or "cannot write".
void RefuseKeptFile(const char* what, const std::string& label, const FileIdentity& identity,
                    const std::vector<KeptFile>& kept_files) {
  for (const KeptFile& kept : kept_files) {
    if (kept.identity == identity)
      throw RunError(std::string(what) + " " + label + ": " + kept.what);
  }
}

}  // namespace

void CheckUserFilePath(const Configuration& configuration) {
  // A user file that is not there is none of them; its opening says so.
  const std::optional<FileIdentity> user_file = IdentifyFile(configuration.user_file_path);
  if (!user_file) return;
  std::vector<KeptFile> kept_files;
  AddWorkFiles(kept_files, "which the run rewrites and deletes");
  RefuseKeptFile("cannot read", UserFileLabel(configuration.user_file_path), *user_file,
                 kept_files);
}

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
  AddWorkFiles(kept_files, "which the run deletes at its end");
  if (mono) {
    RefuseKeptFile("cannot write", MonoBulletinLabel(configuration.mono_bulletin_path), *mono,
                   kept_files);
  }
  if (ansi) {
    RefuseKeptFile("cannot write", AnsiBulletinLabel(configuration.ansi_bulletin_path), *ansi,
                   kept_files);
  }
}

}  // namespace kesdol
