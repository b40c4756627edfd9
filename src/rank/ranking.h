#ifndef KESDOL_RANK_RANKING_H_
#define KESDOL_RANK_RANKING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "rank/list_files.h"
#include "rank/top_table.h"
#include "text/text_file.h"

namespace kesdol {

// Room for a category's lines while it is ranked, each with its value: one entry for each user
// of the board, made once at that size and used again for each category. A line is a view into
// its list file's content.
struct RankTables {
  std::vector<std::string_view> lines;
  std::vector<std::int32_t> values;
};

// The ranked lines of each category that the outputs beyond the bulletins show, rank 1 first, as
// read for the top tables: as many as `depth` asks, fewer where fewer users are ranked, none
// when no output asks for them.
struct RankedLines {
  std::size_t depth = 0;
  std::array<std::vector<std::string>, kCategories.size()> lines;

  const std::vector<std::string>& operator[](Category category) const {
    return lines[IndexOf(category)];
  }
};

// Ranks one category: loads every line of its list file with its value (the number in its last
// five bytes, known already for a list that came with its counts and reads back as written) into
// the rank tables, writes them to the ranked file without trailing blanks, highest value first in
// the order SelectionOrder gives, and reads the first twelve ranked lines back into the category's
// top table, and as many as `ranked_lines` asks into it. A list file with more lines than the rank
// tables hold is a RunError.
void RankCategory(Category category, CategoryList list, RankTables& tables, TopTables& top_tables,
                  RankedLines& ranked_lines);

}  // namespace kesdol

#endif  // KESDOL_RANK_RANKING_H_
