#ifndef KESDOL_RANK_LIST_FILES_H_
#define KESDOL_RANK_LIST_FILES_H_

#include <array>
#include <vector>

#include "board/category.h"
#include "board/list_line.h"
#include "configuration/configuration.h"
#include "extract/slot_table.h"
#include "text/fixed_text.h"
#include "text/text_file.h"

namespace kesdol {

// A category's list file, written whole and handed on, open, to the ranking, with the count of
// each of its lines in line order when the slot table was from_the_pass (none otherwise).
struct CategoryList {
  InputFile file;
  std::vector<SlotCount> counts;
};

// The four list files.
struct ListFiles {
  std::array<CategoryList, kCategories.size()> lists;  // by Category

  CategoryList& operator[](Category category) { return lists[IndexOf(category)]; }
};

// Who takes part in the lists, by a configuration: when it excludes names, a user whose name slot
// was read back and, without its trailing blanks, equals none of the four excluded names (letter
// case counts); otherwise one whose calls slot was read back.
class Participation {
 public:
  explicit Participation(const Configuration& configuration);

  bool TakesPart(const SlotEntry& entry) const;

 private:
  bool excludes_names_;
  // The excluded names that a slot without its trailing blanks can equal, at most a slot wide and
  // ending with no blank, as the slots that hold them: such a slot equals one exactly when its
  // bytes are that slot's.
  std::vector<FixedText<kListNameWidth>> excluded_slots_;
};

// Writes a user's line of a category's list file, laid out as list_line.h says, every byte of
// the slots as held (NUL bytes of an unfilled slot included).
void WriteListLine(OutputFile& file, const SlotEntry& entry, Category category);

// Writes the four list files in category order, each with the line of every user from 1 to
// `users` that takes part (TakesPart), in user-number order, and hands each on with its lines'
// counts when the slot table is from_the_pass.
ListFiles WriteListFiles(const SlotTable& slots, int users, const Configuration& configuration);

}  // namespace kesdol

#endif  // KESDOL_RANK_LIST_FILES_H_
