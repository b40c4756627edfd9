#ifndef KESDOL_VIEW_BULLETIN_PAGES_H_
#define KESDOL_VIEW_BULLETIN_PAGES_H_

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

// The content cut at every macro, in order; no text piece is empty.
std::vector<DisplayPiece> SplitAtMacros(std::string_view content);

// The pages a caller sees, as SafeDisplayBytes gives them: the board starts a page at every
// clear-screen macro, and a pause only waits, so the pauses are left out.
std::vector<std::string> BulletinPages(const Bulletin& bulletin);

}  // namespace kesdol

#endif  // KESDOL_VIEW_BULLETIN_PAGES_H_
