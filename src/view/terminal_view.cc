#include "view/terminal_view.h"

#include <optional>
#include <string>

#include "platform/code_page.h"
#include "view/bulletin_pages.h"
#include "view/display_bytes.h"

namespace kesdol {

namespace {

// Erase the whole display and home the cursor, as the board does for a clear-screen macro.
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// Shows the prompt at the cursor until a key is pressed; false when the key ends the viewing.
bool Pause(TerminalSession& terminal, std::string_view prompt) {
  terminal.DiscardTypedKeys();
  terminal.Write(prompt);
  const std::string key = terminal.WaitForKey();
  // Back over the prompt, blank it and back again, wherever on its row the pause stood.
  const std::string back(prompt.size(), '\b');
  terminal.Write(back + std::string(prompt.size(), ' ') + back);
  return key != "q" && key != "Q" && key != "\x1b";
}

}  // namespace

ScreenPager::ScreenPager(TerminalSize size) : size_(size), cursor_(size.rows, size.columns) {}

void ScreenPager::Clear() {
  cursor_ = ScreenCursor(size_.rows, size_.columns);
  seen_below_ = scrolls_;
  candidate_.reset();
}

void ScreenPager::Seen() {
  seen_below_ = scrolls_ + size_.rows;
  candidate_.reset();
}

std::vector<std::size_t> ScreenPager::Stops(std::string_view safe_bytes) {
  std::vector<std::size_t> stops;
  candidate_.reset();
  for (std::size_t offset = 0; offset < safe_bytes.size();) {
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, safe_bytes.substr(offset));
    offset += token.bytes.size();
    if (cursor_.Follow(token).scrolled) {
      // The top row is about to scroll off: unseen, it is shown at a stop first, if the cursor
      // has come to the bottom row by a line feed since the last one.
      if (scrolls_ >= seen_below_ && candidate_) {
        stops.push_back(candidate_->offset);
        seen_below_ = candidate_->scrolls + size_.rows - 1;
        candidate_.reset();
      }
      ++scrolls_;
    }
    if (token.kind == DisplayToken::Kind::kControl && token.bytes[0] == '\n' &&
        cursor_.row() == size_.rows - 1) {
      candidate_ = Candidate{offset, scrolls_};
    } else if (token.final_byte == 'J' && token.parameters[0] == 2) {
      // The rows drawn from now on have not been seen; the cursor stays where it is.
      seen_below_ = scrolls_;
      candidate_.reset();
    }
  }
  return stops;
}

bool ShowOnTerminal(TerminalSession& terminal, const Bulletin& bulletin, TerminalSize size) {
  // Each file starts on a cleared screen in the terminal's own colours.
  terminal.Write("\x1b[0m");
  terminal.Write(kClearScreen);
  ScreenPager pager(size);
  MacroSplitter splitter(bulletin.content);
  while (const std::optional<DisplayPiece> piece = splitter.Next()) {
    switch (piece->kind) {
      case DisplayPiece::Kind::kText: {
        const std::string safe = SafeDisplayBytes(bulletin.kind, piece->text);
        std::size_t start = 0;
        for (const std::size_t stop : pager.Stops(safe)) {
          terminal.Write(Utf8FromCp437(std::string_view(safe).substr(start, stop - start)));
          start = stop;
          if (!Pause(terminal, kMorePrompt)) return false;
        }
        terminal.Write(Utf8FromCp437(std::string_view(safe).substr(start)));
        break;
      }
      case DisplayPiece::Kind::kPause:
        if (!Pause(terminal, kPausePrompt)) return false;
        pager.Seen();
        break;
      case DisplayPiece::Kind::kClearScreen:
        terminal.Write(kClearScreen);
        pager.Clear();
        break;
    }
  }
  return EndsWithPause(bulletin.content) || Pause(terminal, kPausePrompt);
}

}  // namespace kesdol
