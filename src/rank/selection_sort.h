#ifndef KESDOL_RANK_SELECTION_SORT_H_
#define KESDOL_RANK_SELECTION_SORT_H_

#include <cstdint>
#include <span>

#include "text/text.h"

namespace kesdol {

// Orders `values` from highest to lowest, moving each line with its value, and leaves equal
// values in exactly the order that a selection sort leaves which, for each place from the first,
// finds the first maximum of the unsorted rest and exchanges it into that place (values 5, 5, 7
// of A, B, C give C, B, A). Makes the same exchanges as that sort in n log n steps instead of its
// n squared. Both spans have the same length.
void SelectionSortDescending(std::span<std::int32_t> values, std::span<Text> lines);

}  // namespace kesdol

#endif  // KESDOL_RANK_SELECTION_SORT_H_
