/*
 * Finds a category's file name by its IndexOf, so the table must keep that order.
 */
#include "extract/column_files.h"

namespace kesdol {

const char* ColumnFile(Category category) {
  static constexpr const char* kFiles[] = {"ksdcall.dat", "ksdupld.dat", "ksddnld.dat",
                                           "ksdmess.dat"};
  return kFiles[IndexOf(category)];
}

}  // namespace kesdol
