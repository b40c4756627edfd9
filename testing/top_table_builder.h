#ifndef KESDOL_TESTING_TOP_TABLE_BUILDER_H_
#define KESDOL_TESTING_TOP_TABLE_BUILDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "rank/top_table.h"
#include "text/fixed_text.h"

namespace kesdol::testing {

// A user's line as the ranking keeps it in a top table: a blank, the name cut or blank-padded to
// 28 bytes, a blank, the value's digits cut or blank-padded to 5 bytes.
inline std::string RankedLine(std::string_view name, std::string_view value) {
  FixedText<28> name_slot;
  name_slot.Assign(name);
  FixedText<5> value_slot;
  value_slot.Assign(value);
  return " " + std::string(name_slot.View()) + " " + std::string(value_slot.View());
}

inline std::string RankedLine(std::string_view name, std::int32_t value) {
  return RankedLine(name, std::to_string(value));
}

// Top tables whose `ranks` are filled in every category, each entry's name telling its rank and
// category apart ("Rank 3 of 1"); every other rank stays never filled.
inline TopTables RanksFilled(const std::vector<int>& ranks) {
  TopTables tables;
  for (const Category category : kCategories) {
    for (const int rank : ranks) {
      tables[category][rank].Assign(RankedLine(
          "Rank " + std::to_string(rank) + " of " + std::to_string(IndexOf(category)), rank * 10));
    }
  }
  return tables;
}

// Fills ranks 1, 2, ... of `table` with `lines`, as far as rank 12; the ranks after the last
// line stay never filled.
inline void FillTopTable(TopTable& table, const std::vector<std::string>& lines) {
  for (std::size_t rank = 1; rank <= lines.size() && rank < table.size(); ++rank) {
    table[rank].Assign(lines[rank - 1]);
  }
}

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_TOP_TABLE_BUILDER_H_
