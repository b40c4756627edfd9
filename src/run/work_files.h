#ifndef KESDOL_RUN_WORK_FILES_H_
#define KESDOL_RUN_WORK_FILES_H_

#include <array>

namespace kesdol {

// The thirteen work files of a run in the current directory, in the order they are deleted: the
// five column files, the four list files, the four ranked files.
std::array<const char*, 13> WorkFiles();

// Deletes the thirteen work files in their order. A file that is missing or cannot be deleted is
// a RunError that stops the deletions, leaving it and the files after it in place.
void DeleteWorkFiles();

}  // namespace kesdol

#endif  // KESDOL_RUN_WORK_FILES_H_
