/*
 * Keeps the console's cells and cursor as text is written, cleared and scrolled. Each cell change
 * goes through Put, which skips a cell that is already so and widens the spans TakeChanges later
 * hands over. WriteText feeds it byte by byte, and NextRow wraps or scrolls.
 */
#include "console/screen_model.h"

#include <utility>

namespace kesdol {

ScreenModel::Changes ScreenModel::Changes::WholeScreen() {
  Changes whole;
  whole.rows = {1, kRows};
  whole.columns.fill({1, kColumns});
  return whole;
}

void ScreenModel::Clear() {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) Put(row, column, ConsoleCell{});
  }
  // Counts once per clear, even when every cell was blank already.
  ++revision_;
  MoveTo(1, 1);
}

// Neither value is checked, and Put indexes the cells with them: a write needs row 1 to 25 and
// column 1 or more.
void ScreenModel::MoveTo(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenModel::WriteText(std::string_view text) {
  const auto left_on_row = static_cast<std::size_t>(kColumns - cursor_column_ + 1);
  if (text.size() > left_on_row && cursor_column_ != 1) NextRow();
  for (const char byte : text) {
    // The wrap waits for the next byte, so filling column 80 of row 25 does not scroll yet.
    if (cursor_column_ > kColumns) NextRow();
    if (Put(cursor_row_, cursor_column_, ConsoleCell{byte, colour_})) ++revision_;
    ++cursor_column_;
  }
}

void ScreenModel::WriteLine(std::string_view text) {
  WriteText(text);
  NextRow();
}

ScreenModel::Changes ScreenModel::TakeChanges() { return std::exchange(changes_, {}); }

void ScreenModel::NextRow() {
  cursor_column_ = 1;
  if (cursor_row_ < kRows) {
    ++cursor_row_;
    return;
  }
  // Below the last row the screen scrolls up by one row, as a PC console does.
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Going top down reads each row before it is overwritten.
      Put(row, column, row < kRows ? At(row + 1, column) : ConsoleCell{});
    }
  }
  ++revision_;
}

int ScreenModel::LastUsedRow() const {
  for (int row = kRows; row >= 1; --row) {
    for (const ConsoleCell& cell : cells_[row - 1]) {
      if (cell.character != ' ') return row;
    }
  }
  return 0;
}

std::string ScreenModel::PlainText() const {
  std::string text(kRows * (kColumns + 1), ' ');
  std::size_t length = 0;  // of the rows so far
  std::size_t kept = 0;    // of the rows up to the last non-empty one
  for (const auto& row : cells_) {
    char* const line = text.data() + length;
    for (int column = 0; column < kColumns; ++column) line[column] = row[column].character;
    std::size_t used = kColumns;
    while (used > 0 && line[used - 1] == ' ') --used;
    line[used] = '\n';
    length += used + 1;
    // An empty row adds its LF to length but not to kept, so the resize drops it unless a used row
    // follows.
    if (used > 0) kept = length;
  }
  text.resize(kept);
  return text;
}

}  // namespace kesdol
