#ifndef KESDOL_TESTING_BULLETIN_SIZES_H_
#define KESDOL_TESTING_BULLETIN_SIZES_H_

// The sizes of complete bulletins, for a board name of `board_name_size` bytes and both blocks
// showing ranks 1 to `ranks` (0 to 12), as the bulletins' byte-exact tests pin their layouts. A
// whole run's bulletin of the right size is the complete one, every row in its place. Header
// only, so that the fuzz targets, which do not link the test helpers, use it too.

#include <cstddef>

namespace kesdol::testing {

// One row of the ANSI bulletin: its cursor move to row r + 4 ("\x1b[5H" to "\x1b[16H"), a blank,
// the colour ("\x1b[1;34m" or "\x1b[1;37m"), the entries of 35 bytes and the gap of 4, CR LF. So
// 88 bytes for ranks 1 to 5, 89 for ranks 6 to 12.
constexpr std::size_t AnsiRowSize(std::size_t rank) { return rank <= 5 ? 88 : 89; }

// Without rows, 663 bytes beside the board's name: the title line (27), each block's rule,
// heading and rule (2 x 3 x 78), the closing rule and the footer (2 x 78), " " (3) and "@PAUSE@"
// (9), each line with its CR LF. A row is a blank, the entries and the gap, CR LF: 77 bytes.
constexpr std::size_t MonoBulletinSize(std::size_t board_name_size, std::size_t ranks) {
  return 663 + board_name_size + 2 * 77 * ranks;
}

// Without rows, 918 bytes beside the board's name: the title, both blocks' rules and headings,
// the pause and clear-screen macros between the pages, the footer and the last pause, each with
// its cursor moves and colours.
constexpr std::size_t AnsiBulletinSize(std::size_t board_name_size, std::size_t ranks) {
  std::size_t size = 918 + board_name_size;
  for (std::size_t rank = 1; rank <= ranks; ++rank) size += 2 * AnsiRowSize(rank);
  return size;
}

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_BULLETIN_SIZES_H_
