#ifndef KESDOL_RANK_READ_BACK_H_
#define KESDOL_RANK_READ_BACK_H_

#include <optional>

#include "extract/extraction_pass.h"
#include "extract/slot_table.h"

namespace kesdol {

// Reads the five column files back into the slot table, for users 1 to `users`. A file that reads
// back byte for byte as the pass wrote it leaves the slots the pass filled from the same lines.
// Any other is read into its slots again: each slot gets the next name line or count field of its
// file, whatever line it stands on, cut or blank-padded to the slot's width, and the slots after
// the file's end are NUL; the table is then no longer from_the_pass. Without column files (a user
// file of no whole record) the run fails as opening the missing name column would.
void ReadBackColumns(std::optional<ColumnFiles> columns, int users, SlotTable& slots);

}  // namespace kesdol

#endif  // KESDOL_RANK_READ_BACK_H_
