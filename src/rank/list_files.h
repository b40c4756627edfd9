#ifndef KESDOL_RANK_LIST_FILES_H_
#define KESDOL_RANK_LIST_FILES_H_

#include <array>

#include "board/category.h"
#include "configuration/configuration.h"
#include "rank/read_back.h"
#include "text/text_file.h"

namespace kesdol {

// The four list files, written whole and handed on, open, to the ranking.
struct ListFiles {
  std::array<InputFile, kCategories.size()> files;  // by Category

  InputFile& operator[](Category category) { return files[IndexOf(category)]; }
};

// Whether a user takes part in the lists: when the configuration excludes names, one whose name
// slot was read back and, without its trailing blanks, equals none of the four excluded names
// (letter case counts); otherwise one whose calls slot was read back.
bool TakesPart(const SlotEntry& entry, const Configuration& configuration);

// Writes a user's line of a category's list file, laid out as list_line.h says, every byte of
// the slots as held (NUL bytes of an unfilled slot included).
void WriteListLine(OutputFile& file, const SlotEntry& entry, Category category);

// Writes the four list files in category order, each with the line of every user from 1 to
// `users` that takes part (TakesPart), in user-number order.
ListFiles WriteListFiles(const SlotTable& slots, int users, const Configuration& configuration);

}  // namespace kesdol

#endif  // KESDOL_RANK_LIST_FILES_H_
