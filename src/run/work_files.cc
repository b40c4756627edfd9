#include "run/work_files.h"

#include "extract/column_files.h"
#include "rank/category_files.h"
#include "text/run_error.h"
#include "text/text_file.h"

namespace kesdol {

std::array<const char*, 13> WorkFiles() {
  std::array<const char*, 13> files{};
  std::size_t next = 0;
  files[next++] = kNameColumnFile;
  for (const Category category : kCategories) files[next++] = ColumnFile(category);
  for (const Category category : kCategories) files[next++] = ListFile(category);
  for (const Category category : kCategories) files[next++] = RankedFile(category);
  return files;
}

void DeleteWorkFiles() {
  for (const char* file : WorkFiles()) DeleteFile(file);
}

void CheckUserFilePath(const Text& user_file_path) {
  for (const char* work_file : WorkFiles()) {
    if (IsSameFile(user_file_path, work_file)) {
      throw RunError("cannot read the user file " + user_file_path + ": it is the work file " +
                     work_file + ", which the run rewrites and deletes");
    }
  }
}

}  // namespace kesdol
