#ifndef KESDOL_VIEW_SCREEN_CURSOR_H_
#define KESDOL_VIEW_SCREEN_CURSOR_H_

#include "view/display_bytes.h"

namespace kesdol {

// The cursor of a screen of `rows` x `columns` as the bytes SafeDisplayBytes gives move it, the
// one model of the cursor that both drawing a page and paging it on a terminal follow, so that
// they cannot disagree on where a character lands or when a row scrolls off. It moves as a
// VT100-like terminal's does: a character moves it on, and a character that follows one in the
// last column starts the next row first; CR goes back to the first column; LF goes down a row and
// back to the first column, as a terminal's output processing and libansilove make it; CUU, CUD,
// CUF, CUB, CUP and HVP move it, held at the screen's edges. Every sequence ends a pending wrap.
class ScreenCursor {
 public:
  ScreenCursor(int rows, int columns) : rows_(rows), columns_(columns) {}

  // What one token did besides moving the cursor.
  struct Step {
    // A line feed on the bottom row (LF, or a character after the last column) moved every row
    // up one, the top row off the screen, before anything was put.
    bool scrolled = false;
    // For a character: where it goes, counted from 0.
    int row = 0;
    int column = 0;
  };

  // Moves the cursor for one token of safe bytes; a token that is no character, CR, LF or
  // sequence leaves it as it was. Characters are most of a page, so their step is inline.
  Step Follow(const DisplayToken& token) {
    if (token.kind != DisplayToken::Kind::kCharacter) return FollowControl(token);
    Step step;
    if (wrap_pending_) {
      column_ = 0;
      step.scrolled = LineFeed();
    }
    step.row = row_;
    step.column = column_;
    if (column_ == columns_ - 1) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
    return step;
  }

  int row() const { return row_; }
  int column() const { return column_; }

 private:
  // Follow for a token that is no character.
  Step FollowControl(const DisplayToken& token);
  // Goes down a row; true when the cursor was on the bottom row, which scrolls the screen.
  bool LineFeed() {
    wrap_pending_ = false;
    if (row_ < rows_ - 1) {
      ++row_;
      return false;
    }
    return true;
  }

  int rows_;
  int columns_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;  // a character was written in the last column
};

}  // namespace kesdol

#endif  // KESDOL_VIEW_SCREEN_CURSOR_H_
