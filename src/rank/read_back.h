#ifndef KESDOL_RANK_READ_BACK_H_
#define KESDOL_RANK_READ_BACK_H_

#include <array>
#include <optional>
#include <vector>

#include "board/category.h"
#include "extract/extraction_pass.h"
#include "rank/list_line.h"
#include "text/fixed_text.h"

namespace kesdol {

// One user's entry of the slot table: the name and the four counts as read back from the column
// files, cut or blank-padded to fixed widths, NUL bytes where nothing was read back.
struct SlotEntry {
  FixedText<kListNameWidth> name_slot;
  std::array<FixedText<kListValueWidth>, kCategories.size()> value_slots;  // by Category

  FixedText<kListValueWidth>& value_slot(Category category) {
    return value_slots[IndexOf(category)];
  }
  const FixedText<kListValueWidth>& value_slot(Category category) const {
    return value_slots[IndexOf(category)];
  }
};

// Entry i belongs to user number i; entry 0 exists and is never filled. Made once, at the full
// size the user file gives, before the read-back fills it.
using SlotTable = std::vector<SlotEntry>;

// Reads the five column files back into the slot table, for users 1 to `users`: each slot gets
// the next name line or count field of its file, whatever line it stands on, cut or blank-padded
// to the slot's width. The slots after a file's end stay NUL. Without column files (a user file
// of no whole record) the run fails as opening the missing name column would.
void ReadBackColumns(std::optional<ColumnFiles> columns, int users, SlotTable& slots);

}  // namespace kesdol

#endif  // KESDOL_RANK_READ_BACK_H_
