#ifndef KESDOL_VIEW_TERMINAL_VIEW_H_
#define KESDOL_VIEW_TERMINAL_VIEW_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "view/bulletin.h"
#include "view/screen_cursor.h"
#include "view/terminal_session.h"

namespace kesdol {

// What the board shows at a pause; a key press ends the pause and erases it again.
inline constexpr std::string_view kPausePrompt = "Press any key to continue";
// What stands on the bottom row where a page goes on past a full screen, as a board pages a long
// bulletin.
inline constexpr std::string_view kMorePrompt = "-- More -- (q ends)";

// Where a page drawn on a terminal of a given size stops for a full screen. It follows the cursor
// as ScreenCursor moves it, the one model of the cursor that PageCanvas draws by too, and stops
// before a row would scroll off the top unseen: right after the line feed that last brought the
// cursor to the start of the bottom row, so that the prompt stands on a row of its own and the
// rows above it are what the screen has shown since the last stop.
class ScreenPager {
 public:
  explicit ScreenPager(TerminalSize size);

  // The screen was cleared and the cursor sent home.
  void Clear();
  // Everything on the screen has been seen at a prompt.
  void Seen();
  // The offsets into `safe_bytes` (as SafeDisplayBytes gives them) at which the page stops, in
  // order, going on from where the bytes before left the cursor.
  std::vector<std::size_t> Stops(std::string_view safe_bytes);

 private:
  struct Candidate {
    std::size_t offset;  // where a stop could stand: right after a line feed to the bottom row
    long scrolls;        // the rows scrolled off when it was reached
  };

  TerminalSize size_;
  ScreenCursor cursor_;
  long scrolls_ = 0;     // the rows scrolled off the top so far, each row counted by it
  long seen_below_ = 0;  // the rows before this one (counted as scrolls_ counts) have been seen
  std::optional<Candidate> candidate_;
};

// Shows the file as a caller sees it on a terminal of `size`: on a cleared screen, its characters
// in UTF-8, its control sequences obeyed by the terminal, the screen cleared at each clear-screen
// macro, the pause prompt shown at each pause until a key is pressed, and the more prompt where
// ScreenPager stops. A file that does not end with a pause of its own pauses at its end, so that
// its last screen stays until a key. Returns false when the key at a prompt was q, Q or Esc,
// which end the viewing.
bool ShowOnTerminal(TerminalSession& terminal, const Bulletin& bulletin, TerminalSize size);

}  // namespace kesdol

#endif  // KESDOL_VIEW_TERMINAL_VIEW_H_
