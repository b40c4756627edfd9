#ifndef KESDOL_CONSOLE_SCREEN_MODEL_H_
#define KESDOL_CONSOLE_SCREEN_MODEL_H_

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace kesdol {

// One character cell of the console: a code-page-437 byte in a PC colour number (0 to 15, 16
// and above blinking), always on a black background.
struct ConsoleCell {
  char character = ' ';
  int colour = 7;
  bool operator==(const ConsoleCell&) const = default;
};

// The 80 x 25 text console as the program draws it: cells, the cursor and the current colour.
// Rows and columns count from 1.
class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Rows or columns from `first` to `last`; none while first > last.
  struct Span {
    int first = std::numeric_limits<int>::max();
    int last = 0;
    void Add(int at) {
      first = std::min(first, at);
      last = std::max(last, at);
    }
    bool operator==(const Span&) const = default;
  };

  // Where cells changed: on each row the columns from its first changed cell to its last (the
  // cells between may be unchanged), and the rows from the first with a change to the last.
  struct Changes {
    Span rows;
    std::array<Span, kRows> columns;  // of row 1 to 25
    static Changes WholeScreen();
    bool operator==(const Changes&) const = default;
  };

  // Blanks every cell and puts the cursor at row 1, column 1.
  void Clear();
  void MoveTo(int row, int column);
  void SetColour(int colour) { colour_ = colour; }
  // Writes at the cursor in the current colour. A text longer than what is left of the row
  // first moves to column 1 of the next row, unless the cursor already stands in column 1.
  void WriteText(std::string_view text);
  // WriteText, then the cursor goes to column 1 of the next row.
  void WriteLine(std::string_view text);

  const ConsoleCell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int cursor_row() const { return cursor_row_; }
  // 81 after a write that filled column 80: the next byte then starts the next row.
  int cursor_column() const { return cursor_column_; }
  int colour() const { return colour_; }
  // Counts the changes to the cells, so that a presenter can tell whether there is anything
  // new to show: writing a text over itself leaves it unchanged.
  unsigned long revision() const { return revision_; }
  // The cells changed since the last call, which forgets them: a presenter takes them to look at
  // those cells alone. A cell written over with itself is no change.
  Changes TakeChanges();

  // The last row that shows a character other than a blank, or 0 for a blank screen.
  int LastUsedRow() const;

  // The screen as plain text: each row's characters without trailing blanks and with an LF, the
  // empty rows after the last non-empty one left out.
  std::string PlainText() const;

 private:
  // Sets a cell and records it among the changes; false when it was so already. Inline, for it
  // is the cost of each byte written and of each cell on a clear or a scroll.
  bool Put(int row, int column, ConsoleCell cell) {
    ConsoleCell& held = cells_[row - 1][column - 1];
    if (held == cell) return false;
    held = cell;
    changes_.rows.Add(row);
    changes_.columns[row - 1].Add(column);
    return true;
  }
  void NextRow();

  std::array<std::array<ConsoleCell, kColumns>, kRows> cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int colour_ = 7;
  unsigned long revision_ = 0;
  Changes changes_;
};

}  // namespace kesdol

#endif  // KESDOL_CONSOLE_SCREEN_MODEL_H_
