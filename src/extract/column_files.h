#ifndef KESDOL_EXTRACT_COLUMN_FILES_H_
#define KESDOL_EXTRACT_COLUMN_FILES_H_

// The five column files of the extraction pass, in the current directory: one line per user,
// the display name quoted in one, each count bare in the others.

#include "extract/category.h"

namespace kesdol {

inline constexpr const char* kNameColumnFile = "ksdname.dat";

// "ksdcall.dat", "ksdupld.dat", "ksddnld.dat" or "ksdmess.dat".
const char* ColumnFile(Category category);

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_COLUMN_FILES_H_
