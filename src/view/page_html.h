#ifndef KESDOL_VIEW_PAGE_HTML_H_
#define KESDOL_VIEW_PAGE_HTML_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// One self-contained HTML5 page of the bulletins for a board's web site, no script in it and
// nothing it loads: each page of the bulletins, in order, is a section of rows of real text (to
// select, search and read aloud) on a black 80 x 25 screen, every row as the PageCanvas of the
// page holds it, its characters in Unicode and its colours in the PC's sixteen foregrounds and
// eight backgrounds, blink an animation that a reader asking for reduced motion does not get. A
// section's text is the page's PageCanvas::Text(), so a browser's text of each page is what
// WritePagesAsText writes for it. Every character of the bulletin that could be markup is escaped,
// and a Content-Security-Policy forbids any script or loaded file should one get in anyway. The
// title is the first line with a character other than a blank ("Bulletin" when there is none),
// the language English, that of kesdol's headings. `write` gets the page in parts, a section at a
// time, so that only one page of the bulletins is held at once.
void WriteHtml(const std::vector<Bulletin>& bulletins,
               const std::function<void(std::string_view)>& write);

// Writes WriteHtml's page to `path`, replacing the file whole as the bulletins are replaced: a
// failure leaves the old page as it was.
void WriteHtmlPage(const std::string& path, const std::vector<Bulletin>& bulletins);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_HTML_H_
