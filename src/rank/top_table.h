#ifndef KESDOL_RANK_TOP_TABLE_H_
#define KESDOL_RANK_TOP_TABLE_H_

#include <array>

#include "board/category.h"
#include "board/list_line.h"
#include "text/fixed_text.h"

namespace kesdol {

// A category's first twelve ranked lines: entry r holds rank r, blank-padded to a list line's
// width; entry 0 and every entry without a ranked line hold NUL bytes.
using TopTable = std::array<FixedText<kListLineWidth>, 13>;

// The four top tables, by Category.
struct TopTables {
  std::array<TopTable, kCategories.size()> tables{};

  TopTable& operator[](Category category) { return tables[IndexOf(category)]; }
  const TopTable& operator[](Category category) const { return tables[IndexOf(category)]; }
};

}  // namespace kesdol

#endif  // KESDOL_RANK_TOP_TABLE_H_
