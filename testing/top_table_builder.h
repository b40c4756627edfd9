#ifndef KESDOL_TESTING_TOP_TABLE_BUILDER_H_
#define KESDOL_TESTING_TOP_TABLE_BUILDER_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

// Fills ranks 1, 2, ... of `table` with `lines`; the ranks after them stay never filled.
inline void FillTopTable(TopTable& table, std::initializer_list<std::string> lines) {
  int rank = 1;
  for (const std::string& line : lines) table[rank++].Assign(line);
}

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_TOP_TABLE_BUILDER_H_
