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
  ++revision_;
  MoveTo(1, 1);
}

void ScreenModel::MoveTo(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenModel::WriteText(std::string_view text) {
  const auto left_on_row = static_cast<std::size_t>(kColumns - cursor_column_ + 1);
  if (text.size() > left_on_row && cursor_column_ != 1) NextRow();
  for (const char byte : text) {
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
  std::string text;
  std::size_t kept = 0;  // the length of text up to its last non-empty row
  for (const auto& row : cells_) {
    std::string line;
    for (const ConsoleCell& cell : row) line.push_back(cell.character);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
    if (!line.empty()) kept = text.size();
  }
  text.resize(kept);
  return text;
}

}  // namespace kesdol
