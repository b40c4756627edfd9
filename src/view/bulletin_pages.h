#ifndef KESDOL_VIEW_BULLETIN_PAGES_H_
#define KESDOL_VIEW_BULLETIN_PAGES_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// One step of showing a bulletin as the board does: bytes to send, or one of its macros.
struct DisplayPiece {
  enum class Kind { kText, kPause, kClearScreen };
  Kind kind = Kind::kText;
  std::string_view text;  // the bytes of a kText piece, as the bulletin holds them
};

// The content cut at every macro, a piece at a time, in order; no text piece is empty. Each piece
// is found by looking no further into the content than its own end and a macro's length beyond,
// so that cutting a whole bulletin takes time linear in its size however many macros it holds.
class MacroSplitter {
 public:
  explicit MacroSplitter(std::string_view content) : rest_(content) {}

  // The next piece, or nothing after the last.
  std::optional<DisplayPiece> Next();

 private:
  std::string_view rest_;  // the content not yet handed out
};

// The pages a caller sees, as SafeDisplayBytes gives them: the board starts a page at every
// clear-screen macro, and a pause only waits, so the pauses are left out. A clear-screen macro
// that ends a page without a character on it, as the one that ANSI art begins with, starts no
// page: the caller has seen nothing on the screen it clears. The colours set when the screen is
// cleared stay set, as on the caller's terminal: a page after a clear-screen begins with the
// sequences that set them, and that erase its screen in their background. `visit` gets each page
// in order, one at a time, so that only one page's bytes are held at once.
void ForEachPage(const Bulletin& bulletin, const std::function<void(std::string_view)>& visit);

// The same pages all at once.
std::vector<std::string> BulletinPages(const Bulletin& bulletin);

}  // namespace kesdol

#endif  // KESDOL_VIEW_BULLETIN_PAGES_H_
