#ifndef KESDOL_RANK_LIST_FILES_H_
#define KESDOL_RANK_LIST_FILES_H_

#include "board/category.h"
#include "configuration/configuration.h"
#include "extract/user_tables.h"
#include "text/text_file.h"

namespace kesdol {

// Writes a user's line of a category's list file, laid out as list_line.h says, every byte of
// the slots as held (NUL bytes of an unfilled slot included).
void WriteListLine(OutputFile& file, const SlotEntry& entry, Category category);

// Writes the four list files in category order, each with the ListLine of every user that takes
// part, in user-number order. When the configuration excludes names, a user takes part whose name
// slot was read back and, without its trailing blanks, equals none of the four excluded names
// (letter case counts); then the display names, which nothing reads afterwards, are released.
// Otherwise every user whose calls slot was read back takes part.
void WriteListFiles(UserTables& tables, const Configuration& configuration);

}  // namespace kesdol

#endif  // KESDOL_RANK_LIST_FILES_H_
