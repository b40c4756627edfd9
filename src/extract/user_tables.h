#ifndef KESDOL_EXTRACT_USER_TABLES_H_
#define KESDOL_EXTRACT_USER_TABLES_H_

#include <array>
#include <cstdint>
#include <vector>

#include "board/category.h"
#include "text/fixed_text.h"
#include "text/text.h"

namespace kesdol {

// One user's entry of the slot table: the name and the four counts as read back from the column
// files, cut or blank-padded to fixed widths, NUL bytes where nothing was read back.
struct SlotEntry {
  FixedText<28> name_slot;
  std::array<FixedText<5>, kCategories.size()> value_slots;  // by Category

  FixedText<5>& value_slot(Category category) { return value_slots[IndexOf(category)]; }
  const FixedText<5>& value_slot(Category category) const { return value_slots[IndexOf(category)]; }
};

// Every per-user table of the run, created at once with TableSize entries when the user file is
// opened. Entry i belongs to user number i; entry 0 exists and is never filled.
struct UserTables {
  // The user file's length divided by 256, fraction kept; loops over users run from 1 while the
  // user number does not exceed it.
  float record_count = 0;
  std::vector<Text> display_names;
  std::vector<SlotEntry> slot_table;
  std::vector<Text> rank_lines;
  std::vector<std::int32_t> rank_values;
};

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_USER_TABLES_H_
