/*
 * Turns bulletins into plain text by drawing each page and joining the results.
 */
#include "view/page_text.h"

#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {

std::string PagesAsText(const std::vector<Bulletin>& bulletins) {
  std::string text;
  // Kept across bulletins, so a form feed also parts one file's last page from the next file's
  // first.
  bool first = true;
  for (const Bulletin& bulletin : bulletins) {
    for (const std::string& page : BulletinPages(bulletin)) {
      if (!first) text += '\f';
      first = false;
      PageCanvas screen;
      screen.Draw(page);
      text += screen.Text();
    }
  }
  return text;
}

}  // namespace kesdol
