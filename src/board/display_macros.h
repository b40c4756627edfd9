#ifndef KESDOL_BOARD_DISPLAY_MACROS_H_
#define KESDOL_BOARD_DISPLAY_MACROS_H_

#include <string_view>

namespace kesdol {

// The board software's display macros, which the bulletins carry as literal text: the board
// waits for a key at the first and clears the caller's screen at the second.
inline constexpr std::string_view kPauseMacro = "@PAUSE@";
inline constexpr std::string_view kClearMacro = "@CLS@";

}  // namespace kesdol

#endif  // KESDOL_BOARD_DISPLAY_MACROS_H_
