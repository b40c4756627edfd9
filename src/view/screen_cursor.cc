/*
 * Moves the cursor for tokens other than characters, which the inline step in the header keeps to
 * itself; both work on the same position and pending wrap.
 */
#include "view/screen_cursor.h"

#include <algorithm>
#include <vector>

namespace kesdol {

namespace {

// A count parameter of 0 or left out means 1.
int Count(const std::vector<int>& parameters) { return std::max(parameters[0], 1); }

}  // namespace

ScreenCursor::Step ScreenCursor::FollowControl(const DisplayToken& token) {
  Step step;
  const std::vector<int>& parameters = token.parameters;
  switch (token.kind) {
    case DisplayToken::Kind::kControl:
      if (token.bytes[0] == '\r') {
        column_ = 0;
        wrap_pending_ = false;
      } else if (token.bytes[0] == '\n') {
        // LineFeed also drops a pending wrap, so LF after a full row goes down one row, not two.
        step.scrolled = LineFeed();
        column_ = 0;
      }
      break;
    case DisplayToken::Kind::kSequence:
      // Leaves before the reset below, so a pending wrap survives.
      if (token.final_byte == 0) break;
      wrap_pending_ = false;
      switch (token.final_byte) {
        case 'A':
          row_ = std::max(row_ - Count(parameters), 0);
          break;
        case 'B':
          row_ = std::min(row_ + Count(parameters), rows_ - 1);
          break;
        case 'C':
          column_ = std::min(column_ + Count(parameters), columns_ - 1);
          break;
        case 'D':
          column_ = std::max(column_ - Count(parameters), 0);
          break;
        case 'H':
        case 'f':
          // Parameters count from 1, rows from 0: on 4 rows, 99 is held to 4 and gives row 3.
          row_ = std::min(Count(parameters), rows_) - 1;
          // The size test keeps parameters[1] from being read when only a row is given.
          column_ = parameters.size() < 2 ? 0 : std::min(std::max(parameters[1], 1), columns_) - 1;
          break;
        default:
          break;
      }
      break;
    case DisplayToken::Kind::kCharacter:
    case DisplayToken::Kind::kBroken:
      break;
  }
  return step;
}

}  // namespace kesdol
