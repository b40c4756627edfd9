#include "console/screen_model.h"

namespace kesdol {

void ScreenModel::Clear() {
  for (auto& row : cells_) row.fill(ConsoleCell{});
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
    ConsoleCell& cell = cells_[cursor_row_ - 1][cursor_column_ - 1];
    if (cell != ConsoleCell{byte, colour_}) {
      cell = ConsoleCell{byte, colour_};
      ++revision_;
    }
    ++cursor_column_;
  }
}

void ScreenModel::WriteLine(std::string_view text) {
  WriteText(text);
  NextRow();
}

void ScreenModel::NextRow() {
  cursor_column_ = 1;
  if (cursor_row_ < kRows) {
    ++cursor_row_;
    return;
  }
  // Below the last row the screen scrolls up by one row, as a PC console does.
  for (int row = 1; row < kRows; ++row) cells_[row - 1] = cells_[row];
  cells_[kRows - 1].fill(ConsoleCell{});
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
