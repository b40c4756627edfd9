/*
 * Looks up a category's two work-file names by its IndexOf position, so the order of both tables
 * must stay the same as IndexOf's numbering.
 */
#include "rank/category_files.h"

namespace kesdol {

const char* ListFile(Category category) {
  static constexpr const char* kFiles[] = {"ksdcout.dat", "ksduout.dat", "ksddout.dat",
                                           "ksdmout.dat"};
  return kFiles[IndexOf(category)];
}

const char* RankedFile(Category category) {
  static constexpr const char* kFiles[] = {"ksdcsor.dat", "ksdusor.dat", "ksddsor.dat",
                                           "ksdmsor.dat"};
  return kFiles[IndexOf(category)];
}

}  // namespace kesdol
