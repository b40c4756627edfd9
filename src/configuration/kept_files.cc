#include "configuration/kept_files.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "board/work_file_names.h"
#include "platform/file_system.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// A file that a path must not lead to, and what it is.
struct KeptFile {
  SystemResult<FileIdentity> identity;
  std::string what;
};

// Whether `name` is `work_file`'s name in any case, as a file system that ignores case takes it.
bool NamesWorkFile(std::string_view name, std::string_view work_file) {
  return std::equal(name.begin(), name.end(), work_file.begin(), work_file.end(),
                    [](char byte, char work) {
                      return (byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte) == work;
                    });
}

// Whether the file found may be one of the work files, which are then looked up. A work file is
// only ever removed by its name and made new (CreateWorkFile), never written through a name: what
// the run can harm is the file that a work file's name in the current directory stands for. So
// a file can be one only when the name its path's links lead to is a work file's, in any case,
// or when it has other names, one of which may be a work file's: on POSIX removing that one
// would leave the file whole, but on Windows the file could not be removed while the run reads
// it, and the run would fail on the way.
bool MayBeWorkFile(const FoundFile& file) {
  if (file.names > 1) return true;
  for (const char* work_file : WorkFiles()) {
    if (NamesWorkFile(file.last_name, work_file)) return true;
  }
  return false;
}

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
    if (kept.identity && *kept.identity == identity)
      throw RunError(std::string(what) + " " + label + ": " + kept.what);
  }
}

// The user file and kesdol.cfg, which no path may lead to for the run to write.
std::vector<KeptFile> BoardFiles(const Configuration& configuration) {
  return {
      {IdentifyFile(configuration.user_file_path),
       "it is " + UserFileLabel(configuration.user_file_path)},
      {IdentifyFile(kConfigurationFile), std::string("it is ") + kConfigurationFile},
  };
}

}  // namespace

void CheckUserFilePath(const Configuration& configuration) {
  // A user file that is not there is none of them; its opening says so.
  const SystemResult<FoundFile> user_file = FindFile(configuration.user_file_path);
  if (!user_file || !MayBeWorkFile(*user_file)) return;
  std::vector<KeptFile> kept_files;
  AddWorkFiles(kept_files, "which the run rewrites and deletes");
  RefuseKeptFile("cannot read", UserFileLabel(configuration.user_file_path), user_file->identity,
                 kept_files);
}

void CheckBulletinPaths(const Configuration& configuration) {
  // Every path is looked up once, however many others it is compared with; a bulletin not yet
  // written is none of the kept files, and the kept files need no look-up when both are new.
  const SystemResult<FoundFile> mono = FindFile(configuration.mono_bulletin_path);
  const SystemResult<FoundFile> ansi = FindFile(configuration.ansi_bulletin_path);
  if (!mono && !ansi) return;
  std::vector<KeptFile> kept_files = BoardFiles(configuration);
  if ((mono && MayBeWorkFile(*mono)) || (ansi && MayBeWorkFile(*ansi))) {
    AddWorkFiles(kept_files, "which the run deletes at its end");
  }
  if (mono) {
    RefuseKeptFile("cannot write", MonoBulletinLabel(configuration.mono_bulletin_path),
                   mono->identity, kept_files);
  }
  if (ansi) {
    RefuseKeptFile("cannot write", AnsiBulletinLabel(configuration.ansi_bulletin_path),
                   ansi->identity, kept_files);
  }
}

void CheckOutputPaths(const Configuration& configuration, const OutputRequests& requests) {
  struct Output {
    std::string_view path;
    std::string label;
  };
  std::vector<Output> outputs;
  for (const TemplateRequest& request : requests.templates) {
    outputs.push_back({request.output_path, TemplateOutputLabel(request.output_path)});
  }
  if (requests.json_path) {
    outputs.push_back({*requests.json_path, JsonOutputLabel(*requests.json_path)});
  }
  if (outputs.empty()) return;
  // Before any output is written, the paths that lead to no file yet are told apart by their
  // spelling: the bulletins' and those of the outputs before.
  std::vector<Output> written = {
      {configuration.mono_bulletin_path, MonoBulletinLabel(configuration.mono_bulletin_path)},
      {configuration.ansi_bulletin_path, AnsiBulletinLabel(configuration.ansi_bulletin_path)},
  };
  std::vector<KeptFile> kept_files = BoardFiles(configuration);
  for (const Output& bulletin : written) {
    kept_files.push_back({IdentifyFile(bulletin.path), "it is " + bulletin.label});
  }
  for (const TemplateRequest& request : requests.templates) {
    kept_files.push_back(
        {IdentifyFile(request.template_path), "it is " + TemplateLabel(request.template_path)});
  }
  bool work_files_added = false;
  for (const Output& output : outputs) {
    for (const Output& before : written) {
      if (before.path == output.path) {
        throw RunError("cannot write " + output.label + ": it is " + before.label);
      }
    }
    const SystemResult<FoundFile> found = FindFile(output.path);
    if (found) {
      if (!work_files_added && MayBeWorkFile(*found)) {
        AddWorkFiles(kept_files, "which the run deletes at its end");
        work_files_added = true;
      }
      RefuseKeptFile("cannot write", output.label, found->identity, kept_files);
      kept_files.push_back({found->identity, "it is " + output.label});
    }
    written.push_back(output);
  }
}

}  // namespace kesdol
