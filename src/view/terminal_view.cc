#include "view/terminal_view.h"

#include <string>

#include "view/bulletin_pages.h"
#include "view/cp437_text.h"
#include "view/display_bytes.h"

namespace kesdol {

namespace {

// Erase the whole display and home the cursor, as the board does for a clear-screen macro.
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

void Pause(TerminalSession& terminal) {
  terminal.DiscardTypedKeys();
  terminal.Write(kPausePrompt);
  terminal.WaitForKey();
  // Back over the prompt, blank it and back again, wherever on its row the pause stood.
  const std::string back(kPausePrompt.size(), '\b');
  terminal.Write(back + std::string(kPausePrompt.size(), ' ') + back);
}

}  // namespace

void ShowOnTerminal(TerminalSession& terminal, const Bulletin& bulletin) {
  // Each bulletin starts on a cleared screen in the terminal's own colours.
  terminal.Write("\x1b[0m");
  terminal.Write(kClearScreen);
  for (const DisplayPiece& piece : SplitAtMacros(bulletin.content)) {
    switch (piece.kind) {
      case DisplayPiece::Kind::kText:
        terminal.Write(Utf8FromCp437(SafeDisplayBytes(bulletin.kind, piece.text)));
        break;
      case DisplayPiece::Kind::kPause:
        Pause(terminal);
        break;
      case DisplayPiece::Kind::kClearScreen:
        terminal.Write(kClearScreen);
        break;
    }
  }
}

}  // namespace kesdol
