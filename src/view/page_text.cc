/*
 * Draws each page on a fresh canvas and passes its text straight to the caller's writer.
 */
#include "view/page_text.h"

#include <string>

#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {

void WritePagesAsText(const std::vector<Bulletin>& bulletins,
                      const std::function<void(std::string_view)>& write) {
  // Shared by all bulletins, so a break also separates one bulletin's pages from the next.
  bool first = true;
  for (const Bulletin& bulletin : bulletins) {
    ForEachPage(bulletin, [&](std::string_view page) {
      PageCanvas screen;
      screen.Draw(page);
      if (!first) write("\f");
      write(screen.Text());
      first = false;
    });
  }
}

}  // namespace kesdol
