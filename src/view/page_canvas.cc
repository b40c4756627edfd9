/*
 * Plays display bytes onto a grid of coloured cells and reads the grid back as text. Draw cuts the
 * bytes into tokens and lets the cursor follow each one before a cell changes; characters then go
 * into the grid, and sequences go to Obey. The current colours are shared state: SGR changes them,
 * and later characters, erasures and scrolled-in rows take them.
 */
#include "view/page_canvas.h"

#include <algorithm>

#include "platform/code_page.h"
#include "text/text.h"
#include "view/display_bytes.h"

namespace kesdol {

PageCanvas::PageCanvas() : cursor_(kRows, kColumns) { rows_.fill(BlankRow()); }

PageCanvas::Row PageCanvas::BlankRow() const {
  Row row;
  row.fill(Cell{' ', colours_});
  return row;
}

void PageCanvas::Draw(std::string_view safe_bytes) {
  while (!safe_bytes.empty()) {
    // Safe bytes of a MONO bulletin hold no ESC, so reading them as ANSI changes nothing.
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, safe_bytes);
    safe_bytes.remove_prefix(token.bytes.size());
    const ScreenCursor::Step step = cursor_.Follow(token);
    // Scrolling comes before the write, since step.row counts the rows as they stand afterwards.
    if (step.scrolled) Scroll();
    if (token.kind == DisplayToken::Kind::kCharacter) {
      rows_[step.row][step.column] = Cell{token.bytes[0], colours_};
    } else if (token.kind == DisplayToken::Kind::kSequence) {
      Obey(token.final_byte, token.parameters);
    }
  }
}

void PageCanvas::Scroll() {
  scrolled_.push_back(std::move(rows_[0]));
  std::move(rows_.begin() + 1, rows_.end(), rows_.begin());
  rows_.back() = BlankRow();
}

void PageCanvas::Obey(char final_byte, const std::vector<int>& parameters) {
  // The cursor has followed the moves; what is left changes cells and colours.
  const int row = cursor_.row();
  const int column = cursor_.column();
  // Reading parameters[0] relies on NextDisplayToken giving 0 for an empty parameter; a sequence
  // with final_byte 0 may have none and goes to default.
  switch (final_byte) {
    case 'J':
      if (parameters[0] == 0) Erase(row, column, kRows, 0);
      if (parameters[0] == 1) Erase(0, 0, row, column + 1);
      if (parameters[0] == 2) Erase(0, 0, kRows, 0);
      break;
    case 'K':
      if (parameters[0] == 0) Erase(row, column, row + 1, 0);
      if (parameters[0] == 1) Erase(row, 0, row, column + 1);
      if (parameters[0] == 2) Erase(row, 0, row + 1, 0);
      break;
    case 'm':
      colours_ = AfterSgr(colours_, parameters);
      break;
    default:
      break;
  }
}

void PageCanvas::Erase(int row, int column, int end_row, int end_column) {
  // One row a pass. An end column of 0 leaves end_row untouched, so (kRows, 0) stops after row 24.
  // With the cursor at (1, 0), parameter 1 of J passes (0, 0, 1, 1), which blanks row 0 and one
  // cell of row 1.
  for (; row < end_row || (row == end_row && column < end_column); ++row, column = 0) {
    const int stop = row < end_row ? kColumns : end_column;
    std::fill(rows_[row].begin() + column, rows_[row].begin() + stop, Cell{' ', colours_});
  }
}

std::string PageCanvas::Characters(const Row& row) {
  std::string characters(kColumns, ' ');
  for (int column = 0; column < kColumns; ++column) characters[column] = row[column].character;
  return characters;
}

int PageCanvas::TextLineCount() const {
  int count = LineCount();
  while (count > 0 && TrimRight(Characters(Line(count - 1))).empty()) --count;
  return count;
}

std::string PageCanvas::Text() const {
  std::string text;
  const int count = TextLineCount();
  for (int line = 0; line < count; ++line) text += TrimRight(Characters(Line(line))) + '\n';
  // Translation comes last because trimming works on code-page bytes, one to a column.
  return Utf8FromCp437(text);
}

}  // namespace kesdol
