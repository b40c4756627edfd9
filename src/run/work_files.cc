/*
 * Removes the work files by passing each name from WorkFiles() to DeleteFile, in that list's
 * order.
 */
#include "run/work_files.h"

#include "board/work_file_names.h"
#include "text/text_file.h"

namespace kesdol {

void DeleteWorkFiles() {
  for (const char* file : WorkFiles()) DeleteFile(file);
}

}  // namespace kesdol
