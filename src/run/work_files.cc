#include "run/work_files.h"

#include "extract/column_files.h"
#include "rank/category_files.h"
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

}  // namespace kesdol
