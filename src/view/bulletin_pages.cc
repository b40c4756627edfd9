#include "view/bulletin_pages.h"

#include "board/display_macros.h"
#include "view/cell_colours.h"
#include "view/display_bytes.h"

namespace kesdol {

namespace {

constexpr char kMacroMark = '@';

bool StartsWithMacro(std::string_view bytes) {
  return bytes.starts_with(kPauseMacro) || bytes.starts_with(kClearMacro);
}

// What a page's safe bytes so far have done to the screen that matters at a clear-screen.
struct PageSoFar {
  bool has_character = false;           // put a character on it
  CellColours colours = kPlainColours;  // left these colours set

  void Follow(std::string_view safe_bytes) {
    while (!safe_bytes.empty()) {
      const DisplayToken token = NextDisplayToken(BulletinKind::kAnsi, safe_bytes);
      safe_bytes.remove_prefix(token.bytes.size());
      if (token.kind == DisplayToken::Kind::kCharacter) has_character = true;
      if (token.final_byte == 'm') colours = AfterSgr(colours, token.parameters);
    }
  }
};

// The bytes that begin a page after a clear-screen in `colours`: the screen erased in their
// background, as a terminal erases it, and the colours set for what follows.
std::string ClearedIn(CellColours colours) {
  if (colours == kPlainColours) return {};
  std::string bytes = ColoursSequence(colours);
  if (Background(colours) != Background(kPlainColours)) bytes += "\x1b[2J";
  return bytes;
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
  PageSoFar so_far;
  MacroSplitter splitter(bulletin.content);
  while (const std::optional<DisplayPiece> piece = splitter.Next()) {
    switch (piece->kind) {
      case DisplayPiece::Kind::kText: {
        const std::string safe = SafeDisplayBytes(bulletin.kind, piece->text);
        so_far.Follow(safe);
        page += safe;
        break;
      }
      case DisplayPiece::Kind::kPause:
        break;
      case DisplayPiece::Kind::kClearScreen:
        if (so_far.has_character) visit(page);
        page = ClearedIn(so_far.colours);
        so_far.has_character = false;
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
