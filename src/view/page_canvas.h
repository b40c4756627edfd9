#ifndef KESDOL_VIEW_PAGE_CANVAS_H_
#define KESDOL_VIEW_PAGE_CANVAS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kesdol {

// A caller's 80 x 25 screen, holding only its characters, on which a page is drawn to be written
// out as text: every line lands at the row its cursor sequences give it, as on the caller's
// terminal. The rows that scroll off the top are kept above the screen, as a terminal's scrollback
// keeps them, so a MONO bulletin longer than the screen comes out whole.
class PageCanvas {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  PageCanvas();

  // Draws bytes made safe by SafeDisplayBytes as a VT100-like terminal would: characters at the
  // cursor, moving to the next row when one follows a character in the last column; CR; LF,
  // scrolling at the bottom row and starting the line again, as a terminal's output processing
  // and libansilove make it; the cursor and erase sequences. Colours change no character.
  void Draw(std::string_view safe_bytes);

  // The rows scrolled off the top so far.
  int ScrolledRows() const { return static_cast<int>(scrolled_.size()); }
  // The cursor's row counted from the first row drawn, the scrolled ones among them, from 0.
  int CursorLine() const { return ScrolledRows() + row_; }
  // Whether a character was written in the last column, so that the next one starts a row.
  bool WrapPending() const { return wrap_pending_; }

  // The rows that scrolled off, then the screen's, in UTF-8, each without trailing blanks and
  // ending with LF; the empty rows after the last non-empty one are left out.
  std::string Text() const;

 private:
  void Put(char character);
  void LineFeed();
  void Obey(char final_byte, const std::vector<int>& parameters);
  // Blanks the cells from (row, column) up to but not including (end_row, end_column).
  void Erase(int row, int column, int end_row, int end_column);

  std::vector<std::string> scrolled_;
  std::array<std::string, kRows> rows_;  // code-page-437 bytes, kColumns each
  int row_ = 0;                          // the cursor, counted from 0
  int column_ = 0;
  bool wrap_pending_ = false;  // a character was written in the last column
};

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_CANVAS_H_
