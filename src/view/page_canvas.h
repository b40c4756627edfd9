#ifndef KESDOL_VIEW_PAGE_CANVAS_H_
#define KESDOL_VIEW_PAGE_CANVAS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "view/cell_colours.h"
#include "view/screen_cursor.h"

namespace kesdol {

// One place of the screen: a code-page-437 character and its colours.
struct Cell {
  char character = ' ';
  CellColours colours = kPlainColours;
};

// A caller's 80 x 25 screen of character cells, on which a page is drawn to be written out as text,
// HTML or a picture: every character lands at the row its cursor sequences give it, in the colours
// its SGR sequences give it, as on the caller's terminal. The rows that scroll off the top are kept
// above the screen, as a terminal's scrollback keeps them, so a MONO bulletin longer than the
// screen comes out whole.
class PageCanvas {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Row = std::array<Cell, kColumns>;

  PageCanvas();

  // Draws bytes made safe by SafeDisplayBytes as a VT100-like terminal would: each character at
  // the cursor, which moves as ScreenCursor moves it, a line feed on the bottom row scrolling the
  // screen; the erase sequences; the colour sequences (SGR 0, 1, 5, 22, 25, 30-37, 39, 40-47, 49;
  // others are ignored). Erasing and scrolling blank the cells in the current colours, so they
  // keep the current background, as on a PC and an xterm.
  void Draw(std::string_view safe_bytes);

  // The rows scrolled off the top so far.
  int ScrolledRows() const { return static_cast<int>(scrolled_.size()); }

  // The rows drawn: the ScrolledRows() that scrolled off, then the kRows of the screen.
  int LineCount() const { return ScrolledRows() + kRows; }
  const Row& Line(int line) const {
    return line < ScrolledRows() ? scrolled_[line] : rows_[line - ScrolledRows()];
  }

  // The code-page-437 characters of a row, all kColumns of them.
  static std::string Characters(const Row& row);
  // How many of the lines Text() holds: up to the last one with a character other than a blank.
  int TextLineCount() const;

  // The rows that scrolled off, then the screen's, in UTF-8, each without trailing blanks and
  // ending with LF; the empty rows after the last non-empty one are left out.
  std::string Text() const;

 private:
  // Moves every row up one, the top one into the rows scrolled off.
  void Scroll();
  void Obey(char final_byte, const std::vector<int>& parameters);
  // Blanks the cells from (row, column) up to but not including (end_row, end_column).
  void Erase(int row, int column, int end_row, int end_column);

  Row BlankRow() const;

  std::vector<Row> scrolled_;
  std::array<Row, kRows> rows_;
  ScreenCursor cursor_;
  CellColours colours_ = kPlainColours;  // what the next character is drawn in
};

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_CANVAS_H_
