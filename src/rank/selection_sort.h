#ifndef KESDOL_RANK_SELECTION_SORT_H_
#define KESDOL_RANK_SELECTION_SORT_H_

#include <cstdint>
#include <span>
#include <vector>

namespace kesdol {

// The order, highest value first, in which a selection sort leaves `values`: for each place from
// the first, it finds the first maximum of the unsorted rest and exchanges it into that place, so
// equal values can change their order (values 5, 5, 7 at 0, 1, 2 give 2, 1, 0). Entry p of the
// result is the index into `values` of what that sort leaves at place p. It makes the same
// exchanges without searching for the maxima, after listing the places of each value.
std::vector<std::uint32_t> SelectionOrder(std::span<const std::int32_t> values);

}  // namespace kesdol

#endif  // KESDOL_RANK_SELECTION_SORT_H_
