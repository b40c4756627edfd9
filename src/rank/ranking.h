#ifndef KESDOL_RANK_RANKING_H_
#define KESDOL_RANK_RANKING_H_

#include "board/category.h"
#include "extract/user_tables.h"
#include "rank/top_table.h"

namespace kesdol {

// Ranks one category: loads every line of its list file with its value (the number in its last
// five bytes) into the rank tables, writes them to the ranked file without trailing blanks,
// highest value first in the order SelectionOrder gives, and reads the first twelve ranked lines
// back into the category's top table. A list file with more lines than the rank tables hold is a
// RunError.
void RankCategory(Category category, UserTables& tables, TopTables& top_tables);

}  // namespace kesdol

#endif  // KESDOL_RANK_RANKING_H_
