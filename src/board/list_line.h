#ifndef KESDOL_BOARD_LIST_LINE_H_
#define KESDOL_BOARD_LIST_LINE_H_

#include <cstddef>

namespace kesdol {

// The layout of a line of a list file, and so of the ranked files and the top tables made from
// them: a blank, the name slot, a blank and the value slot (the count, in the line's last bytes),
// then CR LF. The slot table's slots have the same widths.
inline constexpr std::size_t kListNameWidth = 28;
inline constexpr std::size_t kListValueWidth = 5;
inline constexpr std::size_t kListLineWidth = 1 + kListNameWidth + 1 + kListValueWidth;

}  // namespace kesdol

#endif  // KESDOL_BOARD_LIST_LINE_H_
