/*
 * Cuts a bulletin at its macros and joins the filtered text between them into pages. BulletinPages
 * walks the pieces in order, and the text after a pause continues the same page. The pieces are
 * views into the content, which must outlive them.
 */
#include "view/bulletin_pages.h"

#include <algorithm>

#include "text/display_macros.h"
#include "view/display_bytes.h"

namespace kesdol {

std::vector<DisplayPiece> SplitAtMacros(std::string_view content) {
  std::vector<DisplayPiece> pieces;
  while (!content.empty()) {
    const std::size_t pause = content.find(kPauseMacro);
    const std::size_t clear = content.find(kClearMacro);
    // npos is the largest value, so a macro that is absent loses to one that is found.
    const std::size_t macro = std::min(pause, clear);
    if (macro > 0) pieces.push_back({DisplayPiece::Kind::kText, content.substr(0, macro)});
    // The text is added before this test, or the rest after the last macro would be lost.
    if (macro == std::string_view::npos) break;
    if (macro == pause) {
      pieces.push_back({DisplayPiece::Kind::kPause, {}});
      content.remove_prefix(pause + kPauseMacro.size());
    } else {
      pieces.push_back({DisplayPiece::Kind::kClearScreen, {}});
      content.remove_prefix(clear + kClearMacro.size());
    }
  }
  return pieces;
}

std::vector<std::string> BulletinPages(const Bulletin& bulletin) {
  // There is at least one page, empty for an empty bulletin.
  std::vector<std::string> pages(1);
  for (const DisplayPiece& piece : SplitAtMacros(bulletin.content)) {
    switch (piece.kind) {
      case DisplayPiece::Kind::kText:
        pages.back() += SafeDisplayBytes(bulletin.kind, piece.text);
        break;
      case DisplayPiece::Kind::kPause:
        break;
      case DisplayPiece::Kind::kClearScreen:
        pages.emplace_back();
        break;
    }
  }
  return pages;
}

}  // namespace kesdol
