#ifndef KESDOL_BOARD_WORK_FILE_NAMES_H_
#define KESDOL_BOARD_WORK_FILE_NAMES_H_

// The thirteen work files through which a run hands its data from phase to phase, all in the
// current directory.

#include <array>

#include "board/category.h"

namespace kesdol {

// The column files of the extraction pass, one line per user: the display names quoted in one,
// each count bare in the others ("ksdcall.dat", "ksdupld.dat", "ksddnld.dat", "ksdmess.dat").
inline constexpr const char* kNameColumnFile = "ksdname.dat";
const char* ColumnFile(Category category);

// The eligible users' lines in user-number order: "ksdcout.dat", "ksduout.dat", "ksddout.dat",
// "ksdmout.dat".
const char* ListFile(Category category);

// The same lines in ranked order: "ksdcsor.dat", "ksdusor.dat", "ksddsor.dat", "ksdmsor.dat".
const char* RankedFile(Category category);

// All thirteen in the order they are deleted: the five column files, the four list files, the
// four ranked files.
std::array<const char*, 13> WorkFiles();

}  // namespace kesdol

#endif  // KESDOL_BOARD_WORK_FILE_NAMES_H_
