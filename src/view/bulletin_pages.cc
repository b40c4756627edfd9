#include "view/bulletin_pages.h"

#include "board/display_macros.h"
#include "view/display_bytes.h"

namespace kesdol {

namespace {

constexpr char kMacroMark = '@';

bool StartsWithMacro(std::string_view bytes) {
  return bytes.starts_with(kPauseMacro) || bytes.starts_with(kClearMacro);
}

// Whether safe bytes put a character on the screen, rather than only moving the cursor and
// setting colours.
bool PutsCharacter(std::string_view safe_bytes) {
  while (!safe_bytes.empty()) {
    const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, safe_bytes);
    if (token.kind == DisplayToken::Kind::kCharacter) return true;
    safe_bytes.remove_prefix(token.bytes.size());
  }
  return false;
}

}  // namespace

std::optional<DisplayPiece> MacroSplitter::Next() {
  if (rest_.empty()) return std::nullopt;
  // Both macros begin with the mark: each mark in the content is looked at once, where it stands,
  // rather than the rest of the content searched for each macro after every piece.
  std::size_t macro = rest_.find(kMacroMark);
  while (macro != std::string_view::npos && !StartsWithMacro(rest_.substr(macro))) {
    macro = rest_.find(kMacroMark, macro + 1);
  }
  if (macro == std::string_view::npos) macro = rest_.size();
  if (macro > 0) {
    const DisplayPiece text{DisplayPiece::Kind::kText, rest_.substr(0, macro)};
    rest_.remove_prefix(macro);
    return text;
  }
  if (rest_.starts_with(kPauseMacro)) {
    rest_.remove_prefix(kPauseMacro.size());
    return DisplayPiece{DisplayPiece::Kind::kPause, {}};
  }
  rest_.remove_prefix(kClearMacro.size());
  return DisplayPiece{DisplayPiece::Kind::kClearScreen, {}};
}

void ForEachPage(const Bulletin& bulletin, const std::function<void(std::string_view)>& visit) {
  std::string page;
  MacroSplitter splitter(bulletin.content);
  while (const std::optional<DisplayPiece> piece = splitter.Next()) {
    switch (piece->kind) {
      case DisplayPiece::Kind::kText:
        page += SafeDisplayBytes(bulletin.kind, piece->text);
        break;
      case DisplayPiece::Kind::kPause:
        break;
      case DisplayPiece::Kind::kClearScreen:
        if (PutsCharacter(page)) visit(page);
        page.clear();
        break;
    }
  }
  visit(page);
}

std::vector<std::string> BulletinPages(const Bulletin& bulletin) {
  std::vector<std::string> pages;
  ForEachPage(bulletin, [&](std::string_view page) { pages.emplace_back(page); });
  return pages;
}

}  // namespace kesdol
