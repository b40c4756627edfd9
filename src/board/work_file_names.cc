/*
 * Turns a Category into the name of its column, list or ranked file by table look-up, and gathers
 * those names and the name column file into one array.
 */
#include "board/work_file_names.h"

#include <cstddef>

namespace kesdol {

const char* ColumnFile(Category category) {
  // Ordered as Category's enumerators, since IndexOf makes the enumerator's value the subscript:
  // kDownloads is 2 and picks "ksddnld.dat". The other two tables rely on the same order.
  static constexpr const char* kFiles[] = {"ksdcall.dat", "ksdupld.dat", "ksddnld.dat",
                                           "ksdmess.dat"};
  return kFiles[IndexOf(category)];
}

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

std::array<const char*, 13> WorkFiles() {
  // Holds exactly 1 + 3 x 4 names; a fifth category would push `next` past the end unless this
  // size grew too.
  std::array<const char*, 13> files{};
  std::size_t next = 0;
  files[next++] = kNameColumnFile;
  for (const Category category : kCategories) files[next++] = ColumnFile(category);
  for (const Category category : kCategories) files[next++] = ListFile(category);
  for (const Category category : kCategories) files[next++] = RankedFile(category);
  return files;
}

}  // namespace kesdol
