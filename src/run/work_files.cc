#include "run/work_files.h"

#include "board/work_file_names.h"
#include "configuration/configuration.h"
#include "platform/run_error.h"
#include "text/text_file.h"

namespace kesdol {

void DeleteWorkFiles() {
  for (const char* file : WorkFiles()) DeleteFile(file);
}

void CheckUserFilePath(const Text& user_file_path) {
  for (const char* work_file : WorkFiles()) {
    if (IsSameFile(user_file_path, work_file)) {
      throw RunError("cannot read " + UserFileLabel(user_file_path) + ": it is the work file " +
                     work_file + ", which the run rewrites and deletes");
    }
  }
}

}  // namespace kesdol
