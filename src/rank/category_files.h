#ifndef KESDOL_RANK_CATEGORY_FILES_H_
#define KESDOL_RANK_CATEGORY_FILES_H_

// The ranking's work files of each category, in the current directory.

#include "extract/category.h"

namespace kesdol {

// The eligible users' lines in user-number order: "ksdcout.dat", "ksduout.dat", "ksddout.dat",
// "ksdmout.dat".
const char* ListFile(Category category);

// The same lines in ranked order: "ksdcsor.dat", "ksdusor.dat", "ksddsor.dat", "ksdmsor.dat".
const char* RankedFile(Category category);

}  // namespace kesdol

#endif  // KESDOL_RANK_CATEGORY_FILES_H_
