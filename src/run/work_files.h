#ifndef KESDOL_RUN_WORK_FILES_H_
#define KESDOL_RUN_WORK_FILES_H_

#include "text/text.h"

namespace kesdol {

// Deletes the thirteen work files in their order. A file that is missing or cannot be deleted is
// a RunError that stops the deletions, leaving it and the files after it in place.
void DeleteWorkFiles();

// Refuses a user file that is one of the work files, under any name or through a link: the run
// would remove, rewrite and at last delete the board's users. A RunError, raised before the run
// touches any file.
void CheckUserFilePath(const Text& user_file_path);

}  // namespace kesdol

#endif  // KESDOL_RUN_WORK_FILES_H_
