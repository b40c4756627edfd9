#ifndef KESDOL_RUN_WORK_FILES_H_
#define KESDOL_RUN_WORK_FILES_H_

namespace kesdol {

// Deletes the thirteen work files in their order. A file that is missing or cannot be deleted is
// a RunError that stops the deletions, leaving it and the files after it in place.
void DeleteWorkFiles();

}  // namespace kesdol

#endif  // KESDOL_RUN_WORK_FILES_H_
