#ifndef KESDOL_RANK_READ_BACK_H_
#define KESDOL_RANK_READ_BACK_H_

#include "extract/user_tables.h"

namespace kesdol {

// Reads the five column files back into the slot table, for users 1 to floor(record_count): each
// slot gets the next name line or count field of its file, whatever line it stands on, cut or
// blank-padded to the slot's width. The slots after a file's end stay NUL. A column file that
// cannot be read is a RunError.
void ReadBackColumns(UserTables& tables);

}  // namespace kesdol

#endif  // KESDOL_RANK_READ_BACK_H_
